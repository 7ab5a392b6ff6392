#include "cubrik/builder/WallStart.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "cubrik/builder/Frame.h"
#include "cubrik/builder/SolidMeasure.h"

namespace cubrik {
namespace {

// How far the solid must reach past a cage face to run through it.
constexpr double BEYOND = 1e-6;
// Points each way on the wall searched for a shaped solid's deepest point.
constexpr int DEEPEST_GRID = 25;
// The search for a start line's ends: steps each way and passes, each pass narrowing the range.
constexpr int LINE_STEPS = 16;
constexpr int LINE_PASSES = 3;
// A footprint's long middle line shorter than this is no better than its middle.
constexpr double MIN_FOOTPRINT_LINE = 1;

// With `near`, a face the solid comes within that distance of is a wall too, which it touches.
std::vector<Wall> wallsOf(const Span& cage, const Span& reach, double near) {
    std::vector<Wall> walls;
    const double within = std::max(BEYOND, near);
    for (int k = 0; k < 3; ++k) {
        if (reach.lo[k] < cage.lo[k] + within)
            walls.push_back({k, -1, cage.lo[k], reach.lo[k] >= cage.lo[k] - BEYOND});
        if (reach.hi[k] > cage.hi[k] - within)
            walls.push_back({k, 1, cage.hi[k], reach.hi[k] <= cage.hi[k] + BEYOND});
    }
    return walls;
}

// Where the edge from a to b crosses the wall's plane, exactly on it; nothing when both ends
// lie on one side or the edge runs along the plane.
std::optional<V3> crossing(V3 a, V3 b, const Wall& w) {
    double da = a[w.axis] - w.at, db = b[w.axis] - w.at;
    if (da == db || (da > 0 && db > 0) || (da < 0 && db < 0)) return std::nullopt;
    V3 p = a + (b - a) * (da / (da - db));
    p[w.axis] = w.at;
    return p;
}

// The long middle line of a box's face on the wall: its middle moved each way along the face's
// longer axis by the difference of the face's half sizes. Nothing when no face of the box lies
// flat on the wall, or the face is about as long as it is wide.
std::optional<std::array<V3, 2>> footprintLine(const Frame& f, const Wall& w, V3 middle) {
    std::array<V3, 2> across;
    int n = 0;
    // At most two of the three axes can lie square to the wall's normal.
    for (const V3& a : f.axes)
        if (n < 2 && std::fabs(a[w.axis]) <= 1e-9 * length(a))
            across[static_cast<std::size_t>(n++)] = a;
    if (n != 2) return std::nullopt;
    const double a = length(across[0]), b = length(across[1]);
    const V3 along = a > b ? across[0] * ((a - b) / a) : across[1] * ((b - a) / b);
    if (length(along) < MIN_FOOTPRINT_LINE) return std::nullopt;
    return std::array<V3, 2>{middle - along, middle + along};
}

// Calls f with each of the box's twelve edges, lower corner first.
template <class F>
void forEachEdge(const std::array<V3, 8>& corners, F f) {
    for (int n = 0; n < 8; ++n)
        for (int bit = 0; bit < 3; ++bit)
            if (!(n >> bit & 1)) f(corners[n], corners[n | 1 << bit]);
}

// Through one wall: the middle of where the wall cuts the box, well inside the solid even when
// only a corner pokes through; for a shape, the deepest point of that rectangle on the wall.
V3 singleWallStart(const Room& r, const std::array<V3, 8>& corners, const WallStart& s, V3 o,
                   bool throughMiddle) {
    const Wall& w = s.walls[0];
    V3 sum, lo, hi;
    int count = 0;
    forEachEdge(corners, [&](V3 a, V3 b) {
        auto p = crossing(a, b, w);
        if (!p) return;
        sum = sum + *p;
        if (count++ == 0) lo = hi = *p;
        for (int k = 0; k < 3; ++k)
            lo[k] = std::min(lo[k], (*p)[k]), hi[k] = std::max(hi[k], (*p)[k]);
    });
    if (count == 0 && s.lift[0] == 0) return o;
    if (count > 0) o = sum / count;
    o[w.axis] = w.at;
    if (!shaped(r)) return o;
    ShapeDepth depth = shapeDepth(r);
    int a = w.axis == 0 ? 1 : 0, b = w.axis == 2 ? 1 : 2;
    if (s.lift[0] > 0) {
        // The cross-section taken further in is wider than where the edges cross the wall.
        const Span reach = reachOfShape(r);
        lo[a] = reach.lo[a], hi[a] = reach.hi[a];
        lo[b] = reach.lo[b], hi[b] = reach.hi[b];
    }
    const V3 middle = boxFrameOf(r).c;
    double least = 0;
    V3 best = o;
    for (int i = 0; i < DEEPEST_GRID; ++i)
        for (int j = 0; j < DEEPEST_GRID; ++j) {
            V3 p = o;
            p[a] = lo[a] + (hi[a] - lo[a]) * i / (DEEPEST_GRID - 1);
            p[b] = lo[b] + (hi[b] - lo[b]) * j / (DEEPEST_GRID - 1);
            // Judged through the middle, as the fill judges a start off the wall: at the wall
            // itself every point of a flat end is about as deep, and the one found there can
            // lie outside the solid further in.
            V3 q = s.lifted(p, {0});
            if (throughMiddle && s.lift[0] > 0) q[w.axis] = middle[w.axis];
            double d = depth(q);
            if ((i == 0 && j == 0) || d < least) least = d, best = p;
        }
    return best;
}

// The point on the wall deepest in the solid, moving only along the free axes (those with no
// walls), searched on a grid that narrows round the best so far.
// a and b are the free axes, -1 for none.
V3 deepestOnWall(const ShapeDepth& shapeDepth, const WallStart& s, int wall, V3 start, int a,
                 int b, const Span& cage) {
    const auto depth = [&](V3 p) { return shapeDepth(s.lifted(p, {wall})); };
    V3 best = start;
    double least = depth(best);
    V3 lo = cage.lo, hi = cage.hi;
    for (int pass = 0; pass < LINE_PASSES; ++pass) {
        V3 step = (hi - lo) / LINE_STEPS;
        V3 from = best;
        for (int i = 0; i <= (a < 0 ? 0 : LINE_STEPS); ++i)
            for (int j = 0; j <= (b < 0 ? 0 : LINE_STEPS); ++j) {
                V3 p = from;
                if (a >= 0) p[a] = lo[a] + step[a] * i;
                if (b >= 0) p[b] = lo[b] + step[b] * j;
                double d = depth(p);
                if (d < least) least = d, best = p;
            }
        for (int k : {a, b}) {
            if (k < 0) continue;
            lo[k] = std::max(cage.lo[k], best[k] - step[k]);
            hi[k] = std::min(cage.hi[k], best[k] + step[k]);
        }
    }
    return best;
}

}  // namespace

V3 WallStart::lifted(V3 p, const std::vector<int>& on) const {
    for (int i : on) {
        const Wall& w = walls[static_cast<std::size_t>(i)];
        p[w.axis] = w.at - w.dir * lift[static_cast<std::size_t>(i)];
    }
    return p;
}

V3 WallStart::startAt(V3 p) const {
    if (!ends) return o;
    const V3& a = (*ends)[0];
    const V3& b = (*ends)[1];
    if (lineAxis < 0) {
        const V3 ab = b - a;
        return a + ab * std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0);
    }
    double t = (p[lineAxis] - a[lineAxis]) / (b[lineAxis] - a[lineAxis]);
    V3 q = a + (b - a) * t;
    q[lineAxis] = p[lineAxis];
    return q;
}

