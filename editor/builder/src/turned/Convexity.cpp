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

// Lowers acc to v; a value that is not a number counts as minus infinity.
inline void lower(double& acc, double v) {
    if (!(v >= acc)) acc = v != v ? -INF : v;
}

struct Triangle {
    double height;  // over its longest edge, less the margin
    double value;   // how far the segment lies inside its plane
};

inline Triangle triangle(V3 a, V3 b, V3 c, int inward, V3 middle, const std::array<V3, 8>& p,
                         const std::array<int, 4>& off) {
    const V3 e1 = b - a, e2 = c - a, e3 = c - b;
    const V3 n = cross(e1, e2);
    const double len = std::sqrt(dot(n, n));
    const double longest = std::max({dot(e1, e1), dot(e2, e2), dot(e3, e3)});
    Triangle t;
    t.height = longest > 0 ? len / std::sqrt(longest) - HEIGHT_MARGIN : -INF;
    if (!(len >= NO_NORMAL)) {
        t.value = -INF;
        return t;
    }
    const double scale = inward / len;
    const double m = dot(n, middle - a) * scale;
    if (!(m > 0)) {
        t.value = m - 1;
        return t;
    }
    t.value = INF;
    for (int k : off) lower(t.value, dot(n, p[k] - a) * scale);
    return t;
}

}  // namespace

double convexity(const std::array<V3, 8>& p) {
    V3 middle;
    for (const V3& c : p) middle = middle + c;
    middle = middle / 8.0;
    double result = INF;
    for (int s = 0; s < 6; ++s) {
        const auto& q = SIDE_CORNERS[s];
        const std::array<V3, 4> side = {p[q[0]], p[q[1]], p[q[2]], p[q[3]]};
        double best = -INF;
        for (int split = 0; split < 2; ++split) {
            double worse = INF;
            for (int t = 0; t < 2; ++t) {
                const auto& tri = SPLITS[split][t];
                const Triangle r = triangle(side[tri[0]], side[tri[1]], side[tri[2]],
                                            INWARD[s][split][t], middle, p, OFF_SIDE[s]);
                lower(result, r.height);
                lower(worse, r.value);
            }
            best = std::max(best, worse);
        }
        lower(result, best);
    }
    return result;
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
