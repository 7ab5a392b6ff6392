#pragma once
// The fly-through's meshes, as flat vertex arrays ready for the renderer: every drawn side of
// every segment cut into triangles, the doors apart (they move), a camera-facing rectangle for
// each powerup and hostage, and a coloured stand-in shape for the reactor and each robot (the
// pack has no models).
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "cubrik/builder/V3.h"
#include "cubrik/fly/Pack.h"
#include "cubrik/fly/TexturedLevel.h"

namespace cubrik {

// Per level vertex: position (3), uv in tiles (2), light (1), base layer, overlay layer (-1:
// none) and quarter turns (3), the base texture's slide in tiles a second (2).
inline constexpr int LEVEL_VERTEX_FLOATS = 11;
// Per sprite vertex: the object's position (3), the corner (2, each -1 or 1), the half size (2),
// the picture's extent in its cell (2), the layer (1), the light (1).
inline constexpr int SPRITE_VERTEX_FLOATS = 11;

// Per stand-in vertex: position (3), colour (3).
inline constexpr int SHAPE_VERTEX_FLOATS = 6;
inline constexpr double ROBOT_STAND_IN_SIZE = 4;     // for a robot written without its size
inline constexpr double REACTOR_STAND_IN_SIZE = 10;  // for a reactor written without one

inline constexpr double SPRITE_LIGHT_LEAST = 0.35;
inline constexpr double SPRITE_LIGHT_DEFAULT = 0.7;

struct FlyMesh {
    // Sides that draw every point come first, `solidVertices` of them, and of those the ones
    // without an overlay first, `plainVertices`; then the sides that may leave points out
    // (see-through texels, overlay holes), which need the slower per-point test.
    std::vector<float> level;
    int plainVertices = 0;
    int solidVertices = 0;
    std::vector<float> doors;   // the door sides, as `level`, all drawn with the per-point test
    std::vector<float> sprites;
    std::vector<float> shapes;  // the stand-ins
    bool animated = false;  // some drawn texture slides
    int levelVertices() const { return static_cast<int>(level.size() / LEVEL_VERTEX_FLOATS); }
    int doorVertices() const { return static_cast<int>(doors.size() / LEVEL_VERTEX_FLOATS); }
    int shapeVertices() const { return static_cast<int>(shapes.size() / SHAPE_VERTEX_FLOATS); }
    int spriteVertices() const { return static_cast<int>(sprites.size() / SPRITE_VERTEX_FLOATS); }
};

// Whether a side is drawn: it has a texture, its wall isn't an open one, and its corners exist.
bool sideDrawn(const TexturedLevel& l, int segment, int side);

// The side's triangles as corner numbers (0 to 3 in side order), wound to face along `inward`
// (from the side's middle to the segment's): cut along 0-2 unless that cut is bad and 1-3 good.
// Triangles without area are left out.
std::vector<std::array<int, 3>> cutSide(const std::array<V3, 4>& corners, V3 inward);

// The light of the sprites in a segment: the mean corner light of its drawn sides, kept within
// 0.35 to 1; 0.7 for a segment out of range or without drawn sides.
double spriteLight(const TexturedLevel& l, int segment);

// Whether a drawn side is a door's: a wall of type WALL_DOOR with a segment beyond. Its look is
// its overlay over its base, as any side's.
bool doorSide(const TexturedLevel& l, int segment, int side);

// How far open the door on a side is, 0 to 1.
using DoorOpenness = std::function<double(int side)>;

// The door sides' vertices, each door slid up into its highest edge by how far open it is
// (the texture moves with it); a door wholly open is left out.
std::vector<float> doorVertices(const TexturedLevel& l, const Pack* pack, const DoorOpenness& open);

// The stand-ins: a box for the reactor (none once it is destroyed), a diamond for each robot,
// at the object's place and of its size, lit by their segment and shaded by the way each face
// looks.
std::vector<float> standInVertices(const TexturedLevel& l, bool reactorGone);

// The meshes with every door closed and the reactor there. Without a pack the level mesh is
// built with texture 0 everywhere, all solid, and no sprites.
FlyMesh buildFlyMesh(const TexturedLevel& l, const Pack* pack);

}  // namespace cubrik
