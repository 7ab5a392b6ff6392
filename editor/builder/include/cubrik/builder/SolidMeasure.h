#pragma once
// Measures of a solid, turned or not, taken from level points: its own measure, how deep a
// point is in it, and how far it reaches.
#include <optional>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/ShapeModel.h"
#include "cubrik/builder/Span.h"
#include "cubrik/builder/Turn.h"
#include "cubrik/builder/V3.h"

namespace cubrik {

// A level point to a room's own measure (-1 to 1 across its box), through its turn.
struct OwnMeasure {
    Turn turn;
    V3 middle, half;
    V3 operator()(V3 p) const;
};

// How deep a level point is in a solid: 0 at its middle, 1 on its surface, more outside.
struct ShapeDepth {
    OwnMeasure own;
    std::optional<ShapeModel> shape;
    double operator()(V3 p) const;
};

OwnMeasure ownOf(const Room& r);
ShapeDepth shapeDepth(const Room& r);

// The box the solid itself reaches, as turned: its box's corners, or its shape's furthest points.
Span reachOfShape(const Room& r);

}  // namespace cubrik
