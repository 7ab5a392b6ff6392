#include "cubrik/builder/Against.h"
#include "cubrik/PerThread.h"

#include <vector>

#include "cubrik/builder/Corners.h"
#include "cubrik/builder/SpanTree.h"
#include "cubrik/builder/StateCache.h"

namespace cubrik {
namespace {

// Where a side lies: its axis and way, the plane of the span's end it is on, and its middle.
struct SidePlace {
    int k, dir;
    double plane;
    V3 middle;
};

SidePlace placeOf(const SegmentBox& s, int side) {
    const auto [k, dir] = SIDE_AXIS[side];
    SidePlace at{k, dir, dir > 0 ? s.hi[k] : s.lo[k], (s.lo + s.hi) * 0.5};
    at.middle[k] = at.plane;
    return at;
}

// Whether the part's face towards the segment is on the side's plane and holds the side's
// middle strictly inside.
bool holds(const Span& part, const SidePlace& at) {
    if ((at.dir > 0 ? part.lo[at.k] : part.hi[at.k]) != at.plane) return false;
    for (int m = 0; m < 3; ++m)
        if (m != at.k && !(part.lo[m] < at.middle[m] && at.middle[m] < part.hi[m])) return false;
    return true;
}

// A state's solid parts in a grid, so that a side looks only at the parts around it.
struct SolidIndex {
    SolidPartsRef parts;
    SpanTree grid;
};

SolidIndex indexOf(const BlockoutRef& b) {
    SolidPartsRef parts = solidParts(b);
    std::vector<Span> boxes;
    boxes.reserve(parts->size());
    for (const SolidPart& p : *parts) boxes.push_back(p.box);
    return {std::move(parts), SpanTree(std::move(boxes))};
}

// The index of state b. Sides are asked about one after another for one state, so the last
// state's index is kept at hand rather than looked up among every live state's each time. The
// weak pointer keeps the state's control block, so a new state can't be taken for a dead one.
std::shared_ptr<const SolidIndex> indexFor(const BlockoutRef& b) {
    auto& lastState = perThread<std::weak_ptr<const Blockout>, struct LastState>();
    auto& lastIndex = perThread<std::shared_ptr<const SolidIndex>, struct LastIndex>();
    if (lastIndex && !lastState.owner_before(b) && !b.owner_before(lastState)) return lastIndex;
    auto& cache = perThread<StateCache<SolidIndex>, struct SolidIndexCache>();
    lastIndex = cache.get(b, indexOf);
    lastState = b;
    return lastIndex;
}

}  // namespace

RoomRef against(const SolidParts& parts, const SegmentBox& s, int side) {
    if (s.inner && s.inner->side == side) return s.inner->solid;
    const SidePlace at = placeOf(s, side);
    for (auto p = parts.rbegin(); p != parts.rend(); ++p)
        if (holds(p->box, at)) return p->room;
    return nullptr;
}

RoomRef against(const BlockoutRef& b, const SegmentBox& s, int side) {
    if (s.inner && s.inner->side == side) return s.inner->solid;
    if (!b) return nullptr;
    const auto index = indexFor(b);
    const SidePlace at = placeOf(s, side);
    // The parts whose closed box holds the side's middle, searched from the last.
    auto& near = perThread<std::vector<int>, struct NearParts>();
    index->grid.near({at.middle, at.middle}, near);
    for (auto n = near.rbegin(); n != near.rend(); ++n)
        if (holds(index->grid.box(*n), at)) return (*index->parts)[static_cast<std::size_t>(*n)].room;
    return nullptr;
}

}  // namespace cubrik
