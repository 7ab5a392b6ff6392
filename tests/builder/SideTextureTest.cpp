#include "cubrik/builder/SideTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "RoomMaker.h"
#include "cubrik/builder/Corners.h"

namespace cubrik {
namespace {

using test::solidAt;

TEST(SideTexture, LevelIsCosThirtyDegrees) {
    EXPECT_DOUBLE_EQ(LEVEL, std::cos(std::acos(-1.0) / 6));
}

TEST(SideTexture, ThemeGivesCeilingOnTopFloorBelowAndWallAround) {
    struct Case {
        ThemeId theme;
        int floor, wall, ceiling;
    };
    for (const Case& c : {Case{ThemeId::Rock, 14, 1, 263}, Case{ThemeId::Metal, 170, 168, 162},
                          Case{ThemeId::Tech, 159, 192, 270}}) {
        SCOPED_TRACE(idOf(c.theme));
        const int want[6] = {c.wall, c.ceiling, c.wall, c.floor, c.wall, c.wall};
        SegmentBox s;
        s.hi = {20, 20, 20};
        for (int side = 0; side < 6; ++side) {
            EXPECT_EQ(textureFor(c.theme, side), want[side]) << "side " << side;
            EXPECT_EQ(sideTexture(c.theme, s, side), want[side]) << "side " << side;
        }
    }
}

// A segment above a turned solid, lying on its top with its bottom side.
SegmentBox onTopOf(const Room& solid, std::optional<int> look = {}, bool plain = false) {
    SegmentBox s;
    s.hi = {20, 20, 20};
    InnerSide inner;
    inner.side = BOTTOM;
    inner.solid = std::make_shared<Room>(solid);
    inner.look = look;
    inner.plain = plain;
    s.inner = inner;
    return s;
}

TEST(SideTexture, TurnedSolidsTopIsAFloorOnlyWhenNearLevel) {
    struct Case {
        std::array<double, 3> rot;
        bool floor;
    };
    const Case cases[] = {
        {{20, 0, 0}, true},
        {{40, 0, 0}, false},
        {{0, 0, -20}, true},
        {{0, 0, 40}, false},
        {{0, 75, 0}, true},   // turned about the upright only: still level
        {{50, 0, 0}, false},  // its own z is now the one nearest upright, and it leans 40
        {{80, 0, 0}, true},   // its own z stands 10 from upright: that face is the top now
        {{29, 0, 0}, true},
        {{31, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rot[0] << ", " << c.rot[1] << ", " << c.rot[2]);
        const SegmentBox s = onTopOf(solidAt(Shape::Box, 20, 20, 20, c.rot));
        EXPECT_EQ(sideTexture(ThemeId::Rock, s, BOTTOM), c.floor ? 14 : 1);
        // The segment's other sides are textured as they look.
        EXPECT_EQ(sideTexture(ThemeId::Rock, s, TOP), 263);
    }
}

TEST(SideTexture, SideOnTheSolidTakesTheLookOfTheFaceItLiesOn) {
    const Room level = solidAt(Shape::Box, 20, 20, 20, {0, 30, 0});
    // A front side lying on the solid's underside is textured as a ceiling.
    SegmentBox s = onTopOf(level, TOP);
    s.inner->side = 5;
    EXPECT_EQ(lookOf(s, 5), TOP);
    EXPECT_EQ(lookOf(s, 4), 4);
    EXPECT_EQ(sideTexture(ThemeId::Metal, s, 5), 162);
    // A bottom side lying on a face of the solid that looks like a wall is a wall.
    s = onTopOf(level, 2);
    EXPECT_EQ(lookOf(s, BOTTOM), 2);
    EXPECT_EQ(sideTexture(ThemeId::Metal, s, BOTTOM), 168);
    // Folded into a wall face: a wall, level or not.
    s = onTopOf(level, {}, true);
    EXPECT_EQ(sideTexture(ThemeId::Metal, s, BOTTOM), 168);
}

}  // namespace
}  // namespace cubrik
