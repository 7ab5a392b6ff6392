#pragma once
// The fly-through's two meshes, as flat vertex arrays ready for the renderer: every drawn side
// of every segment cut into triangles, and a camera-facing rectangle for each powerup and
// hostage.
#include <array>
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

inline constexpr double SPRITE_LIGHT_LEAST = 0.35;
inline constexpr double SPRITE_LIGHT_DEFAULT = 0.7;

struct FlyMesh {
    // Sides that draw every point come first, `solidVertices` of them, and of those the ones
    // without an overlay first, `plainVertices`; then the sides that may leave points out
    // (see-through texels, overlay holes), which need the slower per-point test.
    std::vector<float> level;
    int plainVertices = 0;
    int solidVertices = 0;
    std::vector<float> sprites;
    bool animated = false;  // some drawn texture slides
    int levelVertices() const { return static_cast<int>(level.size() / LEVEL_VERTEX_FLOATS); }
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

// Both meshes. Without a pack the level mesh is built with texture 0 everywhere, all solid, and
// no sprites.
FlyMesh buildFlyMesh(const TexturedLevel& l, const Pack* pack);

}  // namespace cubrik
