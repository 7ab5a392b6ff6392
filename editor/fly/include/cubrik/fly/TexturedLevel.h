#pragma once
// A level as the fly-through draws it: flat arrays, one entry per vertex, segment or side, in
// the view's axes (x, y and minus the level's z).
#include <array>
#include <cstdint>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/Corners.h"

namespace cubrik {

// The games' side-to-corner table.
inline constexpr const auto& SIDES = SIDE_CORNERS;

inline constexpr int OBJ_ROBOT = 2;
inline constexpr int OBJ_HOSTAGE = 3;
inline constexpr int OBJ_PLAYER = 4;
inline constexpr int OBJ_POWERUP = 7;
inline constexpr int OBJ_REACTOR = 9;

// Wall types the drawing tells apart; WALL_CLOSED (5, a grate: drawn, not passable) comes with
// the block-out's types.
inline constexpr int WALL_DOOR = 2;  // drawn closed, opened when flown at
inline constexpr int WALL_OPEN = 4;  // an open side: not drawn
// A door wall's flags.
inline constexpr int WALL_FLAG_LOCKED = 0x08;  // opened only by the reactor's destruction
inline constexpr int WALL_FLAG_AUTO = 0x10;    // closes again after a while

// What a door's wall holds beyond its type.
struct DoorWall {
    int side = 0;  // 6 · segment + side
    int flags = 0;
    int keys = 0;  // the key it asks for; the fly-through has none to ask
    friend bool operator==(const DoorWall&, const DoorWall&) = default;
};

struct LevelObject {
    int type = 0;
    int id = 0;
    int segment = 0;
    std::array<double, 3> pos{};     // x, y, -z
    std::array<double, 9> orient{};  // three rows, each row's z negated
    double size = 0;
    int vclip = -1;  // its sprite; -1: none
    friend bool operator==(const LevelObject&, const LevelObject&) = default;
};

struct TexturedLevel {
    int version = 0;   // the level format version
    int segments = 0;  // N
    std::vector<float> positions;       // 3 a vertex, in units
    std::vector<std::int32_t> verts;    // 8 a segment, in corner order; 65535 at extended versions
                                        // for a corner left out
    std::vector<std::int32_t> children; // 6 a segment: the segment beyond, or the negative
                                        // number stored (-1: none)
    std::vector<std::int32_t> base;     // 6 a segment: base texture, -1 when the file holds none
    std::vector<std::uint16_t> overlay; // 6 a segment: overlay in the low 14 bits (0: none),
                                        // quarter turns in the next 2
    std::vector<float> uvl;             // 12 a side: u and v in tiles, light (1 full) per corner
    std::vector<std::int16_t> wallType; // 6 a segment: its wall's type, -1 for none
    std::vector<LevelObject> objects;
    std::vector<DoorWall> doorWalls;         // the walls of type WALL_DOOR, in side order
    std::vector<std::int32_t> exitSides;     // sides whose wall holds the exit trigger: leaving
                                             // the segment through one ends the level
    std::vector<std::int32_t> reactorSides;  // sides the reactor's destruction opens
    double radius = 1;  // half the diagonal of the box around all vertices, at least 1
};

}  // namespace cubrik
