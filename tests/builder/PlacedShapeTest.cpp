/*
 * Checks shapeAt, which gives a shaped room its cut places in level units and an at map that moves
 * points of the room's box onto the shape. Cylinders and spheres are cut at their middle, though a
 * cylinder is not cut along its own y. A 12-sided sphere is cut where tan 15 degrees places the
 * cuts. Moved points and cuts land on a grid of 1/65536, and a plain room gets no placed shape.
 */
#include "cubrik/builder/PlacedShape.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cubrik/builder/Numbers.h"
#include "RoomMaker.h"

namespace cubrik {
namespace {

Room shapedRoom(Shape shape, int sides, int w, int h, int d) {
    return test::shapedAt(shape, sides, 0, 0, 0, w, h, d);
}

TEST(PlacedShape, CylinderCornersLandOnTheFixedGrid) {
    // A 40-unit cylinder at the origin, centred at 20 on x and z. Points on its axis or at a face
    // middle already lie on or inside the round surface and stay put, and y never moves.
    auto placed = shapeAt(shapedRoom(Shape::Cylinder, 8, 40, 40, 40));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->cuts[0], std::vector<double>{20});
    EXPECT_TRUE(placed->cuts[1].empty());
    EXPECT_EQ(placed->cuts[2], std::vector<double>{20});
    struct Case {
        V3 p, want;
    };
    const Case cases[] = {
        {{0, 0, 0}, {5.8578643798828125, 0, 5.8578643798828125}},  // 20 - 20 cos 45
        {{40, 40, 40}, {34.14213562011719, 40, 34.14213562011719}},
        {{0, 0, 20}, {0, 0, 20}},    // a face middle stays
        {{20, 0, 0}, {20, 0, 0}},
        {{20, 0, 20}, {20, 0, 20}},  // on the axis
        {{20, 17, 20}, {20, 17, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << " " << c.p.y << " " << c.p.z);
        EXPECT_EQ(placed->at(c.p), c.want);
    }
}

TEST(PlacedShape, SphereCornersAtOneOverRootThreeOfTheHalfSizes) {
    Room r = shapedRoom(Shape::Sphere, 8, 40, 20, 60);
    // The room is moved to x 100, so its middle and its x cut move to 120. Cuts and at work in
    // level coordinates, not relative to the room.
    r.x = 100;
    auto placed = shapeAt(r);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->cuts[0], std::vector<double>{120});
    EXPECT_EQ(placed->cuts[1], std::vector<double>{10});
    EXPECT_EQ(placed->cuts[2], std::vector<double>{30});
    const double s = 1 / std::sqrt(3.0);
    V3 hi = placed->at({140, 20, 60}), lo = placed->at({100, 0, 0});
    EXPECT_EQ(hi, (V3{fixed(120 + 20 * s), fixed(10 + 10 * s), fixed(30 + 30 * s)}));
    EXPECT_EQ(lo, (V3{fixed(120 - 20 * s), fixed(10 - 10 * s), fixed(30 - 30 * s)}));
    // The sphere's middle maps to itself.
    EXPECT_EQ(placed->at({120, 10, 30}), (V3{120, 10, 30}));
}

TEST(PlacedShape, CutsInLevelUnitsAreFixed) {
    auto placed = shapeAt(shapedRoom(Shape::Sphere, 12, 30, 30, 30));
    ASSERT_TRUE(placed);
    // tan 15 degrees is about 0.268, so the two cuts sit near 10.98 and 19.02 before they are
    // rounded to the grid.
    const double t = std::tan(std::numbers::pi / 12);
    EXPECT_EQ(placed->cuts[0], (std::vector<double>{fixed(15 - 15 * t), fixed(15 + 15 * t)}));
    for (double c : placed->cuts[0]) EXPECT_EQ(c * 65536, std::floor(c * 65536));
}

TEST(PlacedShape, ConeTopAndBoxes) {
    auto cone = shapeAt(shapedRoom(Shape::Cone, 4, 40, 40, 40));
    ASSERT_TRUE(cone);
    // A square cone: the top's corners go to an eighth of the base's way out.
    EXPECT_EQ(cone->at({0, 40, 0}), (V3{20 - 20 * CONE_TOP, 40, 20 - 20 * CONE_TOP}));
    EXPECT_EQ(cone->at({0, 0, 0}), (V3{0, 0, 0}));
    // A room made by roomAt has no shape, so shapeAt gives an empty result.
    EXPECT_FALSE(shapeAt(test::roomAt("b", 0, 0, 0, 10, 10, 10)));
}

}  // namespace
}  // namespace cubrik
