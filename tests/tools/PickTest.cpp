#include "cubrik/tools/Pick.h"

#include <gtest/gtest.h>

#include "Helpers.h"

namespace cubrik::tools::test {
namespace {

TEST(Pick, BoxesInARoomArePickedThroughItsWalls) {
    auto b = stateOf({box("hall", 0, 0, 0, 100, 100, 100), solid("pillar", 40, 0, 40, 20, 50, 20),
                      box("beyond", 0, 0, 300, 50, 50, 50)});
    Ray ray{{50, 20, -100}, {0, 0, 1}};
    auto hit = pickBox(*b, ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->room, 1u);
    EXPECT_EQ(hit->point, (V3{50, 20, 40}));
    EXPECT_EQ(hit->normal, (V3{0, 0, -1}));
    // Past the pillar's height the room itself is hit; beyond it lies outside the room.
    auto high = pickBox(*b, Ray{{20, 80, -100}, {0, 0, 1}});
    ASSERT_TRUE(high);
    EXPECT_EQ(high->room, 0u);
}

TEST(Pick, FrontFacesOnly) {
    auto b = stateOf({box("hall", 0, 0, 0, 100, 100, 100)});
    EXPECT_FALSE(pickBox(*b, Ray{{50, 50, 50}, {0, -1, 0}}));  // from inside the room
    auto top = pickBox(*b, Ray{{50, 150, 50}, {0, -1, 0}});
    ASSERT_TRUE(top);
    EXPECT_EQ(top->normal, (V3{0, 1, 0}));
    EXPECT_FALSE(pickBox(*b, Ray{{50, 150, 50}, {0, 1, 0}}));  // behind the ray
}

TEST(Pick, TurnedSolidsByTheirOwnFrame) {
    Room s = solid("s", -20, -20, -20, 40, 40, 40);
    s.rot = {0, 45, 0};
    auto b = stateOf({s});
    // Turned 45 degrees about up, its edge faces the x axis: a ray along z at x 25 passes
    // outside the unturned box but meets the turned one.
    auto hit = pickBox(*b, Ray{{25, 0, -100}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.z, -3.284, 1e-3);  // 20 sqrt 2 - 25, on the edge's slope
    EXPECT_EQ(std::abs(hit->normal.x) + std::abs(hit->normal.y) + std::abs(hit->normal.z), 1);
    EXPECT_FALSE(pickBox(*b, Ray{{29, 0, -100}, {0, 0, 1}}));
}

TEST(Pick, FacesOfTheSelectedBox) {
    Room hall = box("hall", 0, 0, 0, 100, 60, 100);
    Room block = solid("block", 0, 0, 0, 100, 60, 100);
    Ray fromAbove{{50, 200, 50}, {0, -1, 0}};
    Ray fromFront{{50, 30, -100}, {0, 0, 1}};
    Ray fromInside{{50, 30, 50}, {1, 0, 0}};
    EXPECT_EQ(pickFace(hall, fromAbove), FaceId::YMinus);  // the floor, through the open top
    EXPECT_EQ(pickFace(block, fromAbove), FaceId::YPlus);
    EXPECT_EQ(pickFace(hall, fromFront), FaceId::ZMinus);
    EXPECT_EQ(pickFace(hall, fromInside), FaceId::XPlus);
    EXPECT_FALSE(pickFace(hall, Ray{{50, 200, 50}, {0, 1, 0}}));
    block.rot = {0, 10, 0};
    EXPECT_FALSE(pickFace(block, fromAbove));  // no faces for a turned solid
    EXPECT_EQ(faceFromNormal({0.2, -0.9, 0.3}), FaceId::YMinus);
    EXPECT_EQ(faceFromNormal({0, 0.1, 0.7}), FaceId::ZPlus);
}

}  // namespace
}  // namespace cubrik::tools::test
