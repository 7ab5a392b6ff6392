#pragma once
// Putting a radial fill's edge corners back onto the box's edges: all the way where the
// segments stay sound, just far enough in where pieces step along an edge.
#include <functional>
#include <optional>
#include <span>

#include "cubrik/builder/PointKey.h"
#include "cubrik/builder/SegmentBox.h"
#include "cubrik/builder/V3.h"
#include "cubrik/builder/turned/RadialWedges.h"

namespace cubrik {

// Where a corner (by the key of where it was) may go, for a proposed place.
using CornerRule = std::function<V3(const PointKey&, V3)>;
// Relaxes segments towards convexity, moving only corners not pinned, through the rule.
using Relaxer = std::function<void(std::span<SegmentBox>, const PointKeys&, const CornerRule&)>;

// Moves every corner that the fill's exact knows onto its edge, or, where three corners of a
// side would lie in a line along it, just LEAST further in than its neighbours on the line;
// then relaxes with those corners held and the fill's keepAt. Gives how far in the deepest
// went, or nothing when a corner would need more than SINK, the depths don't settle, or the
// segments don't all come out sound (the corners are then left where this put them).
std::optional<double> trueEdges(std::span<SegmentBox> segs, const RadialFill& fill,
                                const Relaxer& relax);

// Moves edge corners as far out onto their edges as the segments stay sound (each one's next
// corner out goes along, half as far), stepping back by SHARES where a segment isn't; back
// where they were when that doesn't make every segment sound. Spans end around the corners.
void straighten(std::span<SegmentBox> segs, const std::function<std::optional<V3>(V3)>& exact);

}  // namespace cubrik
