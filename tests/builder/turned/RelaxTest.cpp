#include "cubrik/builder/Relax.h"

#include <gtest/gtest.h>

#include <random>

#include "Fills.h"
#include "cubrik/builder/Convexity.h"
#include "cubrik/builder/Numbers.h"

namespace cubrik {
namespace {

using test::Grid;

// A 2 x 2 x 2 fill of 10-unit cells whose middle corner is pulled towards one corner, far
// enough to bend the cell there inward without turning it inside out.
Segments bentFill() {
    Grid g(2, 2, 2, 10);
    g.corner(1, 1, 1) = {16.7, 16.7, 16.7};
    return g.segments();
}

double least(const Segments& segs) {
    double out = std::numeric_limits<double>::infinity();
    for (const SegmentBox& s : segs) out = std::min(out, convexity(*s.pts));
    return out;
}

bool onGrid(double x) { return fixed(x) == x; }

TEST(Relax, BentFillBecomesConvex) {
    Segments segs = bentFill();
    ASSERT_LT(least(segs), 0);
    for (const SegmentBox& s : segs) ASSERT_LT(turnOfCorners(*s.pts), 0);

    const Relaxed r = relaxCounted(segs);
    EXPECT_TRUE(r.convex);
    EXPECT_GT(r.moves, 0);
    EXPECT_GE(least(segs), RELAXED);
    for (const SegmentBox& s : segs) {
        for (int c = 0; c < 8; ++c) {
            const V3 p = (*s.pts)[c];
            EXPECT_TRUE(onGrid(p.x) && onGrid(p.y) && onGrid(p.z));
            for (int k = 0; k < 3; ++k) {
                EXPECT_LE(s.lo[k], p[k]);
                EXPECT_GE(s.hi[k], p[k]);
            }
        }
    }
}

TEST(Relax, KeepRuleHoldsCornersWhereItSays) {
    // Only the middle corner may move, and only along the diagonal it was pulled along.
    Segments segs = bentFill();
    const PointKey middle = pointKey({16.7, 16.7, 16.7});
    PinnedCorners pinned;
    for (const SegmentBox& s : segs)
        for (const V3& p : *s.pts)
            if (pointKey(p) != middle) pinned.insert(pointKey(p));
    const KeepRule diagonal = [&](const PointKey& key, V3 p) {
        EXPECT_EQ(key, middle);
        const double t = (p.x + p.y + p.z) / 3;
        return V3{t, t, t};
    };
    EXPECT_TRUE(relax(segs, pinned, RELAX_GOAL, RELAX_BUDGET, diagonal));
    const V3 moved = (*segs[0].pts)[4];  // cell (0, 0, 0)'s high corner: the middle one
    EXPECT_EQ(moved.x, moved.y);
    EXPECT_EQ(moved.y, moved.z);
    EXPECT_LT(moved.x, 16.7);
}

TEST(Relax, EveryCornerPinnedChangesOnlyTheRounding) {
    Grid g(2, 1, 2, 10);
    g.corner(1, 0, 1) = {13.123456789, 0.1, 7.000001};
    g.corner(0, 1, 0) = {-0.3333333, 10.0000001, 1e-7};
    Segments segs = g.segments();
    segs[1].pts.reset();  // a plain one too: it takes its span's corners
    const Segments before = segs;
    PinnedCorners pinned;
    for (const SegmentBox& s : segs)
        for (const V3& p : segmentCorners(s)) pinned.insert(pointKey(p));

    const Relaxed r = relaxCounted(segs, pinned);
    EXPECT_EQ(r.moves, 0);
    for (std::size_t i = 0; i < segs.size(); ++i) {
        const auto was = segmentCorners(before[i]);
        for (int c = 0; c < 8; ++c)
            for (int k = 0; k < 3; ++k) EXPECT_EQ((*segs[i].pts)[c][k], fixed(was[c][k]));
    }
}

TEST(Relax, NoMoveTurnsASegmentInsideOut) {
    for (unsigned seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> jitter(-7, 7);
        Grid g(3, 3, 3, 10);
        g.moveInside([&](int, int, int) { return V3{jitter(rng), jitter(rng), jitter(rng)}; });
        Segments segs = g.segments();
        std::vector<double> turn;
        for (const SegmentBox& s : segs) turn.push_back(turnOfCorners(*s.pts));

        relaxCounted(segs, {}, 0.5, 400);
        for (std::size_t i = 0; i < segs.size(); ++i)
            EXPECT_EQ(turnOfCorners(*segs[i].pts) > 0, turn[i] > 0) << "segment " << i;
    }
}

// With patience, a relaxation whose least score stays put below RELAXED stops after that many
// rounds, though other segments could still get better; one whose least score keeps rising is
// not cut short.
TEST(Relax, PatienceEndsAStallBelowRelaxedOnly) {
    // A bent cell far off, pinned: nothing can make it better, and it stays the least.
    Grid stuck(1, 1, 1, 10);
    stuck.corner(1, 1, 1) = {2, 2, 2};
    Segments hopeless = stuck.segments();
    for (SegmentBox& s : hopeless)
        for (V3& p : *s.pts) p = p + V3{100, 0, 0};
    PinnedCorners pinned;
    for (const V3& p : *hopeless[0].pts) pinned.insert(pointKey(p));
    ASSERT_LT(least(hopeless), RELAXED);

    // A jittered fill that takes many rounds, and the hopeless cell beside it.
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> jitter(-7, 7);
    Grid g(3, 3, 3, 10);
    g.moveInside([&](int, int, int) { return V3{jitter(rng), jitter(rng), jitter(rng)}; });
    const Segments work = g.segments();
    Segments waited = work, cut = work;
    waited.push_back(hopeless[0]);
    cut.push_back(hopeless[0]);
    const Relaxed full = relaxCounted(waited, pinned);
    const Relaxed stopped = relaxCounted(cut, pinned, RELAX_GOAL, RELAX_BUDGET, {}, 5);
    EXPECT_GT(full.rounds, 10);
    EXPECT_EQ(stopped.rounds, 5);

    // Alone, the jittered fill's least score rises every few rounds: patience changes nothing.
    Segments alone = work, patient = work;
    const Relaxed a = relaxCounted(alone);
    const Relaxed b = relaxCounted(patient, {}, RELAX_GOAL, RELAX_BUDGET, {}, 5);
    EXPECT_EQ(a.rounds, b.rounds);
    for (std::size_t i = 0; i < alone.size(); ++i) EXPECT_EQ(*alone[i].pts, *patient[i].pts);
}

TEST(Relax, NothingToDoIsConvexAtOnce) {
    Grid g(2, 2, 2, 20);
    Segments segs = g.segments();
    const Relaxed r = relaxCounted(segs);
    EXPECT_TRUE(r.convex);
    EXPECT_EQ(r.rounds, 0);
    Segments none;
    EXPECT_TRUE(relax(none));
}

}  // namespace
}  // namespace cubrik
