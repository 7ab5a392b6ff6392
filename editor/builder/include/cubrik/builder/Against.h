#pragma once
// Which solid a segment's side lies against: such a side is drawn with the solid, in its theme.
#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/SegmentBox.h"
#include "cubrik/builder/SolidParts.h"

namespace cubrik {

// The solid that side `side` of segment s lies against, among the solid parts of state b;
// null when none. Looks only at the parts near the side (the index is kept per state).
RoomRef against(const BlockoutRef& b, const SegmentBox& s, int side);

// The same among the given solid parts, looking at every one.
RoomRef against(const SolidParts& parts, const SegmentBox& s, int side);

}  // namespace cubrik
