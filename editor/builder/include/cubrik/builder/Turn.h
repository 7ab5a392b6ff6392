#pragma once
// A solid's turn as a matrix in level axes.
#include <array>

#include "cubrik/builder/Blockout.h"

namespace cubrik {

// Row i, column j: column j is the solid's own axis j (x, y, z of its box) in level coordinates.
using Turn = std::array<std::array<double, 3>, 3>;

// The product a b: turning by b, then by a.
Turn product(const Turn& a, const Turn& b);

// The turn by degrees about axis 0, 1 or 2 (x, y or z), counterclockwise looking down the axis.
Turn about(int axis, double degrees);

// The turn of a room's rot (identity when it has none): about x, then y, then z, as the view
// turns it, with the view's z flipped into the level's.
Turn turnOf(const Room& r);

}  // namespace cubrik
