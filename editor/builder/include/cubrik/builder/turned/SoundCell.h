#pragma once
// Whether a segment built around a turned solid will do in the game.
#include <array>

#include "cubrik/builder/V3.h"

namespace cubrik {

// How far the middle one of three corners of a side in a line along a box edge has to be in
// from the line between the other two.
inline constexpr double LEAST = 0.034;

// The steps by which an edge corner is taken back from its edge towards where it was.
inline constexpr std::array<double, 7> SHARES = {0, 0.05, 0.1, 0.2, 0.35, 0.6, 1};

// The sign of the signed volume of a segment the right way out: that of CORNER's box.
extern const int RIGHT_WAY_OF;

// Convex by at least 0.01, as the game tests it, and the right way out.
bool soundCell(const std::array<V3, 8>& corners);

}  // namespace cubrik
