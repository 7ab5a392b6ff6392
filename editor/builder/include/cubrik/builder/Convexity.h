#pragma once
// How convex a segment with corners of its own is, as the game will test it, and which way
// round its corners go.
#include <array>

#include "cubrik/builder/Corners.h"
#include "cubrik/builder/V3.h"

namespace cubrik {

// A side's two ways of splitting into two triangles, by the corners' places in the side.
inline constexpr std::array<std::array<std::array<int, 3>, 2>, 2> SPLITS = {{
    {{{0, 1, 2}, {0, 2, 3}}},
    {{{1, 2, 3}, {1, 3, 0}}},
}};

// For each side, the four corners of the segment that are not on it.
inline constexpr std::array<std::array<int, 4>, 6> OFF_SIDE = {{
    {0, 1, 4, 5}, {1, 2, 5, 6}, {2, 3, 6, 7}, {0, 3, 4, 7}, {0, 1, 2, 3}, {4, 5, 6, 7},
}};

namespace convexity_detail {

// Which way (+1 or -1) the normal (b - a) x (c - a) of each side's split's triangle points
// into the unit box whose corners are CORNER's 0/1 entries. Worked in doubled coordinates, so
// that the box's middle is whole.
constexpr std::array<std::array<std::array<int, 2>, 2>, 6> inwardOfUnitBox() {
    std::array<std::array<std::array<int, 2>, 2>, 6> out{};
    for (int s = 0; s < 6; ++s)
        for (int split = 0; split < 2; ++split)
            for (int t = 0; t < 2; ++t) {
                const auto& tri = SPLITS[split][t];
                int p[3][3];
                for (int i = 0; i < 3; ++i)
                    for (int k = 0; k < 3; ++k) p[i][k] = 2 * CORNER[SIDE_CORNERS[s][tri[i]]][k];
                int e1[3], e2[3], to[3];
                for (int k = 0; k < 3; ++k) {
                    e1[k] = p[1][k] - p[0][k];
                    e2[k] = p[2][k] - p[0][k];
                    to[k] = 1 - p[0][k];
                }
                const int n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                  e1[0] * e2[1] - e1[1] * e2[0]};
                out[s][split][t] = n[0] * to[0] + n[1] * to[1] + n[2] * to[2] > 0 ? 1 : -1;
            }
    return out;
}

constexpr bool offSideMatchesSides() {
    for (int s = 0; s < 6; ++s)
        for (int c : OFF_SIDE[s])
            for (int q : SIDE_CORNERS[s])
                if (c == q) return false;
    return true;
}

}  // namespace convexity_detail

// INWARD[side][split][triangle]: which way the triangle's normal, in the side's corner order,
// points into a plain box. The game's corner order makes it +1 for all 24, so which way is in
// goes by the order of a side's corners: a segment twisted inside out does not pass.
inline constexpr auto INWARD = convexity_detail::inwardOfUnitBox();

static_assert(convexity_detail::offSideMatchesSides());
static_assert([] {
    for (const auto& side : INWARD)
        for (const auto& split : side)
            for (int way : split)
                if (way != 1) return false;
    return true;
}());

// The least distance by which a segment with these corners is convex: the least height of a
// side's triangle over its longest edge (less 0.02), and, for each side, the better split's
// least distance of a corner off the side inside its triangles' planes. Negative when the
// segment bends in or is inside out; minus infinity when a side has three corners in a line.
double convexity(const std::array<V3, 8>& corners);

// The convexity when it is above the bar; else some value at or below the bar, found as soon as
// one side shows it.
double convexityAbove(const std::array<V3, 8>& corners, double bar);

// The segment's volume, signed by which way round its corners go: negative (a unit box gives
// -6) for every segment the right way out.
double turnOfCorners(const std::array<V3, 8>& corners);

}  // namespace cubrik
