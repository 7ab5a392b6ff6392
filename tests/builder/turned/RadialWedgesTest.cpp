#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "../Printers.h"
#include "../RoomMaker.h"
#include "cubrik/builder/Cage.h"
#include "cubrik/builder/CageCuts.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Frame.h"
#include "cubrik/builder/SolidMeasure.h"
#include "cubrik/builder/WallStart.h"
#include "cubrik/builder/turned/Margins.h"
#include "cubrik/builder/turned/RadialWedges.h"

namespace cubrik {
namespace {

static_assert(sinkAlong(0.5) == SINK && sinkAlong(0) == 0 && sinkAlong(1) == 0,
              "edge corners go in most at the middle, not at all at the ends");

RoomRef solidAt(int x, int y, int z, std::array<double, 3> rot, Shape shape = Shape::Box) {
    Room r = test::solidAt(shape, 20, 20, 20, rot);
    r.x = x, r.y = y, r.z = z;
    return std::make_shared<const Room>(std::move(r));
}

// 20 x 20 x 20 turned 45 degrees about y, with room all round.
const Span MARGIN_CAGE{{20, 5, 20}, {80, 55, 80}};
RoomRef diamond() { return solidAt(40, 20, 40, {0, 45, 0}); }

// The same through the floor: its tight cage from y 0.
const Span FLOOR_CAGE{{14, 0, 14}, {86, 36, 86}};
RoomRef throughFloor() { return solidAt(40, -5, 40, {0, 45, 0}); }

std::array<V3, 8> boxCorners(const Room& r) { return frameOf(r).corners(); }

// With one ring, each cage corner's inner point: the corner of a ring-0 segment across from it
// along the segment's axis.
std::map<std::array<double, 3>, V3> innerOf(const RadialFill& fill) {
    std::map<std::array<double, 3>, V3> out;
    for (const SegmentBox& s : fill.segs) {
        const int k = SIDE_AXIS[s.inner->side].axis;
        for (int c : SIDE_CORNERS[s.inner->side]) {
            int across = c;
            for (int q = 0; q < 8; ++q)
                if (q != c && CORNER[q][(k + 1) % 3] == CORNER[c][(k + 1) % 3] &&
                    CORNER[q][(k + 2) % 3] == CORNER[c][(k + 2) % 3])
                    across = q;
            V3 cage = (*s.pts)[across];
            out[{cage.x, cage.y, cage.z}] = (*s.pts)[c];
        }
    }
    return out;
}

bool onCage(const Span& cage, V3 p) {
    for (int k = 0; k < 3; ++k)
        if (p[k] == cage.lo[k] || p[k] == cage.hi[k]) return true;
    return false;
}

// How far in from the box's nearest face a point lies (negative outside).
double inFromSurface(const Room& r, V3 p) {
    Frame f = frameOf(r);
    V3 u = f.local(p);
    double least = 1e9;
    for (int k = 0; k < 3; ++k) least = std::min(least, length(f.axes[k]) - std::abs(u[k]));
    return least;
}

TEST(RadialWedges, MarginCageInRings) {
    RoomRef solid = diamond();
    const AxisCuts cuts = evenCuts(MARGIN_CAGE, 2, {});
    for (int rings : {1, 2, 3}) {
        SCOPED_TRACE(rings);
        RadialOptions opt;
        opt.rings = rings;
        auto fill = radialWedges(MARGIN_CAGE, solid, cuts, solid, opt);
        ASSERT_TRUE(fill);
        ASSERT_EQ(fill->segs.size(), 24u * rings);
        for (std::size_t i = 0; i < fill->segs.size(); ++i) {
            const SegmentBox& s = fill->segs[i];
            EXPECT_TRUE(convex(*s.pts, 0.01)) << i;
            EXPECT_EQ(s.around, solid);
            ASSERT_EQ(bool(s.inner), i % rings == 0);
            if (!s.inner) continue;
            ASSERT_TRUE(s.inner->look);
            for (int c : SIDE_CORNERS[s.inner->side]) {
                // On the box, or taken in from its edge by no more than SINK.
                double in = inFromSurface(*solid, (*s.pts)[c]);
                EXPECT_GE(in, -1e-4);
                EXPECT_LE(in, SINK + 1e-4);
            }
        }
        // Every box corner is reached once, from the cage's own corner nearest it, and pinned.
        for (V3 b : boxCorners(*solid)) {
            int reached = 0;
            for (const SegmentBox& s : fill->segs)
                for (V3 p : *s.pts) reached += length(p - b) < 1e-4;
            EXPECT_GT(reached, 0);
        }
        for (const SegmentBox& s : fill->segs)
            for (V3 p : *s.pts)
                if (onCage(MARGIN_CAGE, p)) {
                    EXPECT_TRUE(fill->pinned.contains(pointKey(p)));
                }
    }
}

// A corner along an edge of the box is taken in most at the edge's middle: there, 0.5 on both
// held axes. exact gives it back on the edge.
TEST(RadialWedges, EdgeMiddleCornerIsTakenHalfAUnitIn) {
    RoomRef solid = diamond();
    auto fill = radialWedges(MARGIN_CAGE, solid, evenCuts(MARGIN_CAGE, 2, {}), solid);
    ASSERT_TRUE(fill);
    Frame f = frameOf(*solid);
    int middles = 0;
    for (auto [cage, p] : innerOf(*fill)) {
        V3 u = f.local(p);
        auto e = fill->exact(p);
        const int held = (std::abs(std::abs(u.x) - 9.5) < 1e-4) +
                         (std::abs(std::abs(u.y) - 9.5) < 1e-4) +
                         (std::abs(std::abs(u.z) - 9.5) < 1e-4);
        if (held != 2) continue;
        ++middles;
        EXPECT_FALSE(fill->pinned.contains(pointKey(p)));
        ASSERT_TRUE(e);
        V3 ue = f.local(*e);
        for (int k = 0; k < 3; ++k)
            if (std::abs(std::abs(u[k]) - 9.5) < 1e-4) {
                EXPECT_NEAR(std::abs(ue[k]), 10, 1e-4);
            }
        // keep holds it along its edge, taken in where it lands.
        V3 kept = fill->keep(pointKey(p), p + V3{3, 3, 3});
        EXPECT_TRUE(fill->exact(kept));
    }
    EXPECT_EQ(middles, 12);  // one on each edge of the box
    EXPECT_FALSE(fill->exact(f.c));
}

// A corner that starts on a face of the box stays on it, short of the face's edges; one that
// starts anywhere else may go anywhere.
TEST(RadialWedges, KeepAtHoldsCornersToTheFacesTheyStartOn) {
    RoomRef solid = diamond();
    auto fill = radialWedges(MARGIN_CAGE, solid, evenCuts(MARGIN_CAGE, 2, {}), solid);
    ASSERT_TRUE(fill);
    Frame f = frameOf(*solid);
    const V3 onTop = f.at({0.5, 1, 0.5});
    const V3 kept = fill->keepAt(onTop, onTop + V3{30, 7, 0});
    V3 u = f.local(kept);
    EXPECT_NEAR(u.y, 10, 1e-4);
    EXPECT_NEAR(std::max(std::abs(u.x), std::abs(u.z)), 10 - 2, 1e-4);  // min(2, h / 4) in
    const V3 free{30, 30, 30}, moved{31, 32, 33};
    EXPECT_EQ(fill->keepAt(free, moved), moved);
}

// Two cage corners see all three faces of one box corner: only the closer goes there, the
// other to an edge.
TEST(RadialWedges, OneCageCornerPerBoxCorner) {
    RoomRef solid = solidAt(40, 20, 40, {-29, -9, 4});
    const Span cage{{28, 13, 28}, {72, 47, 72}};
    const AxisCuts cuts{
        std::vector<double>{28, 39, 54, 66, 71, 72}, {13, 30, 47}, {28, 38, 49, 68, 72}};
    RadialOptions opt;
    opt.pair = {2, 1};
    auto fill = radialWedges(cage, solid, cuts, solid, opt);
    ASSERT_TRUE(fill);
    auto inner = innerOf(*fill);
    const auto corners = boxCorners(*solid);
    for (int n = 0; n < 8; ++n) {
        int claims = 0;
        for (auto [c, p] : inner) claims += length(p - corners[n]) < 1e-3;
        EXPECT_EQ(claims, 1) << "box corner " << n;
    }
    // Box corner 7 was seen whole from these three; the cage's corner is the closer.
    EXPECT_LT(length(inner.at({72, 47, 72}) - corners[7]), 1e-3);
    for (std::array<double, 3> other : {std::array<double, 3>{71, 30, 72}, {72, 47, 68}}) {
        V3 p = inner.at(other);
        EXPECT_GT(length(p - corners[7]), 1);
        EXPECT_TRUE(fill->exact(p)) << testing::PrintToString(p);
    }
}

TEST(RadialWedges, Refusals) {
    // Coarse pieces in the middle of the top see the box's sides from a start on the floor:
    // one cage corner sees opposite faces.
    EXPECT_FALSE(
        radialWedges(FLOOR_CAGE, throughFloor(), evenCuts(FLOOR_CAGE, 2, {}), throughFloor()));
    // Let go its own way, that corner goes where its line up from the start leaves the box:
    // on its top, level with the cage corner above the start.
    RadialOptions ownWay;
    ownWay.ownWay = true;
    const auto let = radialWedges(FLOOR_CAGE, throughFloor(), evenCuts(FLOOR_CAGE, 2, {}),
                                  throughFloor(), ownWay);
    ASSERT_TRUE(let);
    const Frame f = frameOf(*throughFloor());
    const double top = f.c.y + length(f.axes[1]);
    const V3 above{f.c.x, top, f.c.z};
    bool onTop = false;
    for (const SegmentBox& s : let->segs)
        for (const V3& p : *s.pts) onTop = onTop || length(p - above) < 0.01;
    EXPECT_TRUE(onTop);
    EXPECT_TRUE(
        radialWedges(FLOOR_CAGE, throughFloor(), evenCuts(FLOOR_CAGE, 3, {}), throughFloor()));

    // Through the floor, the ceiling and both side walls: stuck.
    RoomRef big = solidAt(40, 0, 40, {0, 45, 0});
    const Span squeezed{{45, 5, 20}, {55, 15, 80}};
    EXPECT_TRUE(wallStart(squeezed, *big).stuck);
    EXPECT_FALSE(radialWedges(squeezed, big, evenCuts(squeezed, 2, {}), big));

    // Only just through the floor: the start is too near the box's faces.
    RoomRef dipping = solidAt(40, 0, 40, {5, 0, 0});
    Span reach = reachOf(*dipping);
    reach.lo.y = 0;
    WallStart ws = wallStart(reach, *dipping);
    ASSERT_EQ(ws.walls.size(), 1u);
    EXPECT_LT(inFromSurface(*dipping, ws.o), 0.5);
    EXPECT_FALSE(radialWedges(reach, dipping, evenCuts(reach, 3, {}), dipping));
}

// Through the floor: no pieces on the wall, every box corner above it kept, the outline's
// corners kept, and everything on the floor pinned.
TEST(RadialWedges, ThroughTheFloor) {
    RoomRef solid = throughFloor();
    auto fill = radialWedges(FLOOR_CAGE, solid, evenCuts(FLOOR_CAGE, 3, {}), solid);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->segs.size(), 5u * 9);
    for (const SegmentBox& s : fill->segs) {
        EXPECT_TRUE(convex(*s.pts, 0.01));
        EXPECT_NE(SIDE_AXIS[s.inner->side].axis == 1 && SIDE_AXIS[s.inner->side].dir == 1, true)
            << "a piece on the floor";
    }
    std::vector<V3> inner;
    for (auto [c, p] : innerOf(*fill)) {
        inner.push_back(p);
        if (c[1] == 0) {
            EXPECT_EQ(p.y, 0);
            EXPECT_TRUE(fill->pinned.contains(pointKey(p)));
        }
    }
    auto near = [&](V3 q) {
        return std::any_of(inner.begin(), inner.end(), [&](V3 p) { return length(p - q) < 1e-3; });
    };
    const auto corners = boxCorners(*solid);
    for (int n : {2, 3, 6, 7}) EXPECT_TRUE(near(corners[n])) << n;
    for (V3 q : wallStart(FLOOR_CAGE, *solid).outline)
        EXPECT_TRUE(near(q)) << testing::PrintToString(q);
}

// Every choice of the through-wall options still fills the cage, and keeps the floor flat.
TEST(RadialWedges, ThroughTheFloorWithEachChoice) {
    RoomRef solid = throughFloor();
    for (int bits = 0; bits < 8; ++bits) {
        RadialOptions opt;
        opt.whole = bits & 1, opt.flat = bits & 2, opt.outlined = bits & 4;
        opt.rings = 2;
        opt.pair = {2, 1};
        SCOPED_TRACE(bits);
        auto fill = radialWedges(FLOOR_CAGE, solid, evenCuts(FLOOR_CAGE, 3, {}), solid, opt);
        ASSERT_TRUE(fill);
        EXPECT_EQ(fill->segs.size(), 2u * 5 * 9);
        for (const SegmentBox& s : fill->segs)
            for (V3 p : *s.pts) {
                EXPECT_GE(p.y, 0);
                EXPECT_LE(inFromSurface(*solid, p), SINK + 1e-4);
            }
    }
}

// Against rock, a cage corner slides along its cage faces to where its line out meets them;
// such a corner may move later, but only along those faces and short of the cage's edges.
TEST(RadialWedges, OuterPointsAgainstRockSlideOnTheirFaces) {
    RoomRef solid = diamond();
    RadialOptions opt;
    opt.rings = 2;
    opt.open = [](V3) { return false; };
    auto fill = radialWedges(MARGIN_CAGE, solid, evenCuts(MARGIN_CAGE, 2, {}), solid, opt);
    ASSERT_TRUE(fill);
    std::set<std::array<double, 3>> outers;
    for (const SegmentBox& s : fill->segs)
        for (V3 p : *s.pts)
            if (onCage(MARGIN_CAGE, p)) outers.insert({p.x, p.y, p.z});
    int moved = 0;
    for (auto o : outers) {
        V3 p{o[0], o[1], o[2]};
        int faces = 0;
        for (int k = 0; k < 3; ++k) faces += p[k] == MARGIN_CAGE.lo[k] || p[k] == MARGIN_CAGE.hi[k];
        if (faces == 3) {
            EXPECT_TRUE(fill->pinned.contains(pointKey(p)));
            continue;
        }
        ++moved;
        EXPECT_FALSE(fill->pinned.contains(pointKey(p)));
        // Pulled off its face, it is put back on it; pushed past the cage's edge, kept a unit in.
        V3 kept = fill->keep(pointKey(p), p + V3{-50, -50, -50});
        V3 at = fill->keepAt(p, p + V3{-50, -50, -50});
        EXPECT_EQ(kept, at);
        for (int k = 0; k < 3; ++k) {
            const bool onFace = p[k] == MARGIN_CAGE.lo[k] || p[k] == MARGIN_CAGE.hi[k];
            EXPECT_EQ(kept[k], onFace ? p[k] : MARGIN_CAGE.lo[k] + 1);
        }
    }
    EXPECT_GT(moved, 0);
}

TEST(RadialWedges, ShapedSolidsComeInOntoTheirSurface) {
    for (Shape shape : {Shape::Cylinder, Shape::Sphere, Shape::Cone}) {
        SCOPED_TRACE(std::string(idOf(shape)));
        RoomRef solid = solidAt(40, 20, 40, {10, 20, 0}, shape);
        auto fill = radialWedges(MARGIN_CAGE, solid, cageCuts(MARGIN_CAGE, *solid), solid);
        ASSERT_TRUE(fill);
        ShapeDepth depth = shapeDepth(*solid);
        for (auto [c, p] : innerOf(*fill)) {
            EXPECT_TRUE(fill->pinned.contains(pointKey(p)));
            // On the surface, or taken in from a rim by at most SINK.
            EXPECT_NEAR(depth(p), 1, 0.05) << testing::PrintToString(p);
            if (auto rim = fill->exact(p)) {
                EXPECT_LE(length(*rim - p), SINK + 1e-6);
                EXPECT_NEAR(depth(*rim), 1, 1e-3);
            }
        }
    }
}

// Random turns, shapes, cages cut back through walls and choices: a fill either isn't given or
// has rings x pieces segments whose corners are finite, inside the cage, and no deeper into the
// solid than an edge or rim corner is taken in.
TEST(RadialWedges, RandomCagesGiveWellFormedFills) {
    std::mt19937 rng(2026);
    std::uniform_real_distribution<double> angle(-60, 60);
    std::uniform_int_distribution<int> size(8, 40), shift(-6, 6), per(2, 4), coin(0, 1);
    std::uniform_int_distribution<int> shapePick(0, 3), ringsPick(1, 3);
    const std::array<Shape, 4> shapes = {Shape::Box, Shape::Cylinder, Shape::Sphere, Shape::Cone};
    int filled = 0;
    for (int trial = 0; trial < 300; ++trial) {
        Room r = test::solidAt(shapes[shapePick(rng)], size(rng), size(rng), size(rng),
                               {angle(rng), angle(rng), angle(rng)});
        RoomRef solid = std::make_shared<const Room>(r);
        Span cage = reachOf(r);
        for (int k = 0; k < 3; ++k) {
            cage.lo[k] += std::max(0, shift(rng)) - 4;
            cage.hi[k] += 4 - std::max(0, shift(rng));
        }
        RadialOptions opt;
        opt.rings = ringsPick(rng);
        opt.pair = {1 + coin(rng), 1 + coin(rng)};
        opt.whole = coin(rng), opt.flat = coin(rng), opt.outlined = coin(rng);
        if (coin(rng)) opt.open = [](V3 p) { return p.x < 0; };
        const AxisCuts cuts = evenCuts(cage, per(rng), {});
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        auto fill = radialWedges(cage, solid, cuts, solid, opt);
        if (!fill) continue;
        ++filled;
        std::size_t pieces = 0;
        WallStart ws = wallStart(cage, r);
        for (int k = 0; k < 3; ++k)
            for (int way : {-1, 1}) {
                bool wall = std::any_of(ws.walls.begin(), ws.walls.end(),
                                        [&](const Wall& w) { return w.axis == k && w.dir == way; });
                if (!wall)
                    pieces += (cuts[(k + 1) % 3].size() - 1) * (cuts[(k + 2) % 3].size() - 1);
            }
        ASSERT_EQ(fill->segs.size(), pieces * opt.rings);
        ShapeDepth depth = shapeDepth(r);
        for (const SegmentBox& s : fill->segs)
            for (V3 p : *s.pts) {
                for (int k = 0; k < 3; ++k) {
                    ASSERT_TRUE(std::isfinite(p[k]));
                    EXPECT_GE(p[k], cage.lo[k]);
                    EXPECT_LE(p[k], cage.hi[k]);
                }
                if (!shaped(r)) {
                    EXPECT_LE(inFromSurface(r, p), SINK + 1e-4);
                } else if (auto rim = fill->exact(p)) {
                    EXPECT_LE(length(p - *rim), SINK + 1e-4);  // taken in from a rim
                } else {
                    EXPECT_GE(depth(p), 1 - 1e-3) << testing::PrintToString(p);
                }
            }
    }
    EXPECT_GT(filled, 30);
}

}  // namespace
}  // namespace cubrik
