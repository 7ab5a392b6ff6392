#pragma once
// The meshes of boxes: a unit box, or a shaped box divided at its cuts with each face's quads
// moved onto the shape. One mesh is made for each distinct shape, side count and axis.
#include <array>
#include <memory>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/view/Geometry.h"

namespace cubrik::view {

// Triangles in the box's own measure, -1 to 1 each way from its middle, wound counter-clockwise
// seen from outside.
struct Mesh {
    std::vector<V3> corners;                    // three a triangle
    std::vector<std::array<int, 2>> edgeTris;   // per edge: its two triangles (-1: none)
    std::vector<std::array<V3, 2>> edges;       // the edges, own measure
    std::size_t triangles() const { return corners.size() / 3; }
};
using MeshRef = std::shared_ptr<const Mesh>;

// The mesh of a room's shape, shared by every room of the same shape, side count and axis.
MeshRef meshOf(const Room& r);

}  // namespace cubrik::view
