#include "cubrik/builder/Surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RoomMaker.h"
#include "cubrik/builder/Segments.h"
#include "cubrik/builder/SideTexture.h"

namespace cubrik {
namespace {

using test::blockoutOf;
using test::roomAt;

Room themed(Room r, ThemeId theme, bool solid = false) {
    r.theme = theme;
    r.solid = solid;
    return r;
}

TEST(Surface, RoomAloneIsClosedAllRoundInItsOwnTextures) {
    const BlockoutRef b = blockoutOf({themed(roomAt("hall", 0, 0, 0, 40, 20, 60), ThemeId::Tech)});
    const auto closed = closedSides(b);
    const auto textured = texturedSides(b);
    ASSERT_EQ(closed.size(), 6u);
    ASSERT_EQ(textured.size(), 6u);
    const int tex[6] = {192, 270, 192, 159, 192, 192};
    const V3 out[6] = {{-20, 0, 0}, {0, 10, 0}, {20, 0, 0}, {0, -10, 0}, {0, 0, 30}, {0, 0, -30}};
    for (int side = 0; side < 6; ++side) {
        SCOPED_TRACE(side);
        EXPECT_EQ(closed[side].room, b->rooms[0]);
        EXPECT_EQ(closed[side].at, (SideRef{0, side}));
        EXPECT_EQ(closed[side].axis, SIDE_AXIS[side].axis);
        EXPECT_EQ(closed[side].dir, SIDE_AXIS[side].dir);
        EXPECT_EQ(closed[side].corners, textured[side].corners);
        EXPECT_EQ(textured[side].tex, tex[side]);
        EXPECT_EQ(textured[side].out, out[side]);
        EXPECT_EQ(textured[side].uv, sideUV((*segmentsOf(b))[0], side));
    }
}

TEST(Surface, OpeningsAreNotClosed) {
    // Room A is cut into 1 x 3 x 3 by the opening into B; its 12 inner faces and the opening
    // are shared: 60 sides less 26.
    const BlockoutRef b =
        blockoutOf({roomAt("A", 0, 0, 0, 40, 40, 40), roomAt("B", 40, 10, 10, 40, 20, 20)});
    const auto closed = closedSides(b);
    EXPECT_EQ(closed.size(), 34u);
    EXPECT_EQ(texturedSides(b).size(), 34u);
    for (const ClosedSide& s : closed) {
        const bool inOpening = s.axis == 0 && s.corners[0].x == 40 && s.corners[0].y > 10 &&
                               s.corners[0].y < 30;
        EXPECT_FALSE(inOpening) << "segment " << s.at.segment << " side " << s.at.side;
    }
}

TEST(Surface, SidesOnASolidTakeItsThemeAsFloorCeilingAndWall) {
    // A metal block on the floor and another hanging from the ceiling, with a gap between.
    const BlockoutRef b = blockoutOf({
        roomAt("hall", 0, 0, 0, 60, 60, 60),
        themed(roomAt("floor block", 20, 0, 20, 20, 20, 20), ThemeId::Metal, true),
        themed(roomAt("hanging block", 20, 40, 20, 20, 20, 20), ThemeId::Metal, true),
    });
    const auto closed = closedSides(b);
    const auto textured = texturedSides(b);
    // Each block shows five faces, each one segment's side; they are drawn with the blocks.
    EXPECT_EQ(textured.size(), closed.size() + 10);
    int metal = 0, onOrUnder = 0;
    for (const TexturedSide& t : textured) {
        const V3 m = (t.corners[0] + t.corners[1] + t.corners[2] + t.corners[3]) / 4.0;
        const bool gap = m.x == 30 && m.z == 30 && m.y >= 20 && m.y <= 40;
        if (gap && t.axis == 1) {
            // On the floor block: its floor; under the hanging one: its ceiling.
            EXPECT_EQ(t.tex, t.dir < 0 ? 170 : 162);
            ++onOrUnder;
        }
        metal += t.tex == 170 || t.tex == 168 || t.tex == 162;
    }
    EXPECT_EQ(onOrUnder, 2);
    EXPECT_EQ(metal, 10);
}

TEST(Surface, SideOnATurnedSolidsTopIsAFloorOnlyWhenNearLevel) {
    const BlockoutRef b = blockoutOf({roomAt("hall", 0, 0, 0, 100, 100, 100)});
    Segments segs;
    for (double lean : {20.0, 40.0}) {
        Room solid = test::solidAt(Shape::Box, 20, 20, 20, {lean, 0, 0});
        solid.theme = ThemeId::Metal;
        SegmentBox& s = segs.emplace_back();
        s.lo = {segs.size() * 40.0, 40, 40};
        s.hi = s.lo + V3{20, 20, 20};
        s.room = b->rooms[0];
        InnerSide inner;
        inner.side = BOTTOM;
        inner.solid = std::make_shared<Room>(solid);
        inner.uv = {{{0.5, 0.5}, {0.5, 1}, {1, 1}, {1, 0.5}}};
        s.inner = inner;
    }
    const auto textured = texturedSides(b, segs);
    ASSERT_EQ(textured.size(), 12u);
    EXPECT_EQ(textured[BOTTOM].tex, 170);  // leans 20: metal floor
    EXPECT_EQ(textured[6 + BOTTOM].tex, 168);  // leans 40: metal wall
    EXPECT_EQ(textured[BOTTOM].uv, segs[0].inner->uv);
    EXPECT_EQ(textured[TOP].tex, 263);  // the rest in the hall's rock
    // The sides on the solid are drawn with it.
    const auto closed = closedSides(b, segs);
    EXPECT_EQ(closed.size(), 10u);
    EXPECT_TRUE(std::none_of(closed.begin(), closed.end(),
                             [](const ClosedSide& c) { return c.at.side == BOTTOM; }));
}

TEST(Surface, FaceMapIsMadeOncePerState) {
    const BlockoutRef b = blockoutOf({roomAt("hall", 0, 0, 0, 400, 40, 40)});
    EXPECT_EQ(faceMapOf(b), faceMapOf(b));
    EXPECT_EQ(faceMapOf(b)->size(), 11);
    const BlockoutRef other = blockoutOf({roomAt("hall", 0, 0, 0, 400, 40, 40)});
    EXPECT_NE(faceMapOf(other), faceMapOf(b));
}

}  // namespace
}  // namespace cubrik
