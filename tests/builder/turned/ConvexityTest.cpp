/*
 * Checks the convexity measure of eight-corner cells against known values: boxes of several
 * proportions, a mirrored box, a side with collinear corners, dented corners and NaN corners. A
 * slow reference that takes every term is compared with `convexity` on 2000 randomly nudged cubes,
 * which also exercises `convexityAbove` on both sides of a bar. `turnOfCorners` is checked to
 * scale with a box's volume and to change sign under mirroring.
 */
#include "cubrik/builder/Convexity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace cubrik {
namespace {

std::array<V3, 8> box(V3 lo, V3 hi) {
    std::array<V3, 8> p;
    for (int c = 0; c < 8; ++c) p[c] = cornerAt(Span{lo, hi}, c);
    return p;
}

// Negating x reverses the corners' handedness, so the box turns inside out.
std::array<V3, 8> mirrored(std::array<V3, 8> p) {
    for (V3& c : p) c.x = -c.x;
    return p;
}

// The cube with its back side's four corners put in a line.
std::array<V3, 8> backInALine() {
    std::array<V3, 8> p = box({0, 0, 0}, {20, 20, 20});
    // These four corners land at x = 0, 5, 10 and 15, all on one line, so every triangle on that
    // side has a zero normal.
    for (int i = 0; i < 4; ++i) p[SIDE_CORNERS[4][i]] = {5.0 * i, 0, 20};
    return p;
}

// The cube's corner 6 pushed in past the plane of its three neighbours.
std::array<V3, 8> dented() {
    std::array<V3, 8> p = box({0, 0, 0}, {20, 20, 20});
    p[6] = {12, 12, 8};
    return p;
}

TEST(Convexity, Table) {
    constexpr double INF = std::numeric_limits<double>::infinity();
    // Each value is |n| / longest edge - 0.02 for a side's triangle. For the unit box that is 1 /
    // sqrt(2) - 0.02; for the 20-cube it is 400 / sqrt(800) - 0.02 = sqrt(200) - 0.02. For the
    // mirrored cube, the centre lies 10 on the wrong side of a plane, giving -10 - 1 = -11.
    const struct {
        std::string name;
        std::array<V3, 8> corners;
        double convexity;
    } cases[] = {
        {"unit box", box({0, 0, 0}, {1, 1, 1}), std::sqrt(0.5) - 0.02},
        {"20-unit cube", box({0, 0, 0}, {20, 20, 20}), std::sqrt(200.0) - 0.02},
        {"cube away from the origin", box({-30, 100, 7}, {-10, 120, 27}), std::sqrt(200.0) - 0.02},
        {"20 x 20 x 1", box({0, 0, 0}, {20, 1, 20}), 20 / std::sqrt(401.0) - 0.02},
        {"cube mirrored inside out", mirrored(box({0, 0, 0}, {20, 20, 20})), -11},
        {"a side's corners in a line", backInALine(), -INF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Infinite expectations are compared exactly, since an infinite difference cannot pass a
        // near-check.
        if (std::isinf(c.convexity))
            EXPECT_EQ(convexity(c.corners), c.convexity);
        else
            EXPECT_NEAR(convexity(c.corners), c.convexity, 1e-9);
    }
    // These pin the same values as decimals: sqrt(0.5) - 0.02 ≈ 0.6871 and 20 / sqrt(401) - 0.02 ≈
    // 0.9788.
    EXPECT_NEAR(convexity(box({0, 0, 0}, {1, 1, 1})), 0.6871, 1e-4);
    EXPECT_NEAR(convexity(box({0, 0, 0}, {20, 1, 20})), 0.9788, 1e-4);
}

TEST(Convexity, BentInIsNegativeAndAgreesWithTheTest) {
    EXPECT_LT(convexity(dented()), 0);
    // Even with a slack of -0.05, the dent is past the plane by more than that.
    EXPECT_FALSE(convex(dented(), -0.05));
    // A dent that stays short of the plane keeps it convex, by less.
    std::array<V3, 8> p = box({0, 0, 0}, {20, 20, 20});
    p[6] = {3, 3, 17};
    EXPECT_GT(convexity(p), 0);
    EXPECT_LT(convexity(p), convexity(box({0, 0, 0}, {20, 20, 20})));
    EXPECT_TRUE(convex(p));
}

TEST(Convexity, CornersThatAreNotNumbersAreNotConvex) {
    std::array<V3, 8> p = box({0, 0, 0}, {20, 20, 20});
    p[2].y = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(convexity(p), -std::numeric_limits<double>::infinity());
}

// The measure as defined, every term taken, for comparison with the one written for speed.
double reference(const std::array<V3, 8>& p) {
    const double inf = std::numeric_limits<double>::infinity();
    V3 m;
    // The average of the eight corners serves as the cell's centre.
    for (const V3& c : p) m = m + c / 8.0;
    double result = inf;
    for (int s = 0; s < 6; ++s) {
        double best = -inf;
        // A side's quad is split into two triangles in either of two ways. The side scores the
        // better split's worse triangle, and the cell scores its worst side.
        for (int split = 0; split < 2; ++split) {
            double worse = inf;
            for (int t = 0; t < 2; ++t) {
                const auto& tri = SPLITS[split][t];
                const V3 a = p[SIDE_CORNERS[s][tri[0]]], b = p[SIDE_CORNERS[s][tri[1]]],
                         c = p[SIDE_CORNERS[s][tri[2]]];
                const V3 n = cross(b - a, c - a);
                const double longest = std::max({length(b - a), length(c - a), length(c - b)});
                // Each triangle also caps the result by its normal's length over its longest edge.
                // A zero-length longest edge gives -inf.
                result = std::min(result, longest == 0 ? -inf : length(n) / longest - 0.02);
                double value;
                if (length(n) < 1e-9) {
                    value = -inf;
                } else {
                    const auto d = [&](V3 q) { return dot(n, q - a) / length(n) * INWARD[s][split][t]; };
                    // A centre on the wrong side scores its distance less 1, so any turned-over
                    // side is negative. Otherwise the side scores the nearest of the corners off
                    // that side.
                    if (d(m) <= 0) {
                        value = d(m) - 1;
                    } else {
                        value = inf;
                        for (int k : OFF_SIDE[s]) value = std::min(value, d(p[k]));
                    }
                }
                worse = std::min(worse, value);
            }
            best = std::max(best, worse);
        }
        result = std::min(result, best);
    }
    return result;
}

TEST(Convexity, AgreesWithEveryTermTaken) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> nudge(-9, 9);
    for (int i = 0; i < 2000; ++i) {
        std::array<V3, 8> p = box({0, 0, 0}, {20, 20, 20});
        // Some corners a little off, some far enough to bend sides in or turn them over.
        for (V3& c : p)
            if (rng() % 3 == 0) c = c + V3{nudge(rng), nudge(rng), nudge(rng)};
        const double want = reference(p);
        SCOPED_TRACE(i);
        ASSERT_NEAR(convexity(p), want, 1e-9 * (1 + std::abs(want)));
        // The bar alternates half a unit above and below the true value, so both outcomes of
        // `convexityAbove` are tested.
        const double bar = want + (i % 2 ? 0.5 : -0.5);
        const double above = convexityAbove(p, bar);
        if (want > bar)
            ASSERT_NEAR(above, want, 1e-9 * (1 + std::abs(want)));
        else
            ASSERT_LE(above, bar + 1e-9);
    }
}

TEST(TurnOfCorners, UnitBoxIsMinusSixAndMirroredTurnsTheSign) {
    EXPECT_DOUBLE_EQ(turnOfCorners(box({0, 0, 0}, {1, 1, 1})), -6);
    EXPECT_DOUBLE_EQ(turnOfCorners(box({5, -3, 2}, {6, -2, 3})), -6);
    // A 2 x 3 x 4 box has volume 24, so its turn is -6 * 24. The shifted unit box shows that
    // position does not matter.
    EXPECT_DOUBLE_EQ(turnOfCorners(box({0, 0, 0}, {2, 3, 4})), -6 * 24);
    EXPECT_DOUBLE_EQ(turnOfCorners(mirrored(box({0, 0, 0}, {1, 1, 1}))), 6);
}

}  // namespace
}  // namespace cubrik
