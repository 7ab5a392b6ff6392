#pragma once
// From boxes to Descent segments: each box becomes as few segments as it can, cut only where a
// join, a solid's edge or the largest segment size asks, with every cut carried across openings.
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

// The solid parts, by solid in drawing order, then in subtraction order. Cached by state.
SolidPartsRef solidParts(const BlockoutRef& b);

// The segments of a state, uncached.
Segments buildSegments(const BlockoutRef& b, const Pick& pick = {});

// The segments of a state, worked out once per state and cached by its identity; the cache
// lets go of a state's entry once the state is gone.
SegmentsRef segmentsOf(const BlockoutRef& b);

}  // namespace cubrik
