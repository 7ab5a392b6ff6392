#pragma once
// Texture coordinates of a segment's side, laid on in world space so that the tiles run on
// across segments.
#include <array>
#include <functional>

#include "cubrik/builder/SegmentBox.h"
#include "cubrik/builder/V3.h"

namespace cubrik {

// Four [u, v] pairs in tiles, in the side's corner order.
using SideUvs = std::array<std::array<double, 2>, 4>;

// A map from a level point to three coordinates along some other axes (a turned box's own).
using Measure = std::function<V3(V3)>;

// Texture coordinates for these four corners, laid on as side `side`'s are: along the level's
// axes, or along the measure's when one is given. Shifted back by whole tiles only, so that the
// numbers stay small and the tiles still run on.
SideUvs sideUVBy(const std::array<V3, 4>& corners, int side, const Measure& measure = {});

// A segment side's texture coordinates: those kept for its side against a turned solid, else
// laid on along the level's axes.
SideUvs sideUV(const SegmentBox& s, int side);

// The four corners of a segment's side, in the side's order.
std::array<V3, 4> sideCorners(const SegmentBox& s, int side);

}  // namespace cubrik
