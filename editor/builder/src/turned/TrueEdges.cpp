/*
 * Moves segment corners onto exact places given by a fill while keeping cells sound. Corners
 * groups segment corners by position, so one move reaches every segment that shares the corner.
 * trueEdges puts known corners at their exact places, sinks inward any that would leave three
 * corners of a side in a line, relaxes the rest, and refuses if a cell ends unsound. straighten
 * moves corners part of the way toward their exact places and steps back those that spoil a cell.
 */
#include "cubrik/builder/turned/TrueEdges.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Numbers.h"
#include "cubrik/builder/turned/Margins.h"
#include "cubrik/builder/turned/SoundCell.h"

namespace cubrik {
namespace {

// Depth passes before the depths are taken as never settling.
constexpr int DEPTH_PASSES = 501;
// How near a line the middle of three corners has to be to be a culprit when straightening.
constexpr double STRAIGHT = 0.05;

V3 fixedPoint(V3 p) { return {fixed(p.x), fixed(p.y), fixed(p.z)}; }

struct Use {
    int seg, corner;
};

// Segment corners grouped by where they are.
struct Corner {
    V3 at;
    std::vector<Use> uses;
    std::optional<V3> exact;
    std::optional<V3> inward;
    double depth = 0;
};

class Corners {
public:
    // Segments without corners are skipped; corners whose keys match share one entry whose uses
    // list every segment corner there.
    explicit Corners(std::span<SegmentBox> segs) : segs_(segs), of_(segs.size()) {
        for (std::size_t s = 0; s < segs.size(); ++s) {
            if (!segs[s].pts) continue;
            for (int c = 0; c < 8; ++c) {
                const V3 p = (*segs[s].pts)[c];
                auto [it, added] = index_.try_emplace(pointKey(p), static_cast<int>(all.size()));
                if (added) all.push_back({p, {}, {}, {}, 0});
                all[it->second].uses.push_back({static_cast<int>(s), c});
                of_[s][c] = it->second;
            }
        }
    }

    int of(int seg, int corner) const { return of_[seg][corner]; }

    // Only the segments' corners change; at and the spans stay as they were, so callers refit the
    // spans afterwards.
    void move(int i, V3 p) {
        for (Use u : all[i].uses) (*segs_[u.seg].pts)[u.corner] = p;
    }

