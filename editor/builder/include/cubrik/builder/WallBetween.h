#pragma once
// The grate or illusion that goes on the face between two segments: each face a walled box has
// inside another box gets its wall; where it only touches another box end to end, it stays open.
#include <optional>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/SegmentBox.h"

namespace cubrik {

// A wall on a face, and the walled box it comes from.
struct BoxWall {
    SideKind kind = SideKind::Grate;
    RoomRef room;
};

// The box's face across `axis` (0 x, 1 y, 2 z) at its high end when dir is +1, else its low end.
FaceId boxFace(int axis, int dir);

// Whether a room leaves this face open though it lies inside another box.
bool leftOpen(const Room& r, FaceId face);

// The wall on the face between segments a and b, where b lies against side `side` of a; nothing
// when they are of the same box or neither box walls that face.
std::optional<BoxWall> wallBetween(const SegmentBox& a, const SegmentBox& b, int side);

}  // namespace cubrik
