#pragma once
// What the view draws of a build: each box's shell (the closed sides it gets), the textured
// sides as triangles, the outline, every segment's edges, and the grates and illusions. Worked
// out once per build, in view axes.
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/SegmentBox.h"
#include "cubrik/view/Geometry.h"
#include "cubrik/view/RoomRecord.h"

namespace cubrik::view {

inline constexpr double OUTLINE_FLAT = 0.999;  // cosine under which two sides make an edge

// A triangle with texture coordinates (tiles), wound counter-clockwise seen from the way it faces.
struct TexTriangle {
    std::array<V3, 3> at;
    std::array<std::array<double, 2>, 3> uv;
    V3 normal;
};

// A closed side as a box's shell shows it: two triangles facing out of the box.
struct ShellSide {
    std::array<V3, 6> at;
    V3 normal;
};

struct WallQuad {
    RoomRef room;
    SideKind kind = SideKind::Grate;
    int tex = 0;
    std::array<TexTriangle, 2> tris;
};

struct LevelGeometry {
    std::unordered_map<const Room*, std::vector<ShellSide>> shells;  // by the box they belong to
    std::unordered_map<int, std::vector<TexTriangle>> sides;         // by texture number
    std::size_t sideCount = 0;
    std::vector<Line> outline;
    std::vector<Line> cubes;
    std::vector<WallQuad> walls;
    std::vector<V3> solidCorners;  // the textured sides' triangles, three each, for picking
};
using LevelGeometryRef = std::shared_ptr<const LevelGeometry>;

// The split of a side's quad: along corner 0 to 2 unless that folds it against `out`, then
// along 1 to 3; each triangle facing along `out`. Corners in any axes.
std::array<std::array<V3, 3>, 2> splitQuad(const std::array<V3, 4>& q, V3 out,
                                           std::array<std::array<int, 3>, 2>* which = nullptr);

// The geometry of a build of state b (the state its segments were built from).
LevelGeometryRef levelGeometry(const BlockoutRef& b, const Segments& segs);

}  // namespace cubrik::view
