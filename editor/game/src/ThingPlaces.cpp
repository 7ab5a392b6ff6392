#include "cubrik/game/ThingPlaces.h"

#include <algorithm>

#include "cubrik/builder/Convexity.h"
#include "cubrik/builder/Corners.h"

namespace cubrik {
namespace {

// Points on a face count as inside: a thing set on a floor lies on its segment's side.
constexpr double ON_FACE = 1e-6;

bool inSpan(const SegmentBox& s, V3 p) {
    for (int k = 0; k < 3; ++k)
        if (!(p[k] >= s.lo[k] - ON_FACE && p[k] <= s.hi[k] + ON_FACE)) return false;
    return true;
}

// Inside a segment with corners of its own: on the inner side of every side, split whichever
// way keeps it in (a side's normals, in the game's winding, point into the segment).
bool inCorners(const std::array<V3, 8>& c, V3 p) {
    for (int s = 0; s < 6; ++s) {
        double best = -1e300;
        for (const auto& split : SPLITS) {
            double worst = 1e300;
            for (const auto& tri : split) {
                const V3 a = c[SIDE_CORNERS[s][tri[0]]], b = c[SIDE_CORNERS[s][tri[1]]],
                         d = c[SIDE_CORNERS[s][tri[2]]];
                const V3 n = cross(b - a, d - a);
                const double len = length(n);
                worst = std::min(worst, len > 0 ? dot(n, p - a) / len : -1e300);
            }
            best = std::max(best, worst);
        }
        if (best < -ON_FACE) return false;
    }
    return true;
}

}  // namespace

int segmentHolding(const Segments& segs, V3 p) {
    for (std::size_t i = 0; i < segs.size(); ++i) {
        const SegmentBox& s = segs[i];
        if (!inSpan(s, p)) continue;
        if (!s.pts || inCorners(*s.pts, p)) return static_cast<int>(i);
    }
    return -1;
}

std::vector<int> thingSegments(const Blockout& b, const Segments& segs) {
    std::vector<int> out;
    out.reserve(b.things.size());
    for (const Thing& t : b.things)
        out.push_back(t.kind == ThingKind::Unknown ? -1 : segmentHolding(segs, t.at));
    return out;
}

}  // namespace cubrik
