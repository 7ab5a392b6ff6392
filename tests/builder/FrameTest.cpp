#include <gtest/gtest.h>

#include <cmath>

#include "Printers.h"
#include "RoomMaker.h"
#include "cubrik/builder/Frame.h"
#include "cubrik/builder/Numbers.h"

namespace cubrik {
namespace {

void expectNear(V3 got, V3 want, double tol = 1e-9) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << "axis " << k;
}

// 40 across, 20 up, 10 deep, so every own axis has its own length.
Room quarterTurned(Shape shape = Shape::Box) {
    return test::solidAt(shape, 40, 20, 10, {0, 90, 0});
}

TEST(Frame, QuarterTurnMatchesLevelXToOwnZBackwards) {
    Frame f = frameOf(quarterTurned());
    EXPECT_EQ(f.own, (std::array<int, 3>{2, 1, 0}));
    EXPECT_EQ(f.sign, (std::array<double, 3>{-1, 1, 1}));
    expectNear(f.c, {20, 10, 5});
    // d/2 along x, h/2 along y, w/2 along z.
    expectNear(f.axes[0], {5, 0, 0});
    expectNear(f.axes[1], {0, 10, 0});
    expectNear(f.axes[2], {0, 0, 20});
}

TEST(Frame, MatchesTheLargestEntryFirstAndKeepsTheFirstOfEquals) {
    struct Case {
        std::array<double, 3> rot;
        std::array<int, 3> own;
        std::array<double, 3> sign;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 1, 2}, {1, 1, 1}},
        {{0, 30, 0}, {0, 1, 2}, {1, 1, 1}},
        // Past 45 degrees the other own axis is nearer.
        {{0, 60, 0}, {2, 1, 0}, {-1, 1, 1}},
        {{0, 180, 0}, {0, 1, 2}, {-1, 1, -1}},
        {{0, 0, 90}, {1, 0, 2}, {-1, 1, 1}},
        {{90, 0, 0}, {0, 2, 1}, {1, 1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rot[0] << " " << c.rot[1] << " " << c.rot[2]);
        Frame f = frameOf(test::solidAt(Shape::Box, 20, 20, 20, c.rot));
        EXPECT_EQ(f.own, c.own);
        EXPECT_EQ(f.sign, c.sign);
        for (int k = 0; k < 3; ++k) EXPECT_GT(f.axes[k][k], 0) << "axis " << k << " points along";
    }
}

TEST(Frame, CornersLocalAndAtAgree) {
    Frame f = frameOf(quarterTurned());
    auto corners = f.corners();
    expectNear(corners[0], {15, 0, -15});
    expectNear(corners[7], {25, 20, 25});
    expectNear(corners[1], {25, 0, -15});  // bit 0: the high end along the level's x
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        V3 t{double(n & 1), double(n >> 1 & 1), double(n >> 2 & 1)};
        expectNear(f.at(t), corners[n]);
        expectNear(f.local(corners[n]),
                   {(n & 1 ? 5.0 : -5.0), (n & 2 ? 10.0 : -10.0), (n & 4 ? 20.0 : -20.0)});
    }
    expectNear(f.at({0.5, 0.5, 0.5}), f.c);
}

TEST(Frame, AtOfAShapeGoesThroughItsMapOnTheFixedGrid) {
    Frame f = frameOf(quarterTurned(Shape::Sphere));
    // The middle of the level's high x side is the middle of own z's low face: on the sphere.
    expectNear(f.at({1, 0.5, 0.5}), {25, 10, 5}, 0);
    // An edge middle moves in to 1/sqrt 2 of the half sizes.
    const double s = std::sqrt(0.5);
    V3 edge = f.at({1, 1, 0.5});
    EXPECT_EQ(edge, (V3{fixed(20 + 5 * s), fixed(10 + 10 * s), 5}));
    // The turned box's corner is the same point before the map.
    EXPECT_NE(edge, frameOf(quarterTurned()).at({1, 1, 0.5}));
}

TEST(Frame, CutsAtFollowTheMatchedAxisAndItsSign) {
    Room sphere = quarterTurned(Shape::Sphere);
    sphere.sideCount = 12;  // cuts at -tan 15 and tan 15 on every own axis
    Frame f = frameOf(sphere);
    const double u = std::tan(std::acos(-1.0) / 12);
    // Own z runs against the level's x: its cuts come reversed.
    auto x = f.cutsAt(0);
    ASSERT_EQ(x.size(), 2u);
    EXPECT_NEAR(x[0], (u + 1) / 2, 1e-9);
    EXPECT_NEAR(x[1], (1 - u) / 2, 1e-9);
    auto y = f.cutsAt(1);
    ASSERT_EQ(y.size(), 2u);
    EXPECT_NEAR(y[0], (1 - u) / 2, 1e-9);

    Room column = quarterTurned(Shape::Cylinder);  // 8 sides along own y: cuts at 0 on x and z
    Frame c = frameOf(column);
    EXPECT_EQ(c.cutsAt(0), std::vector<double>{0.5});
    EXPECT_TRUE(c.cutsAt(1).empty());
    EXPECT_TRUE(frameOf(quarterTurned()).cutsAt(0).empty());
}

}  // namespace
}  // namespace cubrik
