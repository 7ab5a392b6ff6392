#include "cubrik/builder/Convexity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace cubrik {
namespace {

std::array<V3, 8> box(V3 lo, V3 hi) {
    std::array<V3, 8> p;
    for (int c = 0; c < 8; ++c) p[c] = cornerAt(Span{lo, hi}, c);
    return p;
}

std::array<V3, 8> mirrored(std::array<V3, 8> p) {
    for (V3& c : p) c.x = -c.x;
    return p;
}

// The cube with its back side's four corners put in a line.
std::array<V3, 8> backInALine() {
    std::array<V3, 8> p = box({0, 0, 0}, {20, 20, 20});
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
        if (std::isinf(c.convexity))
            EXPECT_EQ(convexity(c.corners), c.convexity);
        else
            EXPECT_NEAR(convexity(c.corners), c.convexity, 1e-9);
    }
    EXPECT_NEAR(convexity(box({0, 0, 0}, {1, 1, 1})), 0.6871, 1e-4);
    EXPECT_NEAR(convexity(box({0, 0, 0}, {20, 1, 20})), 0.9788, 1e-4);
}

TEST(Convexity, BentInIsNegativeAndAgreesWithTheTest) {
    EXPECT_LT(convexity(dented()), 0);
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

TEST(TurnOfCorners, UnitBoxIsMinusSixAndMirroredTurnsTheSign) {
    EXPECT_DOUBLE_EQ(turnOfCorners(box({0, 0, 0}, {1, 1, 1})), -6);
    EXPECT_DOUBLE_EQ(turnOfCorners(box({5, -3, 2}, {6, -2, 3})), -6);
    EXPECT_DOUBLE_EQ(turnOfCorners(box({0, 0, 0}, {2, 3, 4})), -6 * 24);
    EXPECT_DOUBLE_EQ(turnOfCorners(mirrored(box({0, 0, 0}, {1, 1, 1}))), 6);
}

}  // namespace
}  // namespace cubrik
