#pragma once
// The block-out: the editor's document, a level shaped from boxes. States are immutable and
// shared; an edit makes a new Blockout that shares the Room records it did not change.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cubrik/builder/Things.h"

namespace cubrik {

enum class ThemeId { Rock, Metal, Tech };
// Door: opens when a ship flies at it. Exit: a door locked until the reactor is destroyed;
// flying through it into its box ends the level.
enum class SideKind { Open, Grate, Illusion, Door, Exit };
// The key a door needs.
enum class DoorKey { None, Blue, Red, Gold };
// A box's face by axis and end, in the order of BOX_FACES.
enum class FaceId { YPlus, YMinus, XMinus, XPlus, ZMinus, ZPlus };
// Polygon is what older editors stored: a cylinder. Reading and upToDate turn it into one.
enum class Shape { Box, Cylinder, Sphere, Cone, Polygon };

struct Room {
    std::string id;
    std::string name;
    int x = 0, y = 0, z = 0;
    int w = 0, h = 0, d = 0;
    ThemeId theme = ThemeId::Rock;
    bool solid = false;
    SideKind sides = SideKind::Open;
    int grate = 246;
    std::vector<FaceId> open;
    std::optional<std::array<double, 3>> rot;
    Shape shape = Shape::Box;
    std::optional<double> sideCount;
    int axis = 1;
    DoorKey key = DoorKey::None;  // only a door's counts
    bool energy = false;          // an energy centre: refuels a ship inside it (rooms only)

    friend bool operator==(const Room&, const Room&) = default;
};

using RoomRef = std::shared_ptr<const Room>;

struct Blockout {
    std::optional<std::string> id;
    std::string name;
    std::vector<RoomRef> rooms;
    double light = 0.8;
    int maxSegment = 0;
    std::vector<Thing> things;
};

using BlockoutRef = std::shared_ptr<const Blockout>;

// ---- Constants ----
inline constexpr int CELL = 20;
inline constexpr std::array<int, 4> GRID_STEPS = {20, 10, 5, 1};
inline constexpr int GAME_SEGMENT_LIMIT = 900;
inline constexpr int FILE_SEGMENTS = 32767;
inline constexpr int FILE_VERTICES = 65535;
inline constexpr int LONGEST = 15 * CELL;
inline constexpr int WALL_ILLUSION = 3;
inline constexpr int WALL_CLOSED = 5;

// ---- Tables ----
struct ShapeRow {
    Shape shape;
    std::string_view id;
    std::string_view name;
    int sides;  // default sides around
    int least;  // fewest sides around
};
inline constexpr std::array<ShapeRow, 4> SHAPES = {{
    {Shape::Box, "box", "Cube", 4, 4},
    {Shape::Cylinder, "cylinder", "Cylinder", 8, 3},
    {Shape::Sphere, "sphere", "Sphere", 8, 4},
    {Shape::Cone, "cone", "Cone", 8, 3},
}};

struct ThemeRow {
    ThemeId theme;
    std::string_view id;
    std::string_view name;
    int floor, wall, ceiling;  // numbers in Descent's texture table
};
inline constexpr std::array<ThemeRow, 3> THEMES = {{
    {ThemeId::Rock, "rock", "Rock", 14, 1, 263},
    {ThemeId::Metal, "metal", "Metal", 170, 168, 162},
    {ThemeId::Tech, "tech", "Tech", 159, 192, 270},
}};

struct GrateRow {
    int id;
    std::string_view name;
};
inline constexpr std::array<GrateRow, 6> GRATES = {{
    {246, "Grate"}, {235, "Windows"}, {236, "Slots"}, {239, "Diamonds"}, {247, "Struts"},
    {255, "Cross brace"},
}};

struct FaceRow {
    FaceId face;
    std::string_view id;
    std::string_view name;
};
inline constexpr std::array<FaceRow, 6> BOX_FACES = {{
    {FaceId::YPlus, "y+", "Top"}, {FaceId::YMinus, "y-", "Bottom"}, {FaceId::XMinus, "x-", "Left"},
    {FaceId::XPlus, "x+", "Right"}, {FaceId::ZMinus, "z-", "Front"}, {FaceId::ZPlus, "z+", "Back"},
}};

inline constexpr std::array<std::string_view, 5> SIDE_KINDS = {"open", "grate", "illusion", "door",
                                                               "exit"};
inline constexpr std::array<std::string_view, 4> DOOR_KEYS = {"none", "blue", "red", "gold"};

// ---- Names of the enumerations as documents store them ----
std::string_view idOf(ThemeId t);
std::string_view idOf(SideKind k);
std::string_view idOf(FaceId f);
std::string_view idOf(Shape s);  // Polygon gives "polygon"
const ThemeRow& themeRow(ThemeId t);
const ShapeRow& shapeRow(Shape s);  // Polygon gives the cylinder's row
std::optional<ThemeId> themeFromId(std::string_view id);
std::optional<SideKind> sideKindFromId(std::string_view id);
std::string_view idOf(DoorKey k);
std::optional<DoorKey> doorKeyFromId(std::string_view id);
std::optional<FaceId> faceFromId(std::string_view id);
std::optional<Shape> shapeFromId(std::string_view id);  // "polygon" included
// Which axis a face lies across (0 x, 1 y, 2 z) and whether it is the high end.
int faceAxis(FaceId f);
bool faceHigh(FaceId f);
// The grate texture a room uses: its own when it is one of GRATES, else the first.
int grateOf(const Room& r);

// ---- Small operations on boxes ----
// True when w, h and d are all at least 1; other boxes build nothing.
bool real(const Room& r);
// A solid with some turn angle that is not a whole multiple of 360.
bool turned(const Room& r);
// A room (not a solid) with grate, illusion, door or exit sides.
bool walled(const Room& r);
// A room (not a solid) whose faces inside other boxes are doors or the exit.
bool doored(const Room& r);
// The key a room's doors need: its own for a door, none for anything else.
DoorKey doorKeyOf(const Room& r);
// A shape other than a plain box.
bool shaped(const Room& r);
// Sides around: sideCount (or the shape's default), rounded, kept within the shape's least and 64.
int sidesOf(const Room& r);

struct CurrentShape {
    Shape shape;
    double sideCount;
};
// What an older editor's shape is now; nothing when the shape needs no change.
std::optional<CurrentShape> oldShape(Shape stored, std::optional<double> storedCount);
// The same state when no room needs oldShape, else a new state with those rooms upgraded.
BlockoutRef upToDate(const BlockoutRef& b);

}  // namespace cubrik
