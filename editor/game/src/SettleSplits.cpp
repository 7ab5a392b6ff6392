#include "cubrik/game/SettleSplits.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "GameViewParts.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/game/GameView.h"
#include "cubrik/game/Renumber.h"

namespace cubrik {
namespace {

constexpr int ROUNDS = 4;

using game_view::Shape;

std::array<int, 4> sideVerts(const Segment& s, int side) {
    std::array<int, 4> v;
    for (int p = 0; p < 4; ++p) v[p] = s.verts[SIDE_CORNERS[side][p]];
    return v;
}

int placeOf(const std::array<int, 4>& verts, int v) {
    for (int p = 0; p < 4; ++p)
        if (verts[p] == v) return p;
    return -1;
}

// The vertex a split's diagonal runs through: the one at place 0 for "02", 1 for "13".
int throughOf(const std::array<int, 4>& verts, Split s) {
    return verts[s == Split::Diagonal13 ? 1 : 0];
}

// The split along the diagonal through vertex v of a side.
Split splitThrough(const std::array<int, 4>& verts, int v) {
    return placeOf(verts, v) % 2 == 0 ? Split::Diagonal02 : Split::Diagonal13;
}

// The wanted diagonals, one for each side between segments, keyed by its sorted vertices so
// that a later entry for a side replaces the earlier one.
class WantedList {
public:
    void put(const std::array<int, 4>& verts, Split s) {
        std::array<int, 4> key = verts;
        std::sort(key.begin(), key.end());
        const WantedDiagonal w{verts, throughOf(verts, s)};
        auto [it, added] = index_.try_emplace(key, list_.size());
        if (added) list_.push_back(w);
        else list_[it->second] = w;
    }
    const std::vector<WantedDiagonal>& list() const { return list_; }

private:
    struct KeyHash {
        std::size_t operator()(const std::array<int, 4>& k) const noexcept {
            std::size_t h = 0;
            for (int v : k) h = (h ^ static_cast<std::size_t>(v)) * 0x100000001B3ull;
            return h;
        }
    };
    std::unordered_map<std::array<int, 4>, std::size_t, KeyHash> index_;
    std::vector<WantedDiagonal> list_;
};

// A side between segments that a segment may flip, and the same side in the child.
struct Option {
    int side = 0;
    int child = 0;
    int childSide = -1;  // -1: the child has no side with these vertices
};

class Settler {
public:
    explicit Settler(const Level& level)
        : level_(level), splits_(splitsOf(level)), shapes_(level.segments.size()) {
        for (std::size_t s = 0; s < shapes_.size(); ++s)
            shapes_[s] = game_view::shapeOf(level, static_cast<int>(s));
    }

    bool bendsIn(int s) const { return game_view::bendsIn(shapes_[s], splits_[s]); }

    std::vector<int> bentSegments() const {
        std::vector<int> out;
        for (int s = 0; s < segmentCount(); ++s)
            if (bendsIn(s)) out.push_back(s);
        return out;
    }

    // Every split side between segments, as the level stands.
    void wantAsTheyAre(WantedList& wanted) const {
        for (int s = 0; s < segmentCount(); ++s)
            for (int k = 0; k < 6; ++k)
                if (level_.segments[s].sides[k].child >= 0 && splits_[s][k] != Split::Quad)
                    wanted.put(sideVerts(level_.segments[s], k), splits_[s][k]);
    }

    void improve(int s, WantedList& wanted);

private:
    int segmentCount() const { return static_cast<int>(level_.segments.size()); }
    std::vector<Option> optionsOf(int s) const;
    double depthOf(int s, const SideSplits& splits) const {
        return game_view::inwardDepth(shapes_[s], splits);
    }

