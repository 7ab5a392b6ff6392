#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Printers.h"
#include "RoomMaker.h"
#include "cubrik/builder/WallStart.h"

namespace cubrik {
namespace {

void expectNear(V3 got, V3 want, double tol = 1e-9) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << "axis " << k;
}

bool holds(const std::vector<V3>& points, V3 p) {
    return std::any_of(points.begin(), points.end(), [&](V3 q) { return length(q - p) < 1e-9; });
}

Room solidAt(int x, int y, int z, int w, int h, int d, std::array<double, 3> rot,
             Shape shape = Shape::Box) {
    Room r = test::solidAt(shape, w, h, d, rot);
    r.x = x, r.y = y, r.z = z;
    return r;
}

// 20 x 20 x 20 turned 45 degrees about y: its upright edges stand at 10 sqrt 2 from its middle
// along x and z.
Room diamondAt(int x, int y, int z, Shape shape = Shape::Box) {
    return solidAt(x, y, z, 20, 20, 20, {0, 45, 0}, shape);
}

TEST(WallStart, ThroughTheFloorStartsAtTheMiddleOfWhereTheFloorCutsIt) {
    Room solid = diamondAt(40, -5, 40);
    WallStart s = wallStart({{14, 0, 14}, {86, 36, 86}}, solid);
    EXPECT_EQ(s.walls, (std::vector<Wall>{{1, -1, 0}}));
    expectNear(s.o, {50, 0, 50});
    EXPECT_EQ(s.o.y, 0);
    const double r = 10 * std::sqrt(2.0);
    ASSERT_EQ(s.outline.size(), 4u);
    for (V3 p : {V3{50 - r, 0, 50}, V3{50 + r, 0, 50}, V3{50, 0, 50 - r}, V3{50, 0, 50 + r}}) {
        SCOPED_TRACE(testing::PrintToString(p));
        EXPECT_TRUE(holds(s.outline, p));
    }
    EXPECT_EQ(s.lineAxis, -1);
    EXPECT_FALSE(s.ends);
    EXPECT_FALSE(s.stuck);
    EXPECT_EQ(s.startAt({20, 30, 70}), s.o);
}

// Resting exactly on the floor, the solid lies on it: the floor is a wall it only touches, and
// the start is the middle of its bottom face.
TEST(WallStart, RestingOnTheFloorTouchesIt) {
    WallStart s = wallStart({{14, 0, 14}, {86, 41, 86}}, diamondAt(40, 0, 40));
    EXPECT_EQ(s.walls, (std::vector<Wall>{{1, -1, 0, true}}));
    expectNear(s.o, {50, 0, 50});
    EXPECT_FALSE(s.stuck);
}

// Asked for, a box on the floor by a face twice as long as it is wide starts along the long
// middle line of that face, from the point of it nearest each point out; a square face, or a
// box leaning on an edge, has no such line.
TEST(WallStart, ALongBoxOnTheFloorStartsAlongItsFootprintWhenAsked) {
    const Span cage{{0, 0, 0}, {100, 50, 100}};
    const Room slab = solidAt(30, 0, 40, 40, 20, 20, {0, 30, 0});
    EXPECT_FALSE(wallStart(cage, slab).ends);
    const WallStart s = wallStart(cage, slab, 0, false, true);
    ASSERT_TRUE(s.ends);
    EXPECT_EQ(s.lineAxis, -1);
    const auto [a, b] = *s.ends;
    expectNear(s.o, {50, 0, 50});
    expectNear((a + b) / 2, s.o);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(b.y, 0);
    // Half the length less half the width, each way along the turned long side.
    const double c = std::cos(std::numbers::pi / 6), sn = std::sin(std::numbers::pi / 6);
    EXPECT_NEAR(std::fabs(b.x - a.x), 20 * c, 1e-9);
    EXPECT_NEAR(std::fabs(b.z - a.z), 20 * sn, 1e-9);

    const V3 way = (b - a) / 20;
    const V3 side{-way.z, 0, way.x};
    expectNear(s.startAt(s.o + side * 30 + V3{0, 40, 0}), s.o);
    expectNear(s.startAt(s.o + way * 5 + side * 30), s.o + way * 5);
    expectNear(s.startAt(s.o + way * 45), b);
    expectNear(s.startAt(s.o - way * 45 + V3{0, 10, 0}), a);

    EXPECT_FALSE(wallStart(cage, diamondAt(40, 0, 40), 0, false, true).ends);
    EXPECT_FALSE(wallStart(cage, solidAt(30, 0, 40, 40, 20, 20, {0, 30, 20}), 0, false, true).ends);
}

// A shape on the floor is measured a little way in, where its cross-section is sure; asked for
// a footing, that far in: a ball resting on the floor then has a footing 3 units up (0.15 of
// its 20-unit reach across the floor), and starts under its middle.
TEST(WallStart, AShapeOnTheFloorIsMeasuredOnItsFooting) {
    const Room ball = solidAt(80, 0, 80, 40, 40, 40, {0, 30, 0}, Shape::Sphere);
    const Span cage{{60, 0, 60}, {140, 60, 140}};
    const WallStart touching = wallStart(cage, ball);
    ASSERT_EQ(touching.walls, (std::vector<Wall>{{1, -1, 0, true}}));
    EXPECT_NEAR(touching.lift[0], 20 * TOUCH_LIFT, 1e-12);
    const WallStart footing = wallStart(cage, ball, 0.15);
    EXPECT_NEAR(footing.lift[0], 3, 1e-12);
    expectNear(footing.o, {100, 0, 100});
    expectNear(footing.lifted(footing.o, {0}), {100, 3, 100});
    // A box is measured on its own face.
    EXPECT_EQ(wallStart(cage, diamondAt(40, 0, 40)).lift[0], 0);
}

// A cone standing on its base: just off the floor every point of the base is about as deep, so
// the start found there can lie outside the cone further up. Judged through its middle, the
// start lies under its tip.
TEST(WallStart, AConeOnItsBaseStartsUnderItsTipJudgedThroughItsMiddle) {
    const Room cone = solidAt(103, 0, 33, 11, 18, 21, {0, 25, 0}, Shape::Cone);
    const Span cage{{78, 0, 10}, {120, 39, 77}};
    const WallStart middle = wallStart(cage, cone, 0, true);
    ASSERT_EQ(middle.walls, (std::vector<Wall>{{1, -1, 0, true}}));
    expectNear(middle.o, {108.5, 0, 43.5}, 1);
    EXPECT_GT(length(wallStart(cage, cone).o - middle.o), 2);
}

TEST(WallStart, NoWallsStartAtTheMiddle) {
    WallStart s = wallStart({{20, 5, 20}, {80, 55, 80}}, diamondAt(40, 20, 40));
    EXPECT_TRUE(s.walls.empty());
    EXPECT_TRUE(s.outline.empty());
    EXPECT_EQ(s.o, (V3{50, 30, 50}));
}

TEST(WallStart, ThroughFloorAndWallStartsOnTheirSharedEdge) {
    Room solid = diamondAt(-5, -5, 40);  // middle (5, 5, 50)
    WallStart s = wallStart({{0, 0, 14}, {41, 36, 86}}, solid);
    EXPECT_EQ(s.walls, (std::vector<Wall>{{0, -1, 0}, {1, -1, 0}}));
    EXPECT_EQ(s.o, (V3{0, 0, 50}));
    EXPECT_EQ(s.lineAxis, -1);
    EXPECT_FALSE(s.stuck);
    // On the floor, the upright edges short of the wall; on the wall, the top edges that cross
    // it (the bottom ones cross it under the floor).
    const double r = 10 * std::sqrt(2.0);
    const double a = 5 - r, b = 5 + r;  // the square's corners across x
    std::vector<V3> want{
        {5, 0, 50 - r}, {b, 0, 50}, {5, 0, 50 + r}, {0, 15, 50 + a}, {0, 15, 50 - a}};
    ASSERT_EQ(s.outline.size(), want.size());
    for (V3 p : want) {
        SCOPED_TRACE(testing::PrintToString(p));
        EXPECT_TRUE(holds(s.outline, p));
    }
}

TEST(WallStart, ThroughFloorAndCeilingStartsOnALineDeepestInTheSolid) {
    // 100 tall, leaning 20 degrees about z: its axis crosses the floor at x 50 + 30 tan 20.
    Room solid = solidAt(40, -20, 40, 20, 100, 20, {0, 0, 20});  // middle (50, 30, 50)
    const Span cage{{14, 0, 14}, {86, 60, 86}};
    WallStart s = wallStart(cage, solid);
    EXPECT_EQ(s.walls, (std::vector<Wall>{{1, -1, 0}, {1, 1, 60}}));
    EXPECT_EQ(s.lineAxis, 1);
    EXPECT_FALSE(s.stuck);
    ASSERT_TRUE(s.ends);
    // On the floor, 30 below the middle, the box's depth is the larger of |own x| / 10 and
    // |own y| / 50; the deepest point is where they are equal.
    const double sn = std::sin(20 * std::numbers::pi / 180),
                 cs = std::cos(20 * std::numbers::pi / 180);
    const double dx = (150 * sn - 30 * cs) / (5 * cs + sn);
    const auto& [low, high] = *s.ends;
    EXPECT_EQ(low.y, 0);
    EXPECT_EQ(high.y, 60);
    EXPECT_NEAR(low.x, 50 + dx, 0.08);
    EXPECT_NEAR(high.x, 50 - dx, 0.08);
    // Along z the depth is level near the middle: any point there will do.
    EXPECT_NEAR(low.z, 50, 6);
    EXPECT_NEAR(high.z, 50, 6);
    // Points start on the line, level with them.
    expectNear(s.startAt({20, 30, 80}), (low + high) / 2);
    expectNear(s.startAt({70, 15, 20}), low * 0.75 + high * 0.25);
    EXPECT_EQ(s.outline.size(), 8u);
}

TEST(WallStart, ThroughBothWallsOfTwoAxesIsStuck) {
    WallStart s = wallStart({{40, 0, 14}, {60, 10, 86}}, diamondAt(40, -5, 40));
    EXPECT_EQ(s.walls.size(), 4u);
    EXPECT_TRUE(s.stuck);
    EXPECT_EQ(s.lineAxis, -1);
    EXPECT_FALSE(s.ends);
}

TEST(WallStart, AShapeStartsAtItsDeepestPointOnTheWall) {
    // Tilted 30 degrees about z, its box's crossings with the floor lie off to one side of its
    // middle; a sphere's deepest point on the floor is right under its middle.
    const Span cage{{20, 0, 20}, {80, 40, 80}};
    WallStart box = wallStart(cage, solidAt(40, -7, 40, 20, 20, 20, {0, 0, 30}));
    WallStart ball = wallStart(cage, solidAt(40, -7, 40, 20, 20, 20, {0, 0, 30}, Shape::Sphere));
    ASSERT_EQ(box.walls.size(), 1u);
    ASSERT_EQ(ball.walls.size(), 1u);
    EXPECT_NEAR(box.o.x, 51.7, 0.1);
    // On the grid over the crossings, 24 steps of about 0.96 across x.
    EXPECT_NEAR(ball.o.x, 50, 0.5);
    EXPECT_NEAR(ball.o.z, 50, 1e-9);
    EXPECT_EQ(ball.o.y, 0);
    EXPECT_EQ(ball.outline, box.outline);
}

}  // namespace
}  // namespace cubrik
