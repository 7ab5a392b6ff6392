#pragma once
// The editor's tool and view settings: small closed lists with the ids stored settings use and
// the names the window shows.
#include <optional>
#include <string_view>

#include "cubrik/builder/Blockout.h"

namespace cubrik {

enum class Tool { Select, Box, Thing };
enum class Gizmo { Move, Size, Rotate };
enum class Lines { Edges, Primitives, Cubes };
enum class Look { Wire, Solid, Textured };
enum class Mode { Edit, Fly };

std::string_view idOf(Tool t);     // "select", "box", "thing"
std::string_view idOf(Gizmo g);    // "move", "size", "rotate"
std::string_view idOf(Lines l);    // "edges", "primitives", "cubes"
std::string_view idOf(Look l);     // "wire", "solid", "textured"
std::string_view nameOf(Lines l);  // "Edges", "Primitives", "Cubes"
std::string_view nameOf(Look l);   // "Wireframe", "Solid", "Textured"
std::optional<Gizmo> gizmoFromId(std::string_view id);
std::optional<Lines> linesFromId(std::string_view id);
std::optional<Look> lookFromId(std::string_view id);

// The one after, the last wrapping to the first.
Lines next(Lines l);
Look next(Look l);

// Grid steps: the next smaller (stays at the smallest) and the next larger (stays at the largest).
int finerGrid(int step);
int coarserGrid(int step);
bool validGrid(int step);

// The next box the Add primitive tool puts down.
struct NewPrimitiveForm {
    int w = 40, h = 40, l = 40;  // size across, up and deep
    bool snap = true;
    bool solid = false;
    std::optional<Shape> shape;  // none for a plain box
    std::optional<double> sideCount;
    bool fit = false;

    friend bool operator==(const NewPrimitiveForm&, const NewPrimitiveForm&) = default;
};

// The next thing the Add thing tool puts down.
struct NewThing {
    ThingKind kind = ThingKind::Reactor;
    int type = 0;  // a robot's or a powerup's place in ROBOTS or POWERUPS

    friend bool operator==(const NewThing&, const NewThing&) = default;
};

// How the level is shown; kept per level (the saved view state).
struct ViewSettings {
    bool ortho = false;
    bool floor = true;  // the floor grid shows
    Lines lines = Lines::Primitives;
    Look look = Look::Wire;
    int grid = GRID_STEPS[0];
    Gizmo gizmo = Gizmo::Move;

    friend bool operator==(const ViewSettings&, const ViewSettings&) = default;
};

// The box faces in the order the face keys step through them: top, back, front, bottom, left, right.
inline constexpr std::array<FaceId, 6> FACE_ORDER = {FaceId::YPlus,  FaceId::ZPlus,  FaceId::ZMinus,
                                                     FaceId::YMinus, FaceId::XMinus, FaceId::XPlus};

}  // namespace cubrik
