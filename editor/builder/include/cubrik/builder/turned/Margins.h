#pragma once
// How much clear space to try around a turned solid, and how its fills are bounded.
#include <array>

namespace cubrik {

// The clear space to try around a turned solid, in units, least first.
inline constexpr std::array<int, 11> MARGINS = {5, 10, 15, 20, 25, 30, 40, 50, 60, 80, 100};

// The most rings of segments around a turned solid when judging its clearances.
inline constexpr int RINGS = 8;

// How far a corner on a turned box's edge is taken into the box, so that no side around it has
// three corners in a line (the game can't tell which way such a side faces).
inline constexpr double SINK = 0.5;

// How far a corner at share t (0 to 1) along a box edge is taken in: most at the middle, none
// at the ends.
constexpr double sinkAlong(double t) { return SINK * 4 * t * (1 - t); }

}  // namespace cubrik
