// The convexity measure, written out over the 24 triangles with plain arithmetic: the
// relaxation works it out a few dozen times a move.
#include "cubrik/builder/Convexity.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cubrik {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
// Taken off every triangle's height: a side a hair from three corners in a line fails too.
constexpr double HEIGHT_MARGIN = 0.02;
constexpr double NO_NORMAL = 1e-9;

// How far the segment lies inside the plane of a triangle with normal n through a, taken the
// way `inward` says: the least distance of a corner off the side, or, with the middle outside
// the plane, that distance less 1. Minus infinity without a normal. Once a corner is found at
// or below `floor`, its distance is given at once: the caller needs no lower value.
inline double insideBy(V3 n, double nn, V3 a, int inward, V3 middle, const std::array<V3, 8>& p,
                       const std::array<int, 4>& off, double floor) {
    const double len = std::sqrt(nn);
    if (!(len >= NO_NORMAL)) return -INF;
    const double at = dot(n, a), scale = inward / len;
    const double m = (dot(n, middle) - at) * scale;
    if (!(m > 0)) return m - 1;
    double least = INF;
    for (int k : off) {
        least = std::min(least, (dot(n, p[k]) - at) * scale);
        if (least <= floor) break;
    }
    return least;
}

// The square of a triangle's height over its longest edge; minus infinity when that edge is 0.
inline double heightSquared(double normalSquared, double longest) {
    return longest > 0 ? normalSquared / longest : -INF;
}

// A side's four triangles, by split and place in the split, as SPLITS has them: (0, 1, 2) and
// (0, 2, 3); (1, 2, 3) and (1, 3, 0). Each one's normal, and its square length.
struct SideTriangles {
    std::array<V3, 4> n;
    std::array<double, 4> nn;
};
static_assert(SPLITS[0][0] == std::array<int, 3>{0, 1, 2} &&
              SPLITS[0][1] == std::array<int, 3>{0, 2, 3} &&
              SPLITS[1][0] == std::array<int, 3>{1, 2, 3} &&
              SPLITS[1][1] == std::array<int, 3>{1, 3, 0});

}  // namespace

// The heights come first: they bound the result, and a side's second split is only looked at
// when its first could still lower it. Every value that can be the result is worked out in
// full, so the result is the same as taking every term.
double convexityAbove(const std::array<V3, 8>& p, double bar) {
    V3 middle;
    for (const V3& c : p) middle = middle + c;
    middle = middle / 8.0;
    // A corner that is not a finite number leaves the middle not one either.
    if (!std::isfinite(middle.x) || !std::isfinite(middle.y) || !std::isfinite(middle.z))
        return -INF;

    std::array<SideTriangles, 6> tri;
    double lowest = INF;  // the least of the triangles' heights over their longest edges, squared
    for (int s = 0; s < 6; ++s) {
        const auto& q = SIDE_CORNERS[s];
        const V3 q0 = p[q[0]], q1 = p[q[1]], q2 = p[q[2]], q3 = p[q[3]];
        const V3 e01 = q1 - q0, e02 = q2 - q0, e03 = q3 - q0, e12 = q2 - q1, e13 = q3 - q1,
                 e23 = q3 - q2;
        const double l01 = dot(e01, e01), l02 = dot(e02, e02), l03 = dot(e03, e03),
                     l12 = dot(e12, e12), l13 = dot(e13, e13), l23 = dot(e23, e23);
        SideTriangles& t = tri[s];
        t.n = {cross(e01, e02), cross(e02, e03), cross(e12, e13), cross(e13, q0 - q1)};
        for (int i = 0; i < 4; ++i) t.nn[i] = dot(t.n[i], t.n[i]);
        lowest = std::min(lowest, heightSquared(t.nn[0], std::max(std::max(l01, l02), l12)));
        lowest = std::min(lowest, heightSquared(t.nn[1], std::max(std::max(l02, l03), l23)));
        lowest = std::min(lowest, heightSquared(t.nn[2], std::max(std::max(l12, l13), l23)));
        lowest = std::min(lowest, heightSquared(t.nn[3], std::max(std::max(l13, l01), l03)));
    }
    double result = lowest < 0 ? -INF : std::sqrt(lowest) - HEIGHT_MARGIN;
    if (result <= bar) return result;

    for (int s = 0; s < 6; ++s) {
        const auto& q = SIDE_CORNERS[s];
        const V3 q0 = p[q[0]], q1 = p[q[1]];
        const SideTriangles& t = tri[s];
        const auto& off = OFF_SIDE[s];
        const auto& in = INWARD[s];
        const double split0 =
            std::min(insideBy(t.n[0], t.nn[0], q0, in[0][0], middle, p, off, -INF),
                     insideBy(t.n[1], t.nn[1], q0, in[0][1], middle, p, off, -INF));
        // The side's value is the better split's: it lowers the result only when both do.
        if (!(split0 < result)) continue;
        double split1 = insideBy(t.n[2], t.nn[2], q1, in[1][0], middle, p, off, split0);
        if (split1 > split0)
            split1 = std::min(split1, insideBy(t.n[3], t.nn[3], q1, in[1][1], middle, p, off, split0));
        result = std::min(result, std::max(split0, split1));
        if (result <= bar) return result;
    }
    return result;
}

double convexity(const std::array<V3, 8>& p) {
    return convexityAbove(p, -INF);
}

double turnOfCorners(const std::array<V3, 8>& p) {
    V3 middle;
    for (const V3& c : p) middle = middle + c;
    middle = middle / 8.0;
    double sum = 0;
    for (const auto& q : SIDE_CORNERS) {
        const V3 a = p[q[0]] - middle, b = p[q[1]] - middle, c = p[q[2]] - middle,
                 d = p[q[3]] - middle;
        sum += dot(a, cross(b, c)) + dot(a, cross(c, d));
    }
    return sum;
}

}  // namespace cubrik
