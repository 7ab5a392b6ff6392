/*
 * Lists the sides that a blockout's segments show: closed sides for geometry and textured sides
 * for drawing. A side is dropped when the face map splits it into more than one face. closedOf
 * also drops sides that lie against a room, while texturedOf keeps them and gives them the theme
 * of the room they lie against. The face map is cached per blockout and per thread; the overloads
 * that take segments build a fresh map instead.
 */
#include "cubrik/builder/Surface.h"
#include "cubrik/PerThread.h"

#include "cubrik/builder/Against.h"
#include "cubrik/builder/SideTexture.h"
#include "cubrik/builder/StateCache.h"
#include "cubrik/builder/Segments.h"

namespace cubrik {
namespace {

V3 meanOf(const auto& points) {
    V3 sum;
    for (const V3& p : points) sum = sum + p;
    // Averages the points. It gives a segment's middle and the centre of a side.
    return sum / static_cast<double>(points.size());
}

// How many sides have a face of their own: the closed sides, those on solids included.
std::size_t closedCount(const Segments& segs, const FaceMap& map) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < segs.size(); ++i)
        for (int side = 0; side < 6; ++side) n += map.sidesAt(static_cast<int>(i), side).size() == 1;
    return n;
}

std::vector<ClosedSide> closedOf(const BlockoutRef& b, const Segments& segs, const FaceMap& map) {
    std::vector<ClosedSide> out;
    // The reserve counts the sides with exactly one face, so it is only an estimate of how many
    // sides are kept.
    out.reserve(closedCount(segs, map));
    for (std::size_t i = 0; i < segs.size(); ++i) {
        const int seg = static_cast<int>(i);
        for (int side = 0; side < 6; ++side) {
            // Skips a side the face map splits into several faces, and a side for which against
            // finds a room.
            if (map.sidesAt(seg, side).size() > 1 || against(b, segs[i], side)) continue;
            const auto [axis, dir] = SIDE_AXIS[side];
            out.push_back({segs[i].room, sideCorners(segs[i], side), axis, dir, {seg, side}});
        }
    }
    return out;
}

std::vector<TexturedSide> texturedOf(const BlockoutRef& b, const Segments& segs,
                                     const FaceMap& map) {
    std::vector<TexturedSide> out;
    out.reserve(closedCount(segs, map));
    for (std::size_t i = 0; i < segs.size(); ++i) {
        const int seg = static_cast<int>(i);
        const SegmentBox& s = segs[i];
        const V3 middle = meanOf(segmentCorners(s));
        for (int side = 0; side < 6; ++side) {
            if (map.sidesAt(seg, side).size() > 1) continue;
            const RoomRef solid = against(b, s, side);
            // A side against a room takes that room's theme, and any other side takes its own
            // room's theme. When there is no room either way, the side gets Rock.
            const RoomRef& owner = solid ? solid : s.room;
            const ThemeId theme = owner ? owner->theme : ThemeId::Rock;
            const auto [axis, dir] = SIDE_AXIS[side];
            TexturedSide t{sideTexture(theme, s, side), sideCorners(s, side), sideUV(s, side),
                           axis, dir, {}, {seg, side}};
            // Points from the segment's middle to the side's centre, so it faces away from the
            // segment.
            t.out = meanOf(t.corners) - middle;
            out.push_back(t);
        }
    }
    return out;
}

}  // namespace

std::shared_ptr<const FaceMap> faceMapOf(const BlockoutRef& b) {
    // A null blockout gets a face map built from no segments, and nothing is cached for it.
    if (!b) return std::make_shared<const FaceMap>(faceMap({}));
    auto& cache = perThread<StateCache<FaceMap>, struct FaceMapCache>();
    return cache.get(b, [](const BlockoutRef& state) { return faceMap(*segmentsOf(state)); });
}

std::vector<ClosedSide> closedSides(const BlockoutRef& b) {
    return closedOf(b, *segmentsOf(b), *faceMapOf(b));
}

std::vector<ClosedSide> closedSides(const BlockoutRef& b, const Segments& segs) {
    return closedOf(b, segs, faceMap(segs));
}

std::vector<TexturedSide> texturedSides(const BlockoutRef& b) {
    return texturedOf(b, *segmentsOf(b), *faceMapOf(b));
}

std::vector<TexturedSide> texturedSides(const BlockoutRef& b, const Segments& segs) {
    return texturedOf(b, segs, faceMap(segs));
}

}  // namespace cubrik
