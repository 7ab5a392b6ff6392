/*
 * Converts points between level coordinates and a room's own measure, in which the room's box runs
 * from -1 to 1 on each axis, and measures how deep a point lies in the room's shape. ownOf bundles
 * the room's turn, middle and half size. ShapeDepth passes the own point to the shape model, or
 * uses the box when there is none, so that depth 1 falls on the surface. reachOfShape bounds the
 * turned room with a level box.
 */
#include "cubrik/builder/SolidMeasure.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cubrik {
namespace {

V3 halfOf(const Room& r) { return {r.w / 2.0, r.h / 2.0, r.d / 2.0}; }
V3 middleOf(const Room& r) { return V3{double(r.x), double(r.y), double(r.z)} + halfOf(r); }

// An own-measure point in the level.
V3 levelOf(const Turn& m, V3 middle, V3 half, V3 u) {
    V3 p = middle;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) p[i] += u[j] * half[j] * m[i][j];
    return p;
}

struct Bounds {
    V3 lo{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::infinity()};
    V3 hi = lo * -1;
    void add(V3 p) {
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
    }
};

}  // namespace

// Undoes levelOf by multiplying the offset from the middle by the turn's transpose, then dividing
// by the half size. The transpose undoes the turn only when the turn is a pure rotation.
V3 OwnMeasure::operator()(V3 p) const {
    V3 u;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) u[j] += turn[i][j] * (p[i] - middle[i]);
        u[j] /= half[j];
    }
    return u;
}

double ShapeDepth::operator()(V3 p) const {
    V3 u = own(p);
    if (!shape) return std::max({std::fabs(u.x), std::fabs(u.y), std::fabs(u.z)});
    double len = length(u);
    // The middle has depth 0 for every shape, and onto is never asked about a point with no
    // direction.
    if (len < 1e-12) return 0;
    double surface = length(shape->onto(u));
    return len / (surface == 0 ? 1 : surface);
}

OwnMeasure ownOf(const Room& r) { return {turnOf(r), middleOf(r), halfOf(r)}; }

ShapeDepth shapeDepth(const Room& r) { return {ownOf(r), shapeOf(r)}; }

Span reachOfShape(const Room& r) {
    Turn m = turnOf(r);
    V3 middle = middleOf(r), half = halfOf(r);
    auto shape = shapeOf(r);
    // Along level axis k, a turned ellipsoid reaches as far as the length of row k of the turn
    // scaled by the half sizes, which is an exact bound.
    if (shape && shape->kind() == Shape::Sphere) {
        V3 reach;
        for (int k = 0; k < 3; ++k)
            reach[k] = length(V3{m[k][0] * half.x, m[k][1] * half.y, m[k][2] * half.z});
        return {middle - reach, middle + reach};
    }
    Bounds b;
    if (shape) {
        // The rim corners at both ends are enough to bound a prism or cone.
        for (const Rim& rim : shape->rims()) b.add(levelOf(m, middle, half, rim.at));
    } else {
        for (int n = 0; n < 8; ++n)
            b.add(levelOf(m, middle, half, {n & 1 ? 1.0 : -1.0, n & 2 ? 1.0 : -1.0, n & 4 ? 1.0 : -1.0}));
    }
    return {b.lo, b.hi};
}

}  // namespace cubrik
