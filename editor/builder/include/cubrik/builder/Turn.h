#pragma once
// A solid's turn as a matrix in level axes.
#include <array>

#include "cubrik/builder/Blockout.h"

namespace cubrik {

// Row i, column j: column j is the solid's own axis j (x, y, z of its box) in level coordinates.
using Turn = std::array<std::array<double, 3>, 3>;

// The turn of a room's rot (identity when it has none): about x, then y, then z, as the view
// turns it, with the view's z flipped into the level's.
Turn turnOf(const Room& r);

}  // namespace cubrik