    std::vector<Corner> all;

private:
    std::span<SegmentBox> segs_;
    std::unordered_map<PointKey, int, PointKeyHash> index_;
    std::vector<std::array<int, 8>> of_;
};

void fitSpan(SegmentBox& s) {
    if (!s.pts) return;
    s.lo = s.hi = (*s.pts)[0];
    for (const V3& p : *s.pts)
        for (int k = 0; k < 3; ++k)
            s.lo[k] = std::min(s.lo[k], p[k]), s.hi[k] = std::max(s.hi[k], p[k]);
}

// The height of a triangle over its longest edge; 0 when the edge is.
double heightOver(V3 a, V3 b, V3 c) {
    // Twice the area divided by the longest edge: (0,0,0), (2,0,0), (1,0.01,0) give 0.02 / 2 =
    // 0.01.
    const double longest = std::max({length(b - a), length(c - a), length(c - b)});
    return longest > 0 ? length(cross(b - a, c - a)) / longest : 0;
}

// Of three points in a line, the place (0 to 2) of the one between the other two; -1 if none.
int middleOf(const std::array<V3, 3>& p) {
    for (int i = 0; i < 3; ++i) {
        const V3 a = p[(i + 1) % 3] - p[i], b = p[(i + 2) % 3] - p[i];
        // A non-positive dot puts the other two on opposite sides of p[i], so for nearly straight
        // points this is the one between; the first such is taken.
        if (dot(a, b) <= 0) return i;
    }
    return -1;
}

// Calls each(corners, places) for every run of three consecutive corners of the segment's
// sides, taken round: the corner numbers of the corners grouped, in side order.
template <class Each>
void forEachRun(const Corners& cs, int seg, Each each) {
    for (const auto& side : SIDE_CORNERS)
        for (int r = 0; r < 4; ++r) {
            const std::array<int, 3> run{cs.of(seg, side[r]), cs.of(seg, side[(r + 1) % 4]),
                                         cs.of(seg, side[(r + 2) % 4])};
            each(run);
        }
}

struct Line {
    int middle, first, second;
    double t;
};

bool allSound(std::span<const SegmentBox> segs) {
    return std::all_of(segs.begin(), segs.end(),
                       [](const SegmentBox& s) { return !s.pts || soundCell(*s.pts); });
}

}  // namespace

std::optional<double> trueEdges(std::span<SegmentBox> segs, const RadialFill& fill,
                                const Relaxer& relax) {
    Corners cs(segs);
    std::vector<int> known;
    for (std::size_t i = 0; i < cs.all.size(); ++i) {
        Corner& c = cs.all[i];
        c.exact = fill.exact ? fill.exact(c.at) : std::nullopt;
        if (!c.exact) continue;
        known.push_back(static_cast<int>(i));
        const V3 in = c.at - *c.exact;
        // inward is the unit step from the exact place back to where the corner was; a corner
        // already at its exact place gets none and cannot be sunk.
        if (length(in) > 1e-9) c.inward = in / length(in);
    }
    if (known.empty()) return 0.0;

    auto placeOf = [&](int i) { return cs.all[i].exact.value_or(cs.all[i].at); };
    std::vector<Line> lines;
    for (std::size_t s = 0; s < segs.size(); ++s) {
        if (!segs[s].pts) continue;
        bool holds = false;
        for (int c = 0; c < 8; ++c) holds = holds || cs.all[cs.of(int(s), c)].exact;
        if (!holds) continue;
        bool fails = false;
        forEachRun(cs, static_cast<int>(s), [&](const std::array<int, 3>& run) {
            const std::array<V3, 3> p{placeOf(run[0]), placeOf(run[1]), placeOf(run[2])};
            // Known corners are taken at their exact places. A run within LEAST of a line is
            // mended by sinking its middle, which must then be known and have an inward direction,
            // or the whole fill is refused.
            if (fails || heightOver(p[0], p[1], p[2]) >= LEAST) return;
            const int m = middleOf(p);
            if (m < 0 || !cs.all[run[m]].exact || !cs.all[run[m]].inward) {
                fails = true;
                return;
            }
            // The ends, in run order.
            std::array<int, 2> ends{};
            for (int i = 0, n = 0; i < 3; ++i)
                if (i != m) ends[n++] = run[i];
            const double span = length(placeOf(ends[1]) - placeOf(ends[0]));
            // t is how far along the ends' span the middle lies; ends that coincide give 0.5.
            const double t = span > 1e-9 ? length(p[m] - placeOf(ends[0])) / span : 0.5;
            lines.push_back({run[m], ends[0], ends[1], t});
        });
        if (fails) return std::nullopt;
    }

    auto depthOf = [&](int i) { return cs.all[i].exact ? cs.all[i].depth : 0.0; };
    bool settled = false;
    for (int pass = 0; pass < DEPTH_PASSES && !settled; ++pass) {
        settled = true;
        for (const Line& l : lines) {
            // Each middle must sit LEAST deeper than the depth interpolated between its ends,
            // unknown ends counting 0: ends at 0 and LEAST with t = 0.5 need 1.5 LEAST. Passes
            // repeat until nothing rises; a depth past SINK, or rising that lasts DEPTH_PASSES,
            // refuses the fill.
            const double need = depthOf(l.first) * (1 - l.t) + depthOf(l.second) * l.t + LEAST;
            if (cs.all[l.middle].depth >= need - 1e-9) continue;
            if (need > SINK) return std::nullopt;
            cs.all[l.middle].depth = need;
            settled = false;
        }
    }
    if (!settled) return std::nullopt;

    PointKeys held = fill.pinned;
    double deepest = 0;
    for (int i : known) {
        const Corner& c = cs.all[i];
        // Known corners go to their exact place pushed inward by their depth, rounded to the fixed
        // grid, and are pinned so relaxing leaves them there.
        const V3 p = fixedPoint(*c.exact + c.inward.value_or(V3{}) * c.depth);
        cs.move(i, p);
        held.insert(pointKey(p));
        deepest = std::max(deepest, c.depth);
    }
    for (SegmentBox& s : segs) fitSpan(s);
    if (relax) {
        // fill.keepAt gets the position the corner's key stands for along with the proposed place;
        // without it the proposal stands.
        relax(segs, held, [&fill](const PointKey& key, V3 p) {
            return fill.keepAt ? fill.keepAt(pointOf(key), p) : p;
        });
    }
    // Cells are tested again after relaxing, and any unsound one refuses the fill.
    if (!allSound(segs)) return std::nullopt;
    return deepest;
}

void straighten(std::span<SegmentBox> segs, const std::function<std::optional<V3>(V3)>& exact) {
    Corners cs(segs);
    struct Edge {
        int corner = 0;
        V3 was, exact;
        int step = 0;
        int next = -1;
        V3 nextWas;
    };
    std::vector<Edge> edges;
    std::vector<int> edgeOf(cs.all.size(), -1);
    for (std::size_t i = 0; i < cs.all.size(); ++i) {
        const Corner& c = cs.all[i];
        auto e = exact ? exact(c.at) : std::nullopt;
        if (!e) continue;
        Edge edge;
        edge.corner = static_cast<int>(i);
        edge.was = c.at;
        edge.exact = *e;
        // next is the corner across the wedge along the inner side's axis: in the first segment
        // using this corner that has an inner side, the corner matching it on the other two axes.
        for (Use u : c.uses) {
            const SegmentBox& s = segs[u.seg];
            if (!s.inner) continue;
            const int k = SIDE_AXIS[s.inner->side].axis;
            for (int q = 0; q < 8; ++q)
                if (q != u.corner && CORNER[q][(k + 1) % 3] == CORNER[u.corner][(k + 1) % 3] &&
                    CORNER[q][(k + 2) % 3] == CORNER[u.corner][(k + 2) % 3])
                    edge.next = cs.of(u.seg, q);
            break;
        }
        if (edge.next >= 0) edge.nextWas = cs.all[edge.next].at;
        edgeOf[i] = static_cast<int>(edges.size());
        edges.push_back(edge);
    }
    if (edges.empty()) {
        for (SegmentBox& s : segs) fitSpan(s);
        return;
    }

    // Both places come from was and nextWas, so placing again replaces the last move rather than
    // adding to it. Share 0 puts the corner at exact and share 1 leaves it; next moves half the
    // corner's shift, so with share 0 and exact 2 below was, next moves down 1.
    auto place = [&](Edge& e) {
        const double share = SHARES[e.step];
        cs.move(e.corner, fixedPoint(e.exact + (e.was - e.exact) * share));
        if (e.next >= 0)
            cs.move(e.next, fixedPoint(e.nextWas + (e.exact - e.was) * ((1 - share) / 2)));
    };
    std::set<int> touched;
    for (Edge& e : edges) {
        place(e);
        for (Use u : cs.all[e.corner].uses) touched.insert(u.seg);
        if (e.next >= 0)
            for (Use u : cs.all[e.next].uses) touched.insert(u.seg);
    }
    auto unsound = [&] {
        std::vector<int> out;
        for (int s : touched)
            if (!soundCell(*segs[s].pts)) out.push_back(s);
        return out;
    };
    const int last = static_cast<int>(SHARES.size()) - 1;
    for (int round = 0; round < 4 * static_cast<int>(SHARES.size()); ++round) {
        const std::vector<int> bad = unsound();
        if (bad.empty()) break;
        std::set<int> culprits;
        // Culprits are edge corners in the middle of runs within STRAIGHT of a line in a bad cell;
        // if there are none, every edge corner of that cell is blamed.
        for (int s : bad) {
            std::set<int> middles;
            const auto& pts = *segs[s].pts;
            for (const auto& side : SIDE_CORNERS)
                for (int r = 0; r < 4; ++r) {
                    const std::array<int, 3> at{side[r], side[(r + 1) % 4], side[(r + 2) % 4]};
                    const std::array<V3, 3> p{pts[at[0]], pts[at[1]], pts[at[2]]};
                    if (heightOver(p[0], p[1], p[2]) >= STRAIGHT) continue;
                    const int m = middleOf(p);
                    if (m >= 0 && edgeOf[cs.of(s, at[m])] >= 0)
                        middles.insert(edgeOf[cs.of(s, at[m])]);
                }
            if (middles.empty())
                for (int c = 0; c < 8; ++c)
                    if (edgeOf[cs.of(s, c)] >= 0) middles.insert(edgeOf[cs.of(s, c)]);
            culprits.insert(middles.begin(), middles.end());
        }
        for (int i : culprits) {
            // Each round moves a culprit one share further along SHARES, stopping at the last.
            if (edges[i].step >= last) continue;
            ++edges[i].step;
            place(edges[i]);
        }
    }
    // If the rounds run out with cells still unsound, every edge takes the last share.
    if (!unsound().empty())
        for (Edge& e : edges) {
            e.step = last;
            place(e);
        }
    for (SegmentBox& s : segs) fitSpan(s);
}

}  // namespace cubrik
