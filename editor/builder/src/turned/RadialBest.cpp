#include "cubrik/builder/turned/RadialBest.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Frame.h"
#include "cubrik/builder/Relax.h"
#include "cubrik/builder/WallStart.h"
#include "cubrik/builder/turned/Margins.h"
#include "cubrik/builder/turned/RadialWedges.h"
#include "cubrik/builder/turned/SoundCell.h"
#include "cubrik/builder/turned/TextureAround.h"
#include "cubrik/builder/turned/Untwist.h"

namespace cubrik {
namespace {

// Fills are relaxed a little further than the default, and for longer: a fill's corners are
// many and tightly held.
constexpr double FILL_GOAL = 0.03;
constexpr int FILL_BUDGET = 4000;
// Most fills tried end unsound, and nearly all the relaxing goes to them: one whose worst
// segment has not got better in this many rounds stops. Over the placement table and random
// small levels, this cut short no fill that would have ended convex.
constexpr int FILL_PATIENCE = 200;
// A solid's corner is kept when a segment corner lies this near it.
constexpr double KEPT = 0.05;
// A side lies on one face of the box when its corners are all this near the face's plane.
constexpr double ON_ONE_FACE = 0.6;
// A fill this straight, sound, twist- and fold-free and keeping every corner ends the search.
constexpr double STRAIGHT_ENOUGH = 0.1;
// More unsound segments than this after two rings: a third won't help.
constexpr int CLOSE = 3;

// Fills tried in a cage with corners let go their own way: few, since a solid that no cage
// suits tries them in every one, and the first choices are the ones that suit. A cage searched
// only briefly tries a quarter of its fills so.
constexpr int OWN_WAY_TRIES = 4;

constexpr std::array<std::array<int, 2>, 4> PAIRS = {{{1, 2}, {2, 1}, {2, 2}, {1, 1}}};
// With corners let go their own way, single pieces suit most often.
constexpr std::array<std::array<int, 2>, 4> OWN_WAY_PAIRS = {{{1, 1}, {1, 2}, {2, 1}, {2, 2}}};
// A shape by its walls that no fill suits is tried again standing on a footing taken this
// share of its reach into the cage (WallStart's lift), the least first.
constexpr std::array<double, 2> FOOTINGS = {0.15, 0.3};

// The exact bits of everything a fill depends on.
using Key = std::vector<std::uint64_t>;

void add(Key& k, double v) { k.push_back(std::bit_cast<std::uint64_t>(v + 0.0)); }
void add(Key& k, V3 p) { add(k, p.x), add(k, p.y), add(k, p.z); }

Key keyOf(const Span& cage, const AxisCuts& cuts, const Room& r,
          const std::vector<Opening>& openings, const FillLimits& limits) {
    Key k;
    k.push_back(static_cast<std::uint64_t>(limits.mostTries));
    k.push_back(static_cast<std::uint64_t>(limits.budget));
    k.push_back(limits.hint ? 1 : 0);
    if (const auto& h = limits.hint) {
        const FillChoice& c = h->choice;
        for (int v : {c.rings, c.pair[0], c.pair[1], int(c.whole), int(c.flat), int(c.outlined),
                      int(c.throughMiddle), int(c.alongFootprint), int(c.ownWay), h->twisted,
                      h->folds, h->lost})
            k.push_back(static_cast<std::uint64_t>(v));
        add(k, c.lift);
    }
    for (int v : {r.x, r.y, r.z, r.w, r.h, r.d, static_cast<int>(r.shape), r.axis})
        k.push_back(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
    k.push_back(r.rot ? 1 : 0);
    if (r.rot)
        for (double a : *r.rot) add(k, a);
    k.push_back(r.sideCount ? 1 : 0);
    if (r.sideCount) add(k, *r.sideCount);
    add(k, cage.lo), add(k, cage.hi);
    for (const auto& axis : cuts) {
        k.push_back(axis.size());
        for (double c : axis) add(k, c);
    }
    k.push_back(openings.size());
    for (const Opening& o : openings) {
        k.push_back(static_cast<std::uint64_t>(o.axis));
        add(k, o.at), add(k, o.lo), add(k, o.hi);
    }
    return k;
}

struct Entry {
    // A fill and whether it is sound, or nullptr for a cage that had none.
    std::shared_ptr<const RadialBest> best;
    int tries = 0;
};

struct Cache {
    std::mutex lock;
    std::map<Key, Entry> entries;
};

Cache& cache() {
    static Cache c;
    return c;
}

int unsound(const Segments& segs) {
    int bad = 0;
    for (const SegmentBox& s : segs) bad += !s.pts || !soundCell(*s.pts);
    return bad;
}

// Sound segments the game's editor would still take as twisted.
int twisted(const Segments& segs) {
    int count = 0;
    for (const SegmentBox& s : segs) count += s.pts && soundCell(*s.pts) && !windsRound(*s.pts);
    return count;
}

struct Measures {
    double bad = std::numeric_limits<double>::infinity();
    double twisted = bad, folds = bad, lost = bad, dent = bad;
    bool betterThan(const Measures& o) const {
        if (bad != o.bad) return bad < o.bad;
        if (twisted != o.twisted) return twisted < o.twisted;
        if (folds != o.folds) return folds < o.folds;
        if (lost != o.lost) return lost < o.lost;
        return dent < o.dent;
    }
};

class Search {
public:
    Search(const Span& cage, const RoomRef& room, const AxisCuts& cuts, const RoomRef& solid,
           const std::vector<Opening>& openings, const Relaxer& relax, const FillLimits& limits)
        : cage_(cage),
          room_(room),
          cuts_(cuts),
          solid_(solid),
          openings_(openings),
          relax_(relax),
          mostTries_(limits.mostTries),
          budget_(limits.budget),
          hint_(limits.hint),
          frame_(frameOf(*solid)) {
        const WallStart plain = wallStart(cage, *solid);
        const bool walls = !plain.walls.empty();
        throughWall_ = !shaped(*solid) && walls;
        // A shape near a wall it doesn't reach may still stand on a footing out to it.
        footings_ = shaped(*solid) && !wallStart(cage, *solid, FOOTINGS[0]).walls.empty();
        if (shaped(*solid))
            for (const Wall& w : plain.walls) touching_ = touching_ || w.touches;
        footprint_ = !shaped(*solid) && wallStart(cage, *solid, 0, false, true).ends.has_value();
    }

    int triesMade() const { return triesMade_; }
    FillHint made() const {
        return {bestChoice_, int(best_.twisted), int(best_.folds), int(best_.lost)};
    }

    std::optional<Segments> run() {
        if (hint_) {
            const FillChoice& c = hint_->choice;
            lift_ = c.lift;
            throughMiddle_ = c.throughMiddle;
            alongFootprint_ = c.alongFootprint;
            ownWay_ = c.ownWay;
            tries_ = 0;
            if (auto a = attempt(c.flat, c.whole, c.pair, c.rings, c.outlined)) finish(*a);
            lift_ = 0;
            throughMiddle_ = false;
            alongFootprint_ = false;
            ownWay_ = false;
            if (best_.bad == 0 && best_.twisted <= hint_->twisted &&
                best_.folds <= hint_->folds && best_.lost <= hint_->lost)
                return bestSegs_;
        }
        searchOnce();
        if (footings_)
            for (double lift : FOOTINGS) {
                if (settled()) break;
                lift_ = lift;
                searchOnce();
            }
        // A shape on a wall, or on its least footing, that no fill suits is tried again with its
        // start found through its middle: the start just off a flat end can lie outside it
        // further in. These suit least often, so they come last.
        lift_ = 0;
        if (touching_ && !settled()) searchThroughMiddle();
        lift_ = FOOTINGS[0];
        if (footings_ && !settled()) searchThroughMiddle();
        lift_ = 0;
        // A long box on a wall that no fill from its footprint's middle suits: from its long
        // middle line. Tried last, so that every fill that suited before still comes first.
        if (footprint_ && !settled()) {
            alongFootprint_ = true;
            searchOnce();
            alongFootprint_ = false;
        }
        // Where some choice gave no fill because a cage corner saw both sides of the box, that
        // corner is let go its own way: tried last, as it suits less often.
        if (sawBothSides_ && !settled()) {
            ownWay_ = true;
            searchOnce(std::min(OWN_WAY_TRIES, mostTries_ / 4));
            ownWay_ = false;
        }
        return bestSegs_;
    }

private:
    // At most `most` fills (and the search's own limit).
    void searchOnce(int most = std::numeric_limits<int>::max()) {
        tries_ = std::max(0, mostTries_ - most);
        for (bool flat : {true, false}) {
            // Only a box's corners on a wall are placed by faces: a shape's fills are the same.
            if (!flat && (settled() || shaped(*solid_))) break;
            bool stop = false;
            for (bool whole : {true, false}) {
                if (!whole && !throughWall_) break;
                if (!whole && settled()) {
                    stop = true;
                    break;
                }
                for (const auto& pair : ownWay_ ? OWN_WAY_PAIRS : PAIRS) {
                    if (tries_ >= mostTries_ || triesMade_ >= budget_) return;
                    tryPair(flat, whole, pair);
                    if (done()) break;
                }
            }
            if (stop) break;
        }
    }

    void searchThroughMiddle() {
        throughMiddle_ = true;
        searchOnce();
        throughMiddle_ = false;
    }

    // The best so far is sound and fold-free: no try with whole or flat false is made.
    bool settled() const { return best_.bad == 0 && best_.twisted == 0 && best_.folds == 0; }
    // And straight, keeping every corner: nothing better is looked for.
    bool done() const { return settled() && best_.lost == 0 && best_.dent <= STRAIGHT_ENOUGH; }

    bool open(V3 p) const {
        for (const Opening& o : openings_) {
            if (p[o.axis] != o.at) continue;
            bool inside = true;
            for (int k = 0; k < 3; ++k)
                if (k != o.axis && (p[k] < o.lo[k] || p[k] > o.hi[k])) inside = false;
            if (inside) return true;
        }
        return false;
    }

    struct Attempt {
        RadialFill fill;
        int bad = 0;
        FillChoice choice;
    };

    std::optional<Attempt> attempt(bool flat, bool whole, std::array<int, 2> pair, int rings,
                                   bool outlined) {
        RadialOptions opt;
        opt.rings = rings;
        opt.open = [this](V3 p) { return open(p); };
        opt.pair = pair;
        opt.whole = whole;
        opt.flat = flat;
        opt.outlined = outlined;
        opt.lift = lift_;
        opt.throughMiddle = throughMiddle_;
        opt.alongFootprint = alongFootprint_;
        opt.ownWay = ownWay_;
        if (tries_ >= mostTries_ || triesMade_ >= budget_) return std::nullopt;
        bool bothSides = false;
        auto fill = radialWedges(cage_, room_, cuts_, solid_, opt, &bothSides);
        if (!fill) {
            sawBothSides_ = sawBothSides_ || bothSides;
            return std::nullopt;
        }
        ++tries_;
        ++triesMade_;
        if (relax_) {
            const auto& keep = fill->keep;
            relax_(fill->segs, fill->pinned,
                   [&keep](const PointKey& k, V3 p) { return keep(k, p); });
        }
        const int bad = unsound(fill->segs);
        return Attempt{std::move(*fill), bad,
                       FillChoice{rings, pair, whole, flat, outlined, lift_, throughMiddle_,
                                  alongFootprint_, ownWay_}};
    }

    void tryPair(bool flat, bool whole, std::array<int, 2> pair) {
        for (int rings : {2, 3}) {
            auto first = attempt(flat, whole, pair, rings, true);
            if (!first) return;
            const int firstBad = first->bad;
            if (throughWall_ && first->bad > 0) {
                auto second = attempt(flat, whole, pair, rings, false);
                if (second && second->bad < first->bad) first = std::move(second);
            }
            finish(*first);
            if (firstBad > CLOSE || firstBad == 0) return;
        }
    }

    void finish(Attempt& a) {
        Segments& segs = a.fill.segs;
        double dent = SINK;
        if (a.bad == 0) {
            const Segments saved = segs;
            if (auto depth = trueEdges(segs, a.fill, relax_)) {
                dent = *depth;
            } else {
                segs = saved;
                straighten(segs, a.fill.exact);
            }
            // The game's editor would call a side whose corners turn the wrong way by a hair
            // twisted: such corners are nudged round where their segments allow.
            if (twisted(segs) > 0) untwist(segs, a.fill.pinned, cage_);
        }
        textureAround(segs, *solid_);
        Measures m{double(a.bad), double(twisted(segs)), double(folds(segs)), double(lost(segs)),
                   dent};
        if (m.betterThan(best_)) {
            best_ = m;
            bestSegs_ = segs;
            bestChoice_ = a.choice;
        }
    }

    int lost(const Segments& segs) const {
        if (!throughWall_) return 0;
        int count = 0;
        for (V3 corner : frame_.corners()) {
            bool inCage = true;
            for (int k = 0; k < 3; ++k)
                inCage =
                    inCage && corner[k] >= cage_.lo[k] - 1e-6 && corner[k] <= cage_.hi[k] + 1e-6;
            if (!inCage) continue;
            bool kept = false;
            for (const SegmentBox& s : segs)
                for (V3 p : *s.pts) kept = kept || length(p - corner) <= KEPT;
            count += !kept;
        }
        return count;
    }

    int folds(const Segments& segs) const {
        if (shaped(*solid_)) return 0;
        int count = 0;
        for (const SegmentBox& s : segs) {
            if (!s.inner) continue;
            std::array<V3, 4> u;
            for (int i = 0; i < 4; ++i)
                u[i] = frame_.local((*s.pts)[SIDE_CORNERS[s.inner->side][i]]);
            bool onOne = false;
            for (int k = 0; k < 3 && !onOne; ++k) {
                const double h = length(frame_.axes[k]);
                for (double plane : {-h, h}) {
                    bool all = true;
                    for (const V3& p : u) all = all && std::fabs(p[k] - plane) <= ON_ONE_FACE;
                    onOne = onOne || all;
                }
            }
            count += !onOne;
        }
        return count;
    }

    Span cage_;
    RoomRef room_;
    const AxisCuts& cuts_;
    RoomRef solid_;
    const std::vector<Opening>& openings_;
    const Relaxer& relax_;
    int mostTries_;
    int budget_;
    std::optional<FillHint> hint_;
    Frame frame_;
    bool throughWall_ = false;
    bool footings_ = false;
    bool touching_ = false;
    bool throughMiddle_ = false;
    bool footprint_ = false;
    bool alongFootprint_ = false;
    bool ownWay_ = false;
    bool sawBothSides_ = false;  // some choice gave no fill for a corner seeing both sides
    double lift_ = 0;
    int tries_ = 0;
    int triesMade_ = 0;
    Measures best_;
    std::optional<Segments> bestSegs_;
    FillChoice bestChoice_;
};

// Copies of a cached fill for this request's room and solid.
RadialBest handOut(const RadialBest& cached, const RoomRef& room, const RoomRef& solid) {
    RadialBest out = cached;
    for (SegmentBox& s : out.segs) {
        s.room = room;
        s.around = solid;
        if (s.inner) s.inner->solid = solid;
    }
    return out;
}

}  // namespace

std::optional<RadialBest> radialBest(const Span& cage, const RoomRef& room, const AxisCuts& cuts,
                                     const RoomRef& solid, const std::vector<Opening>& openings,
                                     const Relaxer& relax, const FillLimits& limits,
                                     int* triesMade) {
    if (triesMade) *triesMade = 0;
    if (!solid || !real(*solid)) return std::nullopt;
    const Key key = keyOf(cage, cuts, *solid, openings, limits);
    Cache& c = cache();
    {
        std::lock_guard hold(c.lock);
        auto found = c.entries.find(key);
        if (found != c.entries.end()) {
            if (triesMade) *triesMade = found->second.tries;
            if (!found->second.best) return std::nullopt;
            return handOut(*found->second.best, room, solid);
        }
    }
    Search search(cage, room, cuts, solid, openings, relax, limits);
    auto best = search.run();
    if (triesMade) *triesMade = search.triesMade();
    std::shared_ptr<const RadialBest> stored;
    if (best) {
        // An unsound fill is never built: only that it is unsound is kept.
        const bool sound = unsound(*best) == 0;
        stored = std::make_shared<const RadialBest>(
            RadialBest{sound ? std::move(*best) : Segments{}, sound, search.made()});
    }
    {
        std::lock_guard hold(c.lock);
        if (c.entries.size() >= RADIAL_FILLS_KEPT) c.entries.clear();
        c.entries[key] = Entry{stored, search.triesMade()};
    }
    if (!stored) return std::nullopt;
    return handOut(*stored, room, solid);
}

void relaxFill(std::span<SegmentBox> segs, const PointKeys& pinned, const CornerRule& keep) {
    relax(segs, pinned, FILL_GOAL, FILL_BUDGET, keep, FILL_PATIENCE);
}

std::size_t radialFillsCached() {
    std::lock_guard hold(cache().lock);
    return cache().entries.size();
}

void forgetRadialFills() {
    std::lock_guard hold(cache().lock);
    cache().entries.clear();
}

}  // namespace cubrik
