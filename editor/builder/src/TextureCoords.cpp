/*
 * Works out the four corners of a segment box's side and their texture coordinates, measured in
 * units of CELL.
 */
#include "cubrik/builder/TextureCoords.h"

#include <algorithm>
#include <cmath>

#include "cubrik/builder/Corners.h"

namespace cubrik {

SideUvs sideUVBy(const std::array<V3, 4>& corners, int side, const Measure& measure) {
    const SideUv& lay = SIDE_UV[side];
    std::array<double, 4> u, v;
    for (int c = 0; c < 4; ++c) {
        V3 p = measure ? measure(corners[c]) : corners[c];
        u[c] = p[lay.u.axis] * lay.u.dir;
        v[c] = p[lay.v.axis] * lay.v.dir;
    }
    // Each offset is the whole number of cells below the lowest coordinate, which keeps the
    // numbers small while the pattern stays in place. For example, u from 2.5 CELL to 4 CELL gives
    // an offset of 2 CELL and u from 0.5 to 2.
    const double uOff = std::floor(*std::ranges::min_element(u) / CELL) * CELL;
    const double vOff = std::floor(*std::ranges::min_element(v) / CELL) * CELL;
    SideUvs out;
    for (int c = 0; c < 4; ++c) out[c] = {(u[c] - uOff) / CELL, (v[c] - vOff) / CELL};
    return out;
}

std::array<V3, 4> sideCorners(const SegmentBox& s, int side) {
    const auto& q = SIDE_CORNERS[side];
    return {cornerAt(s, q[0]), cornerAt(s, q[1]), cornerAt(s, q[2]), cornerAt(s, q[3])};
}

SideUvs sideUV(const SegmentBox& s, int side) {
    // A side that matches the inner data uses the coordinates stored there instead.
    if (s.inner && s.inner->side == side) return s.inner->uv;
    return sideUVBy(sideCorners(s, side), side);
}

}  // namespace cubrik
