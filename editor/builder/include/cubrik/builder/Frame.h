#pragma once
// How a turned solid sits in the level: its own axes matched to the level's, so that the
// segments around it are laid out along the level's axes and lean as little as they can.
#include <array>
#include <optional>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/ShapeModel.h"
#include "cubrik/builder/Turn.h"
#include "cubrik/builder/V3.h"

namespace cubrik {

struct Frame {
    V3 c;                      // the middle of the solid's box
    std::array<V3, 3> axes{};  // per level axis k: the own axis matched to it, pointing along k,
                               // scaled to half the box along that own axis
    Turn turn{};
    V3 half;                       // half the box along its own x, y, z
    std::array<int, 3> own{};      // per level axis: the own axis matched to it
    std::array<double, 3> sign{};  // per level axis: +1, or -1 when the own axis runs against it
    std::optional<ShapeModel> shape;

    // The point of the solid (on its shape, for a shaped one) at t, 0 to 1 along each matched
    // axis, on the fixed-point grid.
    V3 at(V3 t) const;
    // A level point in units along each matched axis, from the middle.
    V3 local(V3 p) const;
    // The box's corners as turned: corner n takes the high end of axes[k] when bit k of n is
    // set, the low end otherwise. Not rounded.
    std::array<V3, 8> corners() const;
    // The shape's cuts on the own axis matched to level axis k, as t from 0 to 1 along k; empty
    // for a box.
    std::vector<double> cutsAt(int k) const;
};

Frame frameOf(const Room& r);
// The frame without the shape: all that corners, cages and overlaps need, and cheaper to make.
Frame boxFrameOf(const Room& r);

}  // namespace cubrik
