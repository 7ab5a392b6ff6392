#include "cubrik/builder/Segments.h"
#include "cubrik/PerThread.h"

#include <algorithm>

#include "cubrik/builder/Cage.h"
#include "cubrik/builder/Contacts.h"
#include "cubrik/builder/Cuts.h"
#include "cubrik/builder/Pieces.h"
#include "cubrik/builder/ShapeCuts.h"
#include "cubrik/builder/StateCache.h"
#include "cubrik/builder/Warp.h"
#include "turned/Cages.h"

namespace cubrik {
namespace {

// One plain segment for each cell of each piece's cut grid, x outermost, z innermost.
// Cage pieces (from plainCount on) are filled around their solids instead.
Segments cutUp(const Pieces& pieces, std::size_t plainCount, const CutSets& cuts) {
    Segments segs;
    segs.reserve(cuts.segmentCount());
    for (std::size_t p = 0; p < plainCount; ++p) {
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

// A build with its solids' searches as far as they went: the turned solids that got no cage
// after trying some, and how many got one.
struct Searched {
    SegmentBuild build;
    std::vector<const Room*> gaveUp;
    std::size_t caged = 0;
};

// A build stopped past what a level file holds.
Searched over(std::size_t passed) { return {{{}, passed}, {}, 0}; }

Searched search(const Blockout& b, const SolidParts& parts, SolidSearches so) {
    constexpr auto MOST = static_cast<std::size_t>(FILE_SEGMENTS);
    for (;;) {
        Pieces pieces = piecesOf(b, parts, MOST);
        if (pieces.size() > MOST) return over(pieces.size());
        // Cages of turned solids: cut out of the pieces as they are taken, then appended.
        const std::vector<TakenCage> cages = takeCages(b, pieces, so);
        const std::size_t firstCage = pieces.size();
        std::vector<Span> cageBoxes;
        for (const TakenCage& c : cages) {
            pieces.push_back({c.box, c.room});
            cageBoxes.push_back(c.box);
        }
        if (pieces.size() > MOST) return over(pieces.size());
        const Contacts contacts = contactsOf(pieces);
        CutSets cuts(pieces);
        addOpeningCuts(contacts, cuts);
        addSolidFaceCuts(pieces, parts, cuts);
        addSizeCuts(pieces, mostAlong(b), cuts, cageBoxes);
        if (cages.empty()) {
            addShapeCuts(b, pieces, cuts);
        } else {
            // Shapes cut the pieces they meet, never a cage.
            const Pieces plain(pieces.begin(),
                               pieces.begin() + static_cast<std::ptrdiff_t>(firstCage));
            addShapeCuts(b, plain, cuts);
        }
        addCageCuts(cages, firstCage, cuts);
        addCrossingCuts(contacts, cuts);
        if (cuts.over()) return over(cuts.segmentCount());
        Segments segs = cutUp(pieces, firstCage, cuts);
        const Filled filled = fillCages(cages, firstCage, contacts, pieces, cuts, segs);
        if (segs.size() > MOST) return over(segs.size());
        if (filled.unsound) {
            // Each retry raises the pick of the first unsound solid only: its new cage changes
            // its neighbours' cuts, and with them fills that may come out sound. A solid past
            // its last tight cage, or its fill budget, gets none: the retries end.
            // The others' fills that suited are tried first next time: the new cage moves the
            // cuts around them, and the same choices mostly still suit.
            ++so.pick[filled.unsound];
            so.spent[filled.unsound] += filled.unsoundTries;
            for (const auto& [solid, suited] : filled.suited) so.suited[solid] = suited;
            continue;
        }
        warp(b, segs);
        Searched out{{std::move(segs), 0}, {}, cages.size()};
        for (const RoomRef& r : b.rooms) {
            const auto at = so.pick.find(r.get());
            if (at != so.pick.end() && at->second > 0 &&
                std::none_of(cages.begin(), cages.end(),
                             [&](const TakenCage& c) { return c.solid == r; }))
                out.gaveUp.push_back(r.get());
        }
        return out;
    }
}

// Searches again with a solid given up taken first: the others' cages, taken before it, may
// have left it no room. Only for a solid this near another: one further off rarely gains, and
// every search again costs a rebuild after an edit elsewhere.
constexpr int MOST_RESEARCHES = 3;
constexpr double NEAR_OTHERS = 20;

bool nearAnother(const Room* solid, const std::vector<const Room*>& solids) {
    Span around = reachOf(*solid);
    for (int k = 0; k < 3; ++k) around.lo[k] -= NEAR_OTHERS, around.hi[k] += NEAR_OTHERS;
    return std::any_of(solids.begin(), solids.end(), [&](const Room* other) {
        return other != solid && overlaps(around, reachOf(*other));
    });
}

}  // namespace

SegmentBuild buildBounded(const BlockoutRef& b, const Pick& start) {
    if (!b) return {};
    const SolidPartsRef parts = solidParts(b);
    if (parts->size() > MOST_SOLID_PARTS) return {{}, parts->size() / 6};
    SolidSearches so;
    so.pick = start;
    Searched best = search(*b, *parts, so);
    std::vector<const Room*> turnedSolids;
    for (const RoomRef& r : b->rooms)
        if (turned(*r) && real(*r)) turnedSolids.push_back(r.get());
    for (int n = 0; n < MOST_RESEARCHES && best.build.passed == 0; ++n) {
        // The first one given up that isn't already taken before the others.
        const Room* next = nullptr;
        for (const Room* r : best.gaveUp) {
            const bool already = std::find(so.first.begin(), so.first.end(), r) != so.first.end();
            const bool leads = so.first.empty() && !turnedSolids.empty() && turnedSolids.front() == r;
            if (!already && !leads && nearAnother(r, turnedSolids)) {
                next = r;
                break;
            }
        }
        if (!next) break;
        so.first.push_back(next);
        Searched again = search(*b, *parts, so);
        if (again.build.passed == 0 && again.caged > best.caged) best = std::move(again);
    }
    return std::move(best.build);
}

Segments buildSegments(const BlockoutRef& b, const Pick& pick) {
    return buildBounded(b, pick).segs;
}

namespace {

std::shared_ptr<const SegmentBuild> cachedBuild(const BlockoutRef& b) {
    auto& cache = perThread<StateCache<SegmentBuild>, struct SegmentBuildCache>();
    return cache.get(b, [](const BlockoutRef& state) { return buildBounded(state); });
}

}  // namespace

SegmentsRef segmentsOf(const BlockoutRef& b) {
    if (!b) return std::make_shared<const Segments>();
    auto built = cachedBuild(b);
    return SegmentsRef(built, &built->segs);
}

std::size_t segmentsPassed(const BlockoutRef& b) { return b ? cachedBuild(b)->passed : 0; }

}  // namespace cubrik
