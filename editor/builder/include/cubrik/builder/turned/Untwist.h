#pragma once
// Sound segments around a turned solid whose sides' corners turn the wrong way by a hair, as
// the game's editor tests them: three corners of a side nearly in a line, the middle one a
// little the wrong side of the line between the others.
#include "cubrik/builder/SegmentBox.h"
#include "cubrik/builder/Span.h"
#include "cubrik/builder/turned/RadialWedges.h"

namespace cubrik {

// Moves the middle corner of each such turn a little (at most a tenth of a unit) so that it
// turns the right way, wherever that keeps every segment using it sound and twists no other.
// Pinned corners stay; a corner on a face of the cage stays on it, and one on the solid stays
// on the solid's faces it lies on. Gives how many segments are still twisted.
int untwist(Segments& segs, const PointKeys& pinned, const Span& cage);

}  // namespace cubrik
