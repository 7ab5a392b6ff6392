#include "cubrik/builder/SolidMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "RoomMaker.h"

namespace cubrik {
namespace {

Room solid(Shape shape, int w, int h, int d, std::array<double, 3> rot = {0, 0, 0}) {
    return test::solidAt(shape, w, h, d, rot);
}

void expectNear(V3 got, V3 want, double tol = 1e-9) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << k;
}

TEST(SolidMeasure, OwnMeasureFollowsTheTurn) {
    Room r = solid(Shape::Box, 40, 20, 10, {0, 90, 0});  // own z along the level's -x
    auto own = ownOf(r);
    expectNear(own({20 + 5, 10, 5}), {0, 0, -1});  // middle plus half of own z, along level x
    expectNear(own({20, 10, 5 + 20}), {1, 0, 0});  // own x along the level's z
    expectNear(own({20, 20, 5}), {0, 1, 0});
    expectNear(ownOf(solid(Shape::Box, 40, 20, 10))({40, 0, 5}), {1, -1, 0});
}

TEST(SolidMeasure, DepthIsZeroAtTheMiddleAndOneOnTheSurface) {
    struct Case {
        Shape shape;
        V3 p;
        double depth;
    };
    const Case cases[] = {
        {Shape::Box, {20, 20, 20}, 0},      {Shape::Box, {40, 20, 30}, 1},
        {Shape::Box, {60, 20, 20}, 2},      {Shape::Sphere, {20, 20, 20}, 0},
        {Shape::Sphere, {30, 20, 20}, 0.5}, {Shape::Sphere, {20 + 20 / std::sqrt(2.0), 20 + 20 / std::sqrt(2.0), 20}, 1},
        {Shape::Sphere, {40, 40, 20}, std::sqrt(2.0)},
        {Shape::Cylinder, {20, 40, 20}, 1},  // on its top end
        {Shape::Cylinder, {40, 20, 20}, 1},  // an octagon corner on the side
        {Shape::Cylinder, {40, 20, 40}, std::sqrt(2.0)},  // the box corner, out past the side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.shape) << " " << c.p.x << " " << c.p.y << " " << c.p.z);
        EXPECT_NEAR(shapeDepth(solid(c.shape, 40, 40, 40))(c.p), c.depth, 1e-9);
    }
}

TEST(SolidMeasure, ReachOfTurnedBoxesAndShapes) {
    const double r2 = std::sqrt(2.0);
    struct Case {
        const char* what;
        Room room;
        Span want;
    };
    const Case cases[] = {
        {"box", solid(Shape::Box, 20, 10, 20), {{0, 0, 0}, {20, 10, 20}}},
        {"box turned 45", solid(Shape::Box, 20, 10, 20, {0, 45, 0}),
         {{10 - 10 * r2, 0, 10 - 10 * r2}, {10 + 10 * r2, 10, 10 + 10 * r2}}},
        // An ellipsoid turned a quarter swaps its reach across.
        {"sphere turned 90", solid(Shape::Sphere, 40, 20, 20, {0, 90, 0}),
         {{10, 0, -10}, {30, 20, 30}}},
        // An octagon turned 45 still has corners on the axes.
        {"cylinder turned 45", solid(Shape::Cylinder, 40, 40, 40, {0, 45, 0}),
         {{0, 0, 0}, {40, 40, 40}}},
        {"cylinder", solid(Shape::Cylinder, 40, 40, 40), {{0, 0, 0}, {40, 40, 40}}},
        {"cone on its side", solid(Shape::Cone, 40, 40, 40, {0, 0, 90}),
         {{0, 0, 0}, {40, 40, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Span s = reachOfShape(c.room);
        expectNear(s.lo, c.want.lo);
        expectNear(s.hi, c.want.hi);
    }
}

}  // namespace
}  // namespace cubrik