WallStart wallStart(const Span& cage, const Room& r, double lift, bool throughMiddle,
                    bool alongFootprint) {
    WallStart s;
    const Span reach = reachOfShape(r);
    // A shape on a footing reaches out to walls it comes near.
    const bool footing = lift > 0 && shaped(r);
    s.walls = wallsOf(cage, reach, footing ? NEAR_WALL : 0);
    for (std::size_t i = 0; i < s.walls.size(); ++i) {
        const Wall& w = s.walls[i];
        const double across = (reach.hi[w.axis] - reach.lo[w.axis]) / 2;
        // How far the solid stands off the wall, when it does.
        const double gap = std::max(0.0, w.dir < 0 ? reach.lo[w.axis] - w.at : w.at - reach.hi[w.axis]);
        s.lift[i] = footing ? gap + across * lift : w.touches && shaped(r) ? across * TOUCH_LIFT : 0;
    }
    std::array<int, 3> perAxis{};
    for (const Wall& w : s.walls) ++perAxis[w.axis];
    int both = static_cast<int>(std::count(perAxis.begin(), perAxis.end(), 2));
    if (both == 1)
        s.lineAxis =
            static_cast<int>(std::find(perAxis.begin(), perAxis.end(), 2) - perAxis.begin());
    s.stuck = both > 1;

    Frame f = boxFrameOf(r);
    const std::array<V3, 8> corners = f.corners();
    s.o = f.c;
    for (const Wall& w : s.walls)
        if (w.axis != s.lineAxis) s.o[w.axis] = w.at;
    if (s.walls.size() == 1) s.o = singleWallStart(r, corners, s, s.o, throughMiddle);
    if (alongFootprint && s.walls.size() == 1 && !shaped(r))
        s.ends = footprintLine(f, s.walls[0], s.o);

    if (s.lineAxis >= 0) {
        std::array<int, 2> free{-1, -1};
        for (int k = 0, n = 0; k < 3; ++k)
            if (perAxis[k] == 0) free[n++] = k;
        ShapeDepth depth = shapeDepth(r);
        std::array<V3, 2> ends;
        for (int e = 0; e < 2; ++e) {
            V3 start = s.o;
            start[s.lineAxis] = e == 0 ? cage.lo[s.lineAxis] : cage.hi[s.lineAxis];
            int wall = 0;
            for (std::size_t i = 0; i < s.walls.size(); ++i)
                if (s.walls[i].axis == s.lineAxis && s.walls[i].dir == (e == 0 ? -1 : 1))
                    wall = static_cast<int>(i);
            ends[e] = deepestOnWall(depth, s, wall, start, free[0], free[1], cage);
        }
        s.ends = ends;
    }

    for (const Wall& w : s.walls)
        forEachEdge(corners, [&](V3 a, V3 b) {
            auto p = crossing(a, b, w);
            if (!p) return;
            for (const Wall& other : s.walls)
                if (!(other == w) && ((*p)[other.axis] - other.at) * other.dir >= 0) return;
            s.outline.push_back(*p);
        });
    return s;
}

}  // namespace cubrik
