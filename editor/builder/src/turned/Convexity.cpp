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
// the plane, that distance less 1. Minus infinity without a normal.
inline double insideBy(V3 n, double len, V3 a, int inward, V3 middle, const std::array<V3, 8>& p,
                       const std::array<int, 4>& off) {
    if (!(len >= NO_NORMAL)) return -INF;
    const double at = dot(n, a);
    const double m = (dot(n, middle) - at) * inward;
    if (!(m > 0)) return m / len - 1;
    double least = INF;
    for (int k : off) least = std::min(least, (dot(n, p[k]) - at) * inward);
    return least / len;
}

// The square of a triangle's height over its longest edge; minus infinity when that edge is 0.
inline double heightSquared(double normalSquared, double longest) {
    return longest > 0 ? normalSquared / longest : -INF;
}

}  // namespace

double convexityAbove(const std::array<V3, 8>& p, double bar) {
    V3 middle;
    for (const V3& c : p) middle = middle + c;
    middle = middle / 8.0;
    // A corner that is not a finite number leaves the middle not one either.
    if (!std::isfinite(middle.x) || !std::isfinite(middle.y) || !std::isfinite(middle.z))
        return -INF;
    double result = INF;
    double lowest = INF;  // the least of the triangles' heights over their longest edges, squared
    for (int s = 0; s < 6; ++s) {
        const auto& q = SIDE_CORNERS[s];
        const V3 q0 = p[q[0]], q1 = p[q[1]], q2 = p[q[2]], q3 = p[q[3]];
        const V3 e01 = q1 - q0, e02 = q2 - q0, e03 = q3 - q0, e12 = q2 - q1, e13 = q3 - q1,
                 e23 = q3 - q2;
        const double l01 = dot(e01, e01), l02 = dot(e02, e02), l03 = dot(e03, e03),
                     l12 = dot(e12, e12), l13 = dot(e13, e13), l23 = dot(e23, e23);
        // The split's triangles by places in the side, as SPLITS has them: (0, 1, 2) and
        // (0, 2, 3); (1, 2, 3) and (1, 3, 0).
        static_assert(SPLITS[0][0] == std::array<int, 3>{0, 1, 2} &&
                      SPLITS[0][1] == std::array<int, 3>{0, 2, 3} &&
                      SPLITS[1][0] == std::array<int, 3>{1, 2, 3} &&
                      SPLITS[1][1] == std::array<int, 3>{1, 3, 0});
        const V3 n0 = cross(e01, e02), n1 = cross(e02, e03), n2 = cross(e12, e13),
                 n3 = cross(e13, q0 - q1);
        const double nn0 = dot(n0, n0), nn1 = dot(n1, n1), nn2 = dot(n2, n2), nn3 = dot(n3, n3);
        lowest = std::min(lowest, heightSquared(nn0, std::max(std::max(l01, l02), l12)));
        lowest = std::min(lowest, heightSquared(nn1, std::max(std::max(l02, l03), l23)));
        lowest = std::min(lowest, heightSquared(nn2, std::max(std::max(l12, l13), l23)));
        lowest = std::min(lowest, heightSquared(nn3, std::max(std::max(l13, l01), l03)));
        const auto& off = OFF_SIDE[s];
        const auto& in = INWARD[s];
        const double split0 =
            std::min(insideBy(n0, std::sqrt(nn0), q0, in[0][0], middle, p, off),
                     insideBy(n1, std::sqrt(nn1), q0, in[0][1], middle, p, off));
        const double split1 =
            std::min(insideBy(n2, std::sqrt(nn2), q1, in[1][0], middle, p, off),
                     insideBy(n3, std::sqrt(nn3), q1, in[1][1], middle, p, off));
        result = std::min(result, std::max(split0, split1));
        if (result <= bar) return result;
    }
    const double height = lowest < 0 ? -INF : std::sqrt(lowest) - HEIGHT_MARGIN;
    return std::min(result, height);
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
