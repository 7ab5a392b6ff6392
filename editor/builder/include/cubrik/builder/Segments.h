#pragma once
// From boxes to Descent segments: each box becomes as few segments as it can, cut only where a
// join, a solid's edge or the largest segment size asks, with every cut carried across openings.
#include <cstddef>
#include <memory>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/SegmentBox.h"
#include "cubrik/builder/SolidParts.h"
#include "cubrik/builder/Span.h"

namespace cubrik {

// What a build gives. A build stops as soon as the segments it has counted pass what a level
// file can hold (FILE_SEGMENTS), before it makes them: a few boxes can ask for millions. It
// then gives no segments, and the count it had reached.
struct SegmentBuild {
    Segments segs;
    std::size_t passed = 0;  // above FILE_SEGMENTS when the build stopped; else 0
};

// The segments of a state, uncached.
SegmentBuild buildBounded(const BlockoutRef& b, const Pick& pick = {});
Segments buildSegments(const BlockoutRef& b, const Pick& pick = {});

// The segments of a state, worked out once per state and cached by its identity; the cache
// lets go of a state's entry once the state is gone. None when the build stopped.
SegmentsRef segmentsOf(const BlockoutRef& b);

// Of the same cached build: the count at which it stopped past FILE_SEGMENTS, or 0 when
// segmentsOf gives all of the state's segments.
std::size_t segmentsPassed(const BlockoutRef& b);

}  // namespace cubrik
