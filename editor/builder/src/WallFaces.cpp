/*
 * Finds where a room's box wall runs between neighbouring segments. `wallsOf` makes one `WallFace`
 * for each segment side shared with another segment, carrying its texture, corners and UV.
 * `statesOf` rates each of a room's six box faces as wall, joined or inside, going by the segments
 * that lie on them. Both read a `FaceMap` of which segments touch each side: the blockout's stored
 * one, or one built from the given segments.
 */
#include "cubrik/builder/WallFaces.h"

#include <algorithm>

#include "cubrik/builder/SideTexture.h"
#include "cubrik/builder/Span.h"
#include "cubrik/builder/Surface.h"
#include "cubrik/builder/WallBetween.h"
#include "cubrik/builder/Segments.h"

namespace cubrik {
namespace {

// The first other segment that has this side's face; -1 when none has.
int otherAt(const FaceMap& map, int seg, int side) {
    for (const SideRef& s : map.sidesAt(seg, side))
        if (s.segment != seg) return s.segment;
    return -1;
}

std::vector<WallFace> wallsOf(const Segments& segs, const FaceMap& map) {
    std::vector<WallFace> out;
    for (std::size_t i = 0; i < segs.size(); ++i) {
        const int seg = static_cast<int>(i);
        for (int side = 0; side < 6; ++side) {
            const int other = otherAt(map, seg, side);
            // This skips sides with no neighbour (-1). A pair such as segments 3 and 5 is handled
            // only from 3, the lower one, since from 5 the other is 3 < 5.
            if (other < seg) continue;
            const auto w = wallBetween(segs[i], segs[static_cast<std::size_t>(other)], side);
            if (!w) continue;
            const int tex = w->kind == SideKind::Grate ? grateOf(*w->room)
                                                       : textureFor(w->room->theme, side);
            out.push_back({w->room, w->kind, tex, sideCorners(segs[i], side), sideUV(segs[i], side),
                           {seg, side}});
        }
    }
    return out;
}

FaceStates statesOf(const Room& room, const Segments& segs, const FaceMap& map) {
    FaceStates states;
    states.fill(FaceState::Wall);
    const Span box = span(room);
    for (std::size_t i = 0; i < segs.size(); ++i) {
        if (segs[i].room.get() != &room) continue;
        const int seg = static_cast<int>(i);
        for (int side = 0; side < 6; ++side) {
            const auto [k, dir] = SIDE_AXIS[side];
            const double plane = dir > 0 ? segs[i].hi[k] : segs[i].lo[k];
            if (plane != (dir > 0 ? box.hi[k] : box.lo[k])) continue;  // a side inside the box
            const int other = otherAt(map, seg, side);
            if (other < 0 || !segs[static_cast<std::size_t>(other)].room) continue;
            const Span o = span(*segs[static_cast<std::size_t>(other)].room);
            // The face is Inside when its plane lies strictly within the neighbour room's box, and
            // Joined when it lies on that box's boundary. For example, plane 4 against a box from
            // 0 to 4 is Joined.
            const FaceState found =
                o.lo[k] < plane && plane < o.hi[k] ? FaceState::Inside : FaceState::Joined;
            FaceState& state = states[static_cast<std::size_t>(boxFace(k, dir))];
            // Over all the room's segments on a face, the face keeps the greatest state by
            // `FaceState`'s ordering.
            state = std::max(state, found);
        }
    }
    return states;
}

}  // namespace

std::vector<WallFace> wallFaces(const BlockoutRef& b) { return wallsOf(*segmentsOf(b), *faceMapOf(b)); }

std::vector<WallFace> wallFaces(const BlockoutRef& /*b*/, const Segments& segs) {
    return wallsOf(segs, faceMap(segs));
}

std::string_view idOf(FaceState s) {
    switch (s) {
        case FaceState::Wall: return "wall";
        case FaceState::Joined: return "joined";
        case FaceState::Inside: return "inside";
    }
    // This is reached only for a value outside the three named states.
    return "wall";
}

FaceStates faceStates(const BlockoutRef& b, const RoomRef& room) {
    FaceStates walls;
    walls.fill(FaceState::Wall);
    if (!room) return walls;
    return statesOf(*room, *segmentsOf(b), *faceMapOf(b));
}

FaceStates faceStates(const BlockoutRef& /*b*/, const RoomRef& room, const Segments& segs) {
    FaceStates walls;
    walls.fill(FaceState::Wall);
    if (!room) return walls;
    return statesOf(*room, segs, faceMap(segs));
}

}  // namespace cubrik
