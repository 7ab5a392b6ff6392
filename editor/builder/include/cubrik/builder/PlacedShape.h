#pragma once
// The shape of an unturned shaped box, placed in the level.
#include <array>
#include <optional>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/ShapeModel.h"
#include "cubrik/builder/V3.h"

namespace cubrik {

struct PlacedShape {
    ShapeModel shape;
    V3 middle, half;
    // Per axis, in level units on the fixed-point grid: where the box is cut for its shape.
    std::array<std::vector<double>, 3> cuts;

    // A level point of the box to its place in the shape, each coordinate on the fixed grid.
    V3 at(V3 p) const;
};

// The shape of an unturned room in level units; nothing for a box.
std::optional<PlacedShape> shapeAt(const Room& r);

}  // namespace cubrik
