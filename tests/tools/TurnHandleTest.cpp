#include "cubrik/tools/TurnHandle.h"

#include <cmath>

#include <gtest/gtest.h>

#include "Helpers.h"
#include "cubrik/builder/Turn.h"
#include "cubrik/builder/ViewAxes.h"
#include "cubrik/tools/Handles.h"

namespace cubrik::tools::test {
namespace {

TEST(TurnHandle, AnglesToTenthsWithoutMinusZero) {
    Angles tidy = tidyAngles({-0.04, 12.345, -0.05});
    EXPECT_EQ(tidy, (Angles{0, 12.3, 0}));
    for (double a : tidy) EXPECT_FALSE(std::signbit(a) && a == 0);
    EXPECT_EQ(tidyAngles({0.05, -89.96, 179.99}), (Angles{0.1, -90, 180}));
}

TEST(TurnHandle, AnglesComeBackFromTheirTurn) {
    for (Angles a : {Angles{0, 0, 0}, Angles{30, 45, 60}, Angles{-120, 10, 170},
                     Angles{15, 89, -45}}) {
        Angles back = anglesOf(viewTurn(a));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], a[i], 1e-9);
    }
}

// The point on the ring about the view's axis at the given angle, in level axes (radius 30).
V3 onRing(const Room& r, int axis, double degrees) {
    double t = degrees * std::acos(-1.0) / 180;
    V3 m = toView(middleOf(r));
    V3 p = m;
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    p[u] += 30 * std::cos(t);
    p[v] += 30 * std::sin(t);
    return toLevel(p);
}

TEST(TurnHandle, RingsTurnInFifteenDegreeSteps) {
    Room s = solid("s", 0, 0, 0, 40, 40, 40);
    V3 m = middleOf(s);
    // Looking down the view's y axis onto the ring about y.
    ViewCamera above = lookingAt(m + V3{0, 200, 0.001}, m);
    auto drag = TurnDrag::start(s, 1, pointerAt(above, onRing(s, 1, 0)).ray);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->turned(pointerAt(above, onRing(s, 1, 40)).ray), 45);
    EXPECT_EQ(drag->turned(pointerAt(above, onRing(s, 1, -7)).ray), 0);
    EXPECT_EQ(drag->update(pointerAt(above, onRing(s, 1, 40)).ray, s), (Angles{0, 45, 0}));
    EXPECT_FALSE(drag->update(pointerAt(above, onRing(s, 1, 5)).ray, s));  // no change
}

TEST(TurnHandle, TheBoxFollowsTheHandle) {
    // A turn about the view's x from an existing turn: the level's turn is the ring's turn
    // (in level axes) after the old one.
    Room s = solid("s", 0, 0, 0, 40, 40, 40);
    s.rot = Angles{10, 20, 30};
    V3 m = middleOf(s);
    ViewCamera side = lookingAt(m + V3{300, 0, 0}, m);
    auto drag = TurnDrag::start(s, 0, pointerAt(side, onRing(s, 0, 10)).ray);
    ASSERT_TRUE(drag);
    auto rot = drag->update(pointerAt(side, onRing(s, 0, 100)).ray, s);
    ASSERT_TRUE(rot);
    Room after = s;
    after.rot = *rot;
    Turn expected{}, ring = turnOf([] {
        Room r;
        r.solid = true;
        r.rot = Angles{90, 0, 0};
        return r;
    }());
    Turn before = turnOf(s), got = turnOf(after);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) expected[i][j] += ring[i][k] * before[k][j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(got[i][j], expected[i][j], 5e-3);
}

TEST(TurnHandle, EdgeOnRingsStillTurn) {
    Room s = solid("s", 0, 0, 0, 40, 40, 40);
    V3 m = middleOf(s);
    // The ring about y seen edge-on from the side: the turn follows the pointer along it.
    ViewCamera side = lookingAt(m + V3{0, 0, -300}, m);
    auto drag = TurnDrag::start(s, 1, pointerAt(side, m + V3{30, 0, 0}).ray);
    ASSERT_TRUE(drag);
    auto moved = drag->turned(pointerAt(side, m + V3{0, 0, 0}).ray);
    ASSERT_TRUE(moved);
    EXPECT_NE(*moved, 0);
    EXPECT_EQ(std::fmod(*moved, 15), 0);
}

TEST(TurnHandle, OnlySolidsTurn) {
    Room room = box("r", 0, 0, 0, 40, 40, 40);
    EXPECT_FALSE(TurnDrag::start(room, 1, Ray{{20, 200, 20}, {0, -1, 0}}));
    Room s = solid("s", 0, 0, 0, 40, 40, 40);
    EXPECT_FALSE(TurnDrag::start(s, 3, Ray{{20, 200, 20}, {0, -1, 0}}));
}

}  // namespace
}  // namespace cubrik::tools::test
