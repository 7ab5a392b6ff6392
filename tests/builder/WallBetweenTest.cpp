/*
 * Tests wallBetween(a, b, side): the wall, if any, that stands between segment a and neighbour b
 * across a's given side. It reports the wall's kind and the walled room it belongs to. Also tests
 * boxFace, which maps an axis and a sign to a FaceId. Segments carry only lo, hi and room here.
 */
#include "cubrik/builder/WallBetween.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "RoomMaker.h"
#include "cubrik/builder/Corners.h"

namespace cubrik {
namespace {

using test::roomAt;

SegmentBox segmentOf(const RoomRef& room, V3 lo, V3 hi) {
    SegmentBox s;
    s.lo = lo;
    s.hi = hi;
    s.room = room;
    return s;
}

// Faces listed in open get no wall. The room is returned shared so tests can compare w->room by
// pointer.
RoomRef walledAt(SideKind kind, int x, int y, int z, int w, int h, int d,
                 std::vector<FaceId> open = {}) {
    Room r = roomAt("cage", x, y, z, w, h, d);
    r.sides = kind;
    r.open = std::move(open);
    return std::make_shared<Room>(r);
}

TEST(WallBetween, FaceOfAWalledBoxInsideAnotherGetsItsWallFromEitherSide) {
    const RoomRef hall = std::make_shared<Room>(roomAt("hall", 0, 0, 0, 100, 100, 100));
    const RoomRef cage = walledAt(SideKind::Grate, 40, 0, 40, 20, 100, 20);
    const SegmentBox in = segmentOf(cage, {40, 0, 40}, {60, 100, 60});
    const SegmentBox right = segmentOf(hall, {60, 0, 40}, {100, 100, 60});
    const SegmentBox left = segmentOf(hall, {0, 0, 40}, {40, 100, 60});

    // Side 2 is a's +x side and side 0 its -x side. The cage's wall is found whether the cage
    // segment or the hall segment comes first.
    for (auto [a, b, side] : {std::tuple{&in, &right, 2}, std::tuple{&right, &in, 0},
                              std::tuple{&in, &left, 0}, std::tuple{&left, &in, 2}}) {
        SCOPED_TRACE(side);
        auto w = wallBetween(*a, *b, side);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->kind, SideKind::Grate);
        // The wall belongs to the walled cage, not to the hall around it.
        EXPECT_EQ(w->room, cage);
    }
    // Between two segments of one box there is never a wall.
    EXPECT_FALSE(wallBetween(right, segmentOf(hall, {60, 0, 60}, {100, 100, 100}), 4));
}

TEST(WallBetween, NoWallWhereLeftOpenOrOnlyTouching) {
    const RoomRef hall = std::make_shared<Room>(roomAt("hall", 0, 0, 0, 100, 100, 100));
    const SegmentBox right = segmentOf(hall, {60, 0, 40}, {100, 100, 60});
    const SegmentBox left = segmentOf(hall, {0, 0, 40}, {40, 100, 60});
    {
        SCOPED_TRACE("x+ left open");
        // With XPlus left open, the +x face has no wall from either side, while the -x face still
        // carries its Illusion wall.
        const RoomRef cage = walledAt(SideKind::Illusion, 40, 0, 40, 20, 100, 20, {FaceId::XPlus});
        const SegmentBox in = segmentOf(cage, {40, 0, 40}, {60, 100, 60});
        EXPECT_FALSE(wallBetween(in, right, 2));
        EXPECT_FALSE(wallBetween(right, in, 0));
        auto w = wallBetween(left, in, 2);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->kind, SideKind::Illusion);
    }
    {
        SCOPED_TRACE("end to end");
        // The tube lies outside the hall and meets it only at x = 100, so its end face gives no
        // wall in either direction.
        const RoomRef tube = walledAt(SideKind::Grate, 100, 40, 40, 50, 20, 20);
        const SegmentBox in = segmentOf(tube, {100, 40, 40}, {150, 60, 60});
        const SegmentBox end = segmentOf(hall, {60, 40, 40}, {100, 60, 60});
        EXPECT_FALSE(wallBetween(in, end, 0));
        EXPECT_FALSE(wallBetween(end, in, 2));
    }
}

// Axis 0, 1, 2 is x, y, z; the sign picks the minus or plus face.
TEST(WallBetween, BoxFaceByAxisAndWay) {
    EXPECT_EQ(boxFace(0, -1), FaceId::XMinus);
    EXPECT_EQ(boxFace(0, +1), FaceId::XPlus);
    EXPECT_EQ(boxFace(1, +1), FaceId::YPlus);
    EXPECT_EQ(boxFace(1, -1), FaceId::YMinus);
    EXPECT_EQ(boxFace(2, -1), FaceId::ZMinus);
    EXPECT_EQ(boxFace(2, +1), FaceId::ZPlus);
}

}  // namespace
}  // namespace cubrik
