/*
 * Tests the per-room rules of a blockout one at a time, each against hand-made rooms or exact
 * numbers. Table cases are traced with SCOPED_TRACE so a failure names its row. upToDate is also
 * checked for sharing the rooms it leaves alone and for returning its input when nothing is out of
 * date.
 */
#include "cubrik/builder/Blockout.h"

#include <gtest/gtest.h>

#include "cubrik/builder/Numbers.h"
#include "cubrik/builder/PointKey.h"

namespace cubrik {
namespace {

// A 20-unit cube with the given shape and side count.
Room roomOf(Shape shape, std::optional<double> sideCount) {
    Room r;
    r.w = r.h = r.d = 20;
    r.shape = shape;
    r.sideCount = sideCount;
    return r;
}

TEST(Blockout, SidesOfRoundsAndKeepsWithinBounds) {
    struct Case { Shape shape; std::optional<double> count; int want; };
    // Counts are rounded half up and kept within 3 to 64: 4.5 → 5, 5.5 → 6, 2 and -7 → 3, 100 →
    // 64. A sphere asked for 3 gets 4; with no count a cone gets 8 and a box 4.
    const Case cases[] = {
        {Shape::Cylinder, 2, 3}, {Shape::Cylinder, 100, 64}, {Shape::Cylinder, 5.5, 6},
        {Shape::Sphere, 3, 4},   {Shape::Cone, std::nullopt, 8}, {Shape::Box, std::nullopt, 4},
        {Shape::Cylinder, 4.5, 5}, {Shape::Cylinder, -7, 3},
    };
    for (const auto& c : cases) {
        // -1 stands in the trace when no count is given.
        SCOPED_TRACE(std::string(idOf(c.shape)) + " " + std::to_string(c.count.value_or(-1)));
        EXPECT_EQ(sidesOf(roomOf(c.shape, c.count)), c.want);
    }
}

// Whole turns such as 360 and -360 don't count, while 720.5 does; a room that isn't solid, or has
// no rot at all, is never turned.
TEST(Blockout, TurnedOnlyForSolidsWithARealTurn) {
    Room r = roomOf(Shape::Box, std::nullopt);
    r.solid = true;
    r.rot = {360, 0, -360};
    EXPECT_FALSE(turned(r));
    r.rot = {0, 90, 0};
    EXPECT_TRUE(turned(r));
    r.rot = {0, 720.5, 0};
    EXPECT_TRUE(turned(r));
    r.solid = false;
    EXPECT_FALSE(turned(r));
    r.solid = true;
    r.rot.reset();
    EXPECT_FALSE(turned(r));
}

TEST(Blockout, RealWalledShaped) {
    Room r = roomOf(Shape::Box, std::nullopt);
    EXPECT_TRUE(real(r));
    // A zero width makes the room not real.
    r.w = 0;
    EXPECT_FALSE(real(r));
    r.sides = SideKind::Grate;
    EXPECT_TRUE(walled(r));
    r.solid = true;
    EXPECT_FALSE(walled(r));  // a solid's sides don't count
    // A box isn't shaped; a sphere is.
    EXPECT_FALSE(shaped(r));
    r.shape = Shape::Sphere;
    EXPECT_TRUE(shaped(r));
}

// 240 falls back to 246, while 239 is kept as given.
TEST(Blockout, GrateOutsideTheTableIsTheFirst) {
    Room r;
    r.grate = 240;
    EXPECT_EQ(grateOf(r), 246);
    r.grate = 239;
    EXPECT_EQ(grateOf(r), 239);
}

// A polygon with no count becomes a six-sided cylinder, and one with 5 keeps 5. upToDate gives a
// new blockout when anything changed and the same pointer when nothing did; a cone with 3 sides
// isn't an old shape.
TEST(Blockout, OldPolygonBecomesCylinder) {
    auto b = std::make_shared<Blockout>();
    b->rooms.push_back(std::make_shared<Room>(roomOf(Shape::Polygon, std::nullopt)));
    b->rooms.push_back(std::make_shared<Room>(roomOf(Shape::Polygon, 5)));
    b->rooms.push_back(std::make_shared<Room>(roomOf(Shape::Sphere, 9)));
    BlockoutRef in = b;
    BlockoutRef out = upToDate(in);
    ASSERT_NE(out, in);
    EXPECT_EQ(out->rooms[0]->shape, Shape::Cylinder);
    EXPECT_EQ(out->rooms[0]->sideCount, 6);
    EXPECT_EQ(out->rooms[1]->sideCount, 5);
    EXPECT_EQ(out->rooms[2], in->rooms[2]);  // unchanged rooms are shared
    EXPECT_EQ(upToDate(out), out);
    EXPECT_FALSE(oldShape(Shape::Cone, 3));
}

// Halves round toward +infinity, so -2.5 → -2. fixed snaps to steps of 1/65536 the same way: 1/3 ×
// 65536 ≈ 21845.33, which gives 21845/65536, while -0.5/65536 rounds up to 0.
TEST(Blockout, RoundingIsHalfUp) {
    EXPECT_EQ(roundHalfUp(2.5), 3);
    EXPECT_EQ(roundHalfUp(-2.5), -2);
    EXPECT_EQ(fixed(0.5 / 65536), 1.0 / 65536);
    EXPECT_EQ(fixed(-0.5 / 65536), 0.0);
    EXPECT_EQ(fixed(1.0 / 3), 21845.0 / 65536);
}

// -0.0 and 0.0 give the same key. Keys aren't snapped, so 1/3 and fixed(1/3) differ, and pointOf
// gives back the exact coordinates.
TEST(Blockout, PointKeyIsExact) {
    V3 p{1.0 / 3, -0.0, 20};
    EXPECT_EQ(pointKey(p), pointKey({1.0 / 3, 0.0, 20}));
    EXPECT_FALSE(pointKey(p) == pointKey({fixed(1.0 / 3), 0, 20}));
    V3 back = pointOf(pointKey(p));
    EXPECT_EQ(back.x, p.x);
    EXPECT_EQ(back.z, 20);
}

}  // namespace
}  // namespace cubrik
