#include "cubrik/builder/ShapeCuts.h"

#include <gtest/gtest.h>

#include "RoomMaker.h"

namespace cubrik {
namespace {

TEST(ShapeCuts, OnlyRealUnturnedShapesInDrawingOrder) {
    Room turnedSphere = test::shapedAt(Shape::Sphere, 8, 0, 0, 0, 40, 40, 40);
    turnedSphere.solid = true;
    turnedSphere.rot = std::array<double, 3>{0, 30, 0};
    Room flatCylinder = test::shapedAt(Shape::Cylinder, 8, 0, 0, 0, 40, 0, 40);
    Room column = test::shapedAt(Shape::Cylinder, 8, 100, 0, 0, 20, 40, 20);
    column.solid = true;
    Room unturned = turnedSphere;
    unturned.rot = std::array<double, 3>{360, 0, 0};
    auto b = test::blockoutOf({test::roomAt("box", 0, 0, 0, 40, 40, 40), turnedSphere,
                               flatCylinder, column, unturned});
    auto cuts = shapeCuts(*b);
    ASSERT_EQ(cuts.size(), 2u);
    EXPECT_EQ(cuts[0].box, (Span{{100, 0, 0}, {120, 40, 20}}));
    EXPECT_EQ(cuts[0].at[0], std::vector<double>{110});
    EXPECT_TRUE(cuts[0].at[1].empty());
    EXPECT_EQ(cuts[0].at[2], std::vector<double>{10});
    for (int k = 0; k < 3; ++k) EXPECT_EQ(cuts[1].at[k], std::vector<double>{20});
}

TEST(ShapeCuts, MeetingCountsTouching) {
    Span a{{0, 0, 0}, {10, 10, 10}};
    EXPECT_TRUE(meets(a, {{5, 5, 5}, {15, 15, 15}}));
    EXPECT_TRUE(meets(a, {{10, 0, 0}, {20, 10, 10}}));    // a face
    EXPECT_TRUE(meets(a, {{10, 10, 10}, {20, 20, 20}}));  // a corner
    EXPECT_FALSE(meets(a, {{10.5, 0, 0}, {20, 10, 10}}));
    EXPECT_FALSE(meets(a, {{0, 0, -5}, {10, 10, -1}}));
}

}  // namespace
}  // namespace cubrik
