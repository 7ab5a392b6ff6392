#include "Cages.h"

#include <algorithm>

#include "cubrik/builder/Cage.h"
#include "cubrik/builder/TightCages.h"
#include "cubrik/builder/turned/Clearances.h"
#include "cubrik/builder/turned/Margins.h"
#include "cubrik/builder/turned/RadialBest.h"
#include "cubrik/builder/turned/RingWedges.h"

namespace cubrik {
namespace {

// A solid's tight cages searched in full, in order; the rest get a search this short.
constexpr std::size_t FULLY_SEARCHED = 6;
constexpr int BRIEFLY_SEARCHED = 8;
// The relaxed fills one solid's searches may make over all its tight cages: a solid no cage
// suits is given up after the same work on any machine, a few seconds at most. The solids that
// are built in the end have needed up to about 400 (in levels where other solids' cages keep
// moving their cuts), most of them under 100.
constexpr int SOLID_FILL_BUDGET = 400;

// What is not clear space in a box: all of it when it meets a cage already taken, else what
// the pieces of ordinary (not walled) space leave of it.
std::vector<Span> blockedParts(const Span& box, const Pieces& pieces,
                               const std::vector<TakenCage>& taken) {
    for (const TakenCage& c : taken)
        if (overlaps(box, c.box)) return {box};
    std::vector<Span> left{box};
    for (const Piece& p : pieces) {
        if (left.empty()) break;
        if (walled(*p.room) || !overlaps(p.box, box)) continue;
        subtractFrom(left, p.box);
    }
    return left;
}

bool holds(const Span& s, V3 p) {
    for (int k = 0; k < 3; ++k)
        if (p[k] < s.lo[k] || p[k] > s.hi[k]) return false;
    return true;
}

RoomRef roomAtMiddle(const Pieces& pieces, const Span& cage) {
    const V3 mid{(cage.lo.x + cage.hi.x) / 2, (cage.lo.y + cage.hi.y) / 2,
                 (cage.lo.z + cage.hi.z) / 2};
    for (const Piece& p : pieces)
        if (holds(p.box, mid)) return p.room;
    return nullptr;
}

void cutOut(Pieces& pieces, const Span& cage) {
    Pieces out;
    out.reserve(pieces.size() + 8);
    for (Piece& p : pieces) {
        if (!overlaps(p.box, cage)) {
            out.push_back(std::move(p));
            continue;
        }
        for (const Span& s : subtract(p.box, cage)) out.push_back({s, p.room});
    }
    pieces = std::move(out);
}

std::optional<TakenCage> cageFor(const RoomRef& solid, const Pieces& pieces,
                            const std::vector<TakenCage>& taken, const std::vector<Span>& otherReach,
                            const SolidSearches& so) {
    const BlockedParts blocked = [&](const Span& box) { return blockedParts(box, pieces, taken); };
    const auto free = [&](const Span& box) { return blocked(box).empty(); };
    for (int margin : clearances(*solid)) {
        const Span box = cageOf(*solid, margin);
        if (free(box)) return TakenCage{box, solid, nullptr, std::nullopt, {}};
    }
    // No room all round (a wall close by): as much as there is each way, without growing
    // over another turned solid's own space.
    const FreeTest freeOfOthers = [&](const Span& box) {
        for (const Span& r : otherReach)
            if (overlaps(box, r)) return false;
        return free(box);
    };
    const std::vector<TightCage> tight = tightCages(*solid, freeOfOthers, blocked);
    const auto at = so.pick.find(solid.get());
    const std::size_t n = at == so.pick.end() ? 0 : static_cast<std::size_t>(at->second);
    if (n >= tight.size()) return std::nullopt;
    // The first cages get a full search; the later ones, less likely, a short one each.
    const int tries = n < FULLY_SEARCHED ? MOST_FILL_TRIES : BRIEFLY_SEARCHED;
    const auto had = so.spent.find(solid.get());
    const int left = SOLID_FILL_BUDGET - (had == so.spent.end() ? 0 : had->second);
    if (left <= 0) return std::nullopt;
    FillLimits limits{tries, left, std::nullopt};
    const auto suited = so.suited.find(solid.get());
    if (suited != so.suited.end() && suited->second.box == tight[n].cage &&
        suited->second.per == tight[n].per)
        limits.hint = suited->second.made;
    return TakenCage{tight[n].cage, solid, nullptr, tight[n].per, limits};
}

AxisCuts cutsOf(const CutSets& cuts, int piece) {
    AxisCuts out;
    for (int k = 0; k < 3; ++k) {
        const auto at = cuts.of(piece, k);
        out[k].assign(at.begin(), at.end());
    }
    return out;
}

// Where other segments meet the cage: each contact of the cage piece, in contact order.
std::vector<Opening> openingsOf(int piece, const Contacts& contacts, const Pieces& pieces) {
    std::vector<Opening> out;
    const Span& cage = pieces[static_cast<std::size_t>(piece)].box;
    for (const Contact& c : contacts) {
        if (c.i != piece && c.j != piece) continue;
        const int k = c.face.k;
        const Span& other = pieces[static_cast<std::size_t>(c.i == piece ? c.j : c.i)].box;
        Opening o;
        o.axis = k;
        o.at = other.hi[k] == cage.lo[k] ? cage.lo[k] : cage.hi[k];
        o.lo = c.face.lo;
        o.hi = c.face.hi;
        o.lo[k] = o.at;
        o.hi[k] = o.at;
        out.push_back(o);
    }
    return out;
}

}  // namespace

std::vector<TakenCage> takeCages(const Blockout& b, Pieces& pieces, const SolidSearches& so) {
    std::vector<RoomRef> solids;
    for (const RoomRef& r : b.rooms)
        if (turned(*r) && real(*r)) solids.push_back(r);
    const auto rank = [&](const RoomRef& r) {
        const auto at = std::find(so.first.begin(), so.first.end(), r.get());
        return at - so.first.begin();
    };
    std::stable_sort(solids.begin(), solids.end(),
                     [&](const RoomRef& a, const RoomRef& c) { return rank(a) < rank(c); });
    std::vector<TakenCage> taken;
    for (const RoomRef& solid : solids) {
        std::vector<Span> otherReach;
        for (const RoomRef& other : solids)
            if (other != solid) otherReach.push_back(reachOf(*other));
        std::optional<TakenCage> cage = cageFor(solid, pieces, taken, otherReach, so);
        if (!cage) continue;
        cage->room = roomAtMiddle(pieces, cage->box);
        if (!cage->room) continue;
        cutOut(pieces, cage->box);
        taken.push_back(std::move(*cage));
    }
    return taken;
}

void addCageCuts(const std::vector<TakenCage>& cages, std::size_t firstCage, CutSets& cuts) {
    for (std::size_t i = 0; i < cages.size() && !cuts.over(); ++i) {
        const TakenCage& c = cages[i];
        const int piece = static_cast<int>(firstCage + i);
        AxisCuts own;
        if (c.per) {
            AxisCuts snaps = cutsOf(cuts, piece);
            const Span solid = span(*c.solid);
            for (int k = 0; k < 3; ++k) {
                snaps[k].push_back(solid.lo[k]);
                snaps[k].push_back(solid.hi[k]);
            }
            own = evenCuts(c.box, *c.per, snaps);
        } else {
            own = cageCuts(c.box, *c.solid);
        }
        for (int k = 0; k < 3; ++k)
            for (double x : own[k]) cuts.add(piece, k, x);
    }
}

Filled fillCages(const std::vector<TakenCage>& cages, std::size_t firstCage,
                 const Contacts& contacts, const Pieces& pieces, const CutSets& cuts,
                 Segments& segs) {
    Filled out;
    for (std::size_t i = 0; i < cages.size(); ++i) {
        const TakenCage& c = cages[i];
        const int piece = static_cast<int>(firstCage + i);
        const AxisCuts at = cutsOf(cuts, piece);
        if (c.per) {
            int made = 0;
            const auto best =
                radialBest(c.box, c.room, at, c.solid, openingsOf(piece, contacts, pieces),
                           relaxFill, c.limits, &made);
            if (!best || !best->sound) {
                // The build is retried with this solid's next cage: the cages after it would
                // be filled again then, around other cuts.
                out.unsound = c.solid.get();
                out.unsoundTries = made;
                return out;
            }
            out.suited[c.solid.get()] = {c.box, *c.per, best->made};
            segs.insert(segs.end(), best->segs.begin(), best->segs.end());
        } else if (auto rings = wedges(c.box, c.room, at, c.solid, true, 2 * RINGS)) {
            segs.insert(segs.end(), rings->begin(), rings->end());
        }
    }
    return out;
}

}  // namespace cubrik
