#pragma once
// From boxes to Descent segments: each box becomes as few segments as it can, cut only where a
// join, a solid's edge or the largest segment size asks, with every cut carried across openings.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/SegmentBox.h"
#include "cubrik/builder/Span.h"

namespace cubrik {

// What is left of a solid (not turned) after the rooms drawn after it are taken out.
struct SolidPart {
    Span box;
    RoomRef room;  // the solid it is from
    int at = 0;    // the solid's place in the drawing order
};
using SolidParts = std::vector<SolidPart>;
using SolidPartsRef = std::shared_ptr<const SolidParts>;

// For each turned solid that needed a tight cage, which of its tight cages to use (0: the first).
using Pick = std::unordered_map<const Room*, int>;

// Every solid part touches a piece of space on a face, whose cuts then make at least one
// segment for every six parts: past this many parts a state can't be built, and they are
// not all worked out.
inline constexpr std::size_t MOST_SOLID_PARTS = 8 * static_cast<std::size_t>(FILE_SEGMENTS);

// The solid parts, by solid in drawing order, then in subtraction order (at most a few past
// MOST_SOLID_PARTS). Cached by state.
SolidPartsRef solidParts(const BlockoutRef& b);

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