    const Level& level_;
    std::vector<SideSplits> splits_;
    std::vector<Shape> shapes_;
};

std::vector<Option> Settler::optionsOf(int s) const {
    const Segment& seg = level_.segments[s];
    std::vector<Option> out;
    for (int k = 0; k < 6; ++k) {
        const int child = seg.sides[k].child;
        if (child < 0 || child >= segmentCount() || splits_[s][k] == Split::Quad) continue;
        Option o{k, child, -1};
        const std::array<int, 4> verts = sideVerts(seg, k);
        for (int j = 0; j < 6 && o.childSide < 0; ++j) {
            const std::array<int, 4> theirs = sideVerts(level_.segments[child], j);
            if (std::all_of(theirs.begin(), theirs.end(),
                            [&](int v) { return placeOf(verts, v) >= 0; }))
                o.childSide = j;
        }
        out.push_back(o);
    }
    return out;
}

// Tries every combination of flips of the segment's split sides between segments, each side
// flipped in the child too, and keeps the one that leaves the least bending in the segments it
// touches. It is taken when that is less than the bending in the segment and all its options'
// children as they stand.
void Settler::improve(int s, WantedList& wanted) {
    const std::vector<Option> options = optionsOf(s);
    if (options.empty()) return;
    const Segment& seg = level_.segments[s];

    double before = depthOf(s, splits_[s]);
    for (const Option& o : options) before += depthOf(o.child, splits_[o.child]);

    // The splits under one combination, for the segment and its children only, and the segments
    // it touches: the segment and each flipped side's child, a child twice when touched twice.
    struct Trial {
        std::vector<int> touched;
        std::vector<int> segment;
        std::vector<SideSplits> splits;
        SideSplits& of(int t, const std::vector<SideSplits>& all) {
            for (std::size_t i = 0; i < segment.size(); ++i)
                if (segment[i] == t) return splits[i];
            segment.push_back(t);
            splits.push_back(all[t]);
            return splits.back();
        }
        SideSplits at(int t, const std::vector<SideSplits>& all) const {
            for (std::size_t i = 0; i < segment.size(); ++i)
                if (segment[i] == t) return splits[i];
            return all[t];
        }
    };
    auto trial = [&](unsigned combination) {
        Trial t;
        t.touched = {s};
        t.of(s, splits_);
        for (std::size_t i = 0; i < options.size(); ++i) {
            if (!(combination >> i & 1u)) continue;
            const Option& o = options[i];
            SideSplits& mine = t.of(s, splits_);
            mine[o.side] = flipped(mine[o.side]);
            if (o.childSide < 0) continue;
            const int through = throughOf(sideVerts(seg, o.side), mine[o.side]);
            t.of(o.child, splits_)[o.childSide] =
                splitThrough(sideVerts(level_.segments[o.child], o.childSide), through);
            t.touched.push_back(o.child);
        }
        return t;
    };

    const unsigned combinations = 1u << options.size();
    unsigned best = 0;
    double bestScore = 0;
    for (unsigned c = 1; c < combinations; ++c) {
        const Trial t = trial(c);
        double sc = 0;
        for (int u : t.touched) sc += depthOf(u, t.at(u, splits_));
        if (best == 0 || sc < bestScore) {
            best = c;
            bestScore = sc;
        }
        if (sc == 0) break;
    }
    if (!(bestScore < before)) return;

    const Trial t = trial(best);
    for (const Option& o : options) {
        splits_[s][o.side] = t.at(s, splits_)[o.side];
        if (o.childSide >= 0)
            splits_[o.child][o.childSide] = t.at(o.child, splits_)[o.childSide];
        wanted.put(sideVerts(seg, o.side), splits_[s][o.side]);
    }
}

}  // namespace

Settled settleSplits(const Level& input) {
    Level level = input;
    for (int round = 0; round < ROUNDS; ++round) {
        Settler settler(level);
        const std::vector<int> bent = settler.bentSegments();
        if (bent.empty()) return {std::move(level), 0};
        WantedList wanted;
        settler.wantAsTheyAre(wanted);
        for (int s : bent)
            if (settler.bendsIn(s)) settler.improve(s, wanted);
        level = renumber(level, wanted.list());
    }
    const int bent = static_cast<int>(Settler(level).bentSegments().size());
    return {std::move(level), bent};
}

}  // namespace cubrik
