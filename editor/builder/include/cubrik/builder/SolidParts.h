#pragma once
// The solid parts a build cuts its pieces of space around, and the choice of tight cages: the
// types the build's steps share, apart from the build itself (Segments.h).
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

}  // namespace cubrik
