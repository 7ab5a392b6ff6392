#pragma once
// The four roundings by the grid step that placing, moving and resizing snap to (GRID_STEPS;
// the state's settings step from one to the next).
#include <cmath>

#include "cubrik/builder/Numbers.h"

namespace cubrik::tools {

// G times the nearest whole number to v / G, halves upward.
inline double toGrid(double v, int g) { return g * roundHalfUp(v / g); }

// G times the whole number at or below v / G.
inline double downToGrid(double v, int g) { return g * std::floor(v / g); }

// Half a size, rounded down to the grid.
inline double halfSize(double size, int g) { return g * std::floor(size / (2.0 * g)); }

// Where a new box of height t goes against a face whose low end is c and whose height is l:
// c when it is at least as high as the face, else v kept within the face.
inline double heightWithin(double v, double c, double l, double t) {
    if (t >= l) return c;
    return std::fmax(c, std::fmin(v, c + l - t));
}

}  // namespace cubrik::tools
