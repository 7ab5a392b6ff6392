#pragma once
// What the ring and the radial fills share: a wedge's segment from its eight corners.
#include <algorithm>
#include <array>
#include <optional>

#include "cubrik/builder/Corners.h"
#include "cubrik/builder/SegmentBox.h"
#include "cubrik/builder/TextureCoords.h"

namespace cubrik {

// The side of a segment facing `way` along axis k.
inline int sideFacing(int k, int way) {
    for (int s = 0; s < 6; ++s)
        if (SIDE_AXIS[s].axis == k && SIDE_AXIS[s].dir == way) return s;
    return 0;
}

// A wedge of `room` around `solid`, its corners in CORNER order. A wedge of the first ring has
// side `inner` against the solid (else -1), textured as seen from side `look` (else from its own).
inline SegmentBox wedgeSegment(const std::array<V3, 8>& pts, const RoomRef& room, const RoomRef& solid,
                               int inner, std::optional<int> look, const Measure& own) {
    SegmentBox s;
    s.lo = s.hi = pts[0];
    for (const V3& p : pts)
        for (int i = 0; i < 3; ++i) s.lo[i] = std::min(s.lo[i], p[i]), s.hi[i] = std::max(s.hi[i], p[i]);
    s.room = room;
    s.pts = pts;
    s.around = solid;
    if (inner >= 0) {
        InnerSide in;
        in.side = inner;
        in.solid = solid;
        in.look = look;
        const auto& q = SIDE_CORNERS[in.side];
        in.uv = sideUVBy({pts[q[0]], pts[q[1]], pts[q[2]], pts[q[3]]}, look.value_or(in.side), own);
        s.inner = in;
    }
    return s;
}

}  // namespace cubrik
