/*
 * Breaks each unturned real solid room into the boxes left after cutting away every real non-solid
 * room drawn after it, and caches the result per blockout and per thread. spacesOf collects those
 * cutters with their room indices and puts them in a span tree. buildSolidParts stops taking new
 * solids once more than MOST_SOLID_PARTS parts exist.
 */
#include <algorithm>
#include <vector>

#include "cubrik/builder/SolidParts.h"
#include "cubrik/PerThread.h"
#include "cubrik/builder/SpanTree.h"
#include "cubrik/builder/StateCache.h"

namespace cubrik {
namespace {

// The rooms that cut solids (real, not solid), with their places in drawing order.
struct Spaces {
    std::vector<int> at;
    SpanTree tree;
};

Spaces spacesOf(const Blockout& b) {
    std::vector<int> at;
    std::vector<Span> boxes;
    for (std::size_t i = 0; i < b.rooms.size(); ++i) {
        const Room& r = *b.rooms[i];
        if (real(r) && !r.solid) {
            at.push_back(static_cast<int>(i));
            boxes.push_back(span(r));
        }
    }
    return {std::move(at), SpanTree(std::move(boxes))};
}

SolidParts buildSolidParts(const Blockout& b) {
    SolidParts parts;
    const Spaces spaces = spacesOf(b);
    std::vector<Span> left;
    for (std::size_t s = 0; s < b.rooms.size() && parts.size() <= MOST_SOLID_PARTS; ++s) {
        const RoomRef& solid = b.rooms[s];
        if (!solid->solid || !real(*solid) || turned(*solid)) continue;
        // Spaces are listed in drawing order: those drawn after the solid are a tail.
        const auto drawnAfter = std::upper_bound(spaces.at.begin(), spaces.at.end(), int(s));
        left.assign(1, span(*solid));
        subtractAll(left, spaces.tree, static_cast<int>(drawnAfter - spaces.at.begin()) - 1,
                    MOST_SOLID_PARTS - parts.size());
        for (const Span& box : left) parts.push_back({box, solid, static_cast<int>(s)});
    }
    return parts;
}

}  // namespace

SolidPartsRef solidParts(const BlockoutRef& b) {
    if (!b) return std::make_shared<const SolidParts>();
    auto& cache = perThread<StateCache<SolidParts>, struct SolidPartsCache>();
    return cache.get(b, [](const BlockoutRef& state) { return buildSolidParts(*state); });
}

}  // namespace cubrik
