#include <vector>

#include "cubrik/builder/Segments.h"
#include "cubrik/builder/SpanGrid.h"
#include "cubrik/builder/StateCache.h"

namespace cubrik {
namespace {

// Spaces cut solids: the rooms that are real and not solid, by their place in drawing order.
struct Spaces {
    std::vector<int> at;
    SpanGrid grid;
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
    return {std::move(at), SpanGrid(std::move(boxes))};
}

SolidParts buildSolidParts(const Blockout& b) {
    SolidParts parts;
    Spaces spaces = spacesOf(b);
    std::vector<int> near;
    std::vector<Span> left;
    for (std::size_t s = 0; s < b.rooms.size(); ++s) {
        const RoomRef& solid = b.rooms[s];
        if (!solid->solid || !real(*solid) || turned(*solid)) continue;
        left.assign(1, span(*solid));
        // Only the spaces near the solid can cut it; the others would leave it as it is.
        spaces.grid.near(left[0], near);
        for (int n : near) {
            if (spaces.at[static_cast<std::size_t>(n)] > static_cast<int>(s))
                subtractFrom(left, spaces.grid.box(n));
        }
        for (const Span& box : left) parts.push_back({box, solid, static_cast<int>(s)});
    }
    return parts;
}

}  // namespace

SolidPartsRef solidParts(const BlockoutRef& b) {
    if (!b) return std::make_shared<const SolidParts>();
    thread_local StateCache<SolidParts> cache;
    return cache.get(b, [](const BlockoutRef& state) { return buildSolidParts(*state); });
}

}  // namespace cubrik
