#include "cubrik/builder/WallBetween.h"

#include <algorithm>

#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Span.h"

namespace cubrik {
namespace {

// The wall `first` puts on its face across k, way out `dir`, at `plane`: only when the face
// runs inside `second` rather than on its outside.
std::optional<BoxWall> wallOf(const RoomRef& first, const Room& second, int k, int dir,
                              double plane) {
    if (!walled(*first) || leftOpen(*first, boxFace(k, dir))) return std::nullopt;
    const Span o = span(second);
    if (!(o.lo[k] < plane && plane < o.hi[k])) return std::nullopt;
    return BoxWall{first->sides, first};
}

}  // namespace

FaceId boxFace(int axis, int dir) {
    for (const FaceRow& f : BOX_FACES)
        if (faceAxis(f.face) == axis && faceHigh(f.face) == (dir > 0)) return f.face;
    return FaceId::YPlus;
}

bool leftOpen(const Room& r, FaceId face) { return std::ranges::find(r.open, face) != r.open.end(); }

std::optional<BoxWall> wallBetween(const SegmentBox& a, const SegmentBox& b, int side) {
    if (!a.room || !b.room || a.room == b.room) return std::nullopt;
    const auto [k, dir] = SIDE_AXIS[side];
    const double plane = dir > 0 ? a.hi[k] : a.lo[k];
    if (auto w = wallOf(a.room, *b.room, k, dir, plane)) return w;
    return wallOf(b.room, *a.room, k, -dir, plane);
}

}  // namespace cubrik
