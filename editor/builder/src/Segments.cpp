#include "cubrik/builder/Segments.h"

#include "cubrik/builder/Contacts.h"
#include "cubrik/builder/Cuts.h"
#include "cubrik/builder/Pieces.h"
#include "cubrik/builder/ShapeCuts.h"
#include "cubrik/builder/StateCache.h"
#include "cubrik/builder/Warp.h"

namespace cubrik {
namespace {

std::size_t segmentCount(const CutSets& cuts) {
    std::size_t n = 0;
    for (int p = 0; p < cuts.pieceCount(); ++p)
        n += (cuts.of(p, 0).size() - 1) * (cuts.of(p, 1).size() - 1) * (cuts.of(p, 2).size() - 1);
    return n;
}

// One plain segment for each cell of each piece's cut grid, x outermost, z innermost.
Segments cutUp(const Pieces& pieces, const CutSets& cuts) {
    Segments segs;
    segs.reserve(segmentCount(cuts));
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        const int i = static_cast<int>(p);
        const auto &xs = cuts.of(i, 0), &ys = cuts.of(i, 1), &zs = cuts.of(i, 2);
        for (std::size_t x = 0; x + 1 < xs.size(); ++x)
            for (std::size_t y = 0; y + 1 < ys.size(); ++y)
                for (std::size_t z = 0; z + 1 < zs.size(); ++z) {
                    // Set field by field: clang 14 can't emplace an aggregate from its fields.
                    SegmentBox& s = segs.emplace_back();
                    s.lo = {xs[x], ys[y], zs[z]};
                    s.hi = {xs[x + 1], ys[y + 1], zs[z + 1]};
                    s.room = pieces[p].room;
                }
    }
    return segs;
}

}  // namespace

Segments buildSegments(const BlockoutRef& b, const Pick& /*pick*/) {
    if (!b) return {};
    const SolidPartsRef parts = solidParts(b);
    Pieces pieces = piecesOf(*b, *parts);
    // Cages of turned solids are taken out of the pieces here and appended as pieces.
    const Contacts contacts = contactsOf(pieces);
    CutSets cuts(pieces);
    addOpeningCuts(contacts, cuts);
    addSolidFaceCuts(pieces, *parts, cuts);
    addSizeCuts(pieces, mostAlong(*b), cuts);
    addShapeCuts(*b, pieces, cuts);
    // Cuts of cages go here, before they are carried across openings.
    addCrossingCuts(contacts, cuts);
    // Cage pieces are filled around their solids here instead of being cut up.
    Segments segs = cutUp(pieces, cuts);
    // Here a cage whose fill came out unsound makes the build start again with its pick
    // raised.
    warp(*b, segs);
    return segs;
}

SegmentsRef segmentsOf(const BlockoutRef& b) {
    if (!b) return std::make_shared<const Segments>();
    thread_local StateCache<Segments> cache;
    return cache.get(b, [](const BlockoutRef& state) { return buildSegments(state); });
}

}  // namespace cubrik
