#pragma once
// Where a turned solid's cage is cut before it is filled.
#include <array>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/Span.h"

namespace cubrik {

// Per axis, places along it, ascending.
using AxisCuts = std::array<std::vector<double>, 3>;

// The cage cut into per even pieces each way, each cut moved to the nearest snap place within a
// third of a piece, and none left within a third of a piece of another. Ends included.
AxisCuts evenCuts(const Span& cage, int per, const AxisCuts& snaps);

// The cage's ends and, for a shaped solid, its shape's cuts placed across the cage in
// proportion, on the fixed-point grid.
AxisCuts cageCuts(const Span& cage, const Room& r);

}  // namespace cubrik
