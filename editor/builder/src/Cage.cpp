#include "cubrik/builder/Cage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cubrik {
namespace {

// The corners' bounds, grown by margin and taken out to whole units.
Span around(const Frame& f, double margin) {
    constexpr double INF = std::numeric_limits<double>::infinity();
    V3 lo{INF, INF, INF}, hi{-INF, -INF, -INF};
    for (V3 p : f.corners())
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
    for (int k = 0; k < 3; ++k) {
        lo[k] = std::floor(lo[k] - margin);
        hi[k] = std::ceil(hi[k] + margin);
    }
    return {lo, hi};
}

// The box is shrunk a little so that a solid lying flat against it doesn't count as meeting.
constexpr double SHRINK = 0.01;

}  // namespace

Span cageOf(const Room& r, double margin) { return around(boxFrameOf(r), margin); }

Span reachOf(const Room& r) { return around(boxFrameOf(r), 1); }

bool meetsTurned(const Frame& f, const Span& s) {
    V3 half = (s.hi - s.lo) / 2 - V3{SHRINK, SHRINK, SHRINK};
    if (half.x <= 0 || half.y <= 0 || half.z <= 0) return false;
    V3 apart = f.c - (s.lo + s.hi) / 2;
    auto separates = [&](V3 w) {
        if (length(w) < 1e-9) return false;
        double reach = 0;
        for (int k = 0; k < 3; ++k)
            reach += half[k] * std::fabs(w[k]) + std::fabs(dot(w, f.axes[k]));
        return std::fabs(dot(w, apart)) >= reach;
    };
    for (int k = 0; k < 3; ++k) {
        V3 e;
        e[k] = 1;
        if (separates(e) || separates(f.axes[k])) return false;
    }
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j) {
            V3 e;
            e[k] = 1;
            if (separates(cross(e, f.axes[j]))) return false;
        }
    return true;
}

bool meetsTurned(const Room& r, const Span& s) { return meetsTurned(boxFrameOf(r), s); }

}  // namespace cubrik
