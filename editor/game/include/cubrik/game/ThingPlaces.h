#pragma once
// Which segment holds a point: where a thing goes in the level, and whether it is in the level
// at all.
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/SegmentBox.h"

namespace cubrik {

// The first segment that holds p (its faces included); -1 when none does: p lies in a solid or
// outside every box.
int segmentHolding(const Segments& segs, V3 p);

// Each thing's segment, in the order of the block-out's things; -1 for one outside every
// segment and for a kind the level doesn't hold.
std::vector<int> thingSegments(const Blockout& b, const Segments& segs);

}  // namespace cubrik
