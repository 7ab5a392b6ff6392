/*
 * Tests ShapeModel, which maps points of a shape's own measure, -1 to 1 per axis, onto a polygonal
 * cylinder, cone or sphere, and gives the planes each shape is cut at. The constructor takes the
 * shape, its side count and its axis index. cuts gives positions per axis, map and onto place
 * points, fit and apothem give corner and edge radii, and rims and rimAt describe the end edges.
 * shapeOf is checked for turning a room into a model.
 */
#include "cubrik/builder/ShapeModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "RoomMaker.h"

namespace cubrik {
namespace {

constexpr double PI = std::numbers::pi;
// Tangents of 15 and 22.5 degrees, used as expected cut positions.
constexpr double TAN15 = 0.267949192431;
constexpr double TAN22 = 0.414213562373;

using Cuts = std::vector<double>;

void expectCuts(const Cuts& got, const Cuts& want) {
    // Stops this helper on a count mismatch so the loop never indexes past got.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
}

// Angle in degrees, 0 to 360, and distance from the axis of an own-measure point across y.
double degreesAround(V3 u) {
    // atan2 gives -180 to 180, and negatives move up by 360. Values within 1e-9 below zero stay,
    // so a point on +x reads 0, not nearly 360.
    double a = std::atan2(u.z, u.x) * 180 / PI;
    return a < -1e-9 ? a + 360 : a;
}
double radiusAround(V3 u) { return std::hypot(u.x, u.z); }

TEST(ShapeModel, CylinderCutsBySides) {
    struct Case {
        int sides;
        Cuts x, z;
    };
    const Case cases[] = {
        {3, {}, {}},
        {4, {}, {}},
        {5, {0}, {}},
        {6, {}, {0}},
        {7, {0}, {0}},
        {8, {0}, {0}},
        {12, {TAN15, -TAN15}, {TAN15, -TAN15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sides);
        // Axis 1 is y, so cuts fall on x and z. 5 sides cut only x, 6 only z, 7 and 8 both.
        ShapeModel s(Shape::Cylinder, c.sides, 1);
        expectCuts(s.cuts()[0], c.x);
        EXPECT_TRUE(s.cuts()[1].empty());  // none along the axis
        expectCuts(s.cuts()[2], c.z);
    }
}

TEST(ShapeModel, CylinderCutsAreRoundedToNanoUnits) {
    ShapeModel s(Shape::Cylinder, 12, 1);
    // Cuts are rounded to nine decimals, so these compare exactly.
    EXPECT_EQ(s.cuts()[0][0], 0.267949192);
    EXPECT_EQ(s.cuts()[0][1], -0.267949192);
    EXPECT_EQ(ShapeModel(Shape::Cylinder, 8, 1).cuts()[0][0], 0.0);
}

TEST(ShapeModel, CylinderCutsFollowItsAxis) {
    // Across the axis the pair becomes y then z, so the cut an upright 5-sided cylinder puts on x
    // lands on y. For a cone along z the pair is x then y, so the 6-sided z cut lands on y.
    ShapeModel alongX(Shape::Cylinder, 5, 0);  // b = y, c = z
    expectCuts(alongX.cuts()[1], {0});
    EXPECT_TRUE(alongX.cuts()[0].empty());
    EXPECT_TRUE(alongX.cuts()[2].empty());
    ShapeModel alongZ(Shape::Cone, 6, 2);  // b = x, c = y
    expectCuts(alongZ.cuts()[1], {0});
    EXPECT_TRUE(alongZ.cuts()[0].empty());
    EXPECT_TRUE(alongZ.cuts()[2].empty());
}

TEST(ShapeModel, SphereCutsBySides) {
    struct Case {
        int sides;
        Cuts cuts;
    };
    const Case cases[] = {
        {4, {}},
        {6, {0}},
        {8, {0}},
        {10, {-TAN15, TAN15}},  // 10 / 4 rounds up to 3 pieces
        {12, {-TAN15, TAN15}},
        {16, {-TAN22, 0, TAN22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sides);
        ShapeModel s(Shape::Sphere, c.sides, 1);
        for (int k = 0; k < 3; ++k) expectCuts(s.cuts()[k], c.cuts);
        EXPECT_TRUE(s.rims().empty());
    }
}

TEST(ShapeModel, SphereMapsTheCubeOntoItself) {
    ShapeModel s(Shape::Sphere, 8, 1);
    V3 corner = s.map({1, 1, 1});
    // The cube corner goes onto the unit sphere, 1 / sqrt 3 per axis.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(corner[k], 1 / std::sqrt(3.0), 1e-15);
    V3 face = s.map({1, 0, 0});
    EXPECT_EQ(face, (V3{1, 0, 0}));
    V3 half = s.map({0.5, 0.5, 0});  // stays on its cube shell, radius 0.5
    EXPECT_NEAR(length(half), 0.5, 1e-15);
    EXPECT_EQ(s.map({0, 0, 0}), (V3{0, 0, 0}));
    V3 onto = s.onto({0.3, 0.4, 0});
    // (0.3, 0.4, 0) has length 0.5, so onto doubles it.
    EXPECT_NEAR(onto.x, 0.6, 1e-15);
    EXPECT_NEAR(onto.y, 0.8, 1e-15);
}

TEST(ShapeModel, SquareCylinderIsTheBox) {
    ShapeModel s(Shape::Cylinder, 4, 1);
    // A square's corners sit at radius sqrt 2, on the box corners, so map leaves points in place.
    EXPECT_NEAR(s.fit(), std::sqrt(2.0), 1e-12);
    for (const auto& cuts : s.cuts()) EXPECT_TRUE(cuts.empty());
    const V3 points[] = {{1, 1, 1}, {-1, -1, -1}, {1, 0, -1}, {0.5, 0.3, 0}, {0.2, 0, -0.7}};
    for (V3 u : points) {
        V3 m = s.map(u);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(m[k], u[k], 1e-12);
    }
}

TEST(ShapeModel, OctagonTakesBoxCornersToItsDiagonalCorners) {
    ShapeModel s(Shape::Cylinder, 8, 1);
    EXPECT_NEAR(s.fit(), 1, 1e-15);
    struct Case {
        V3 u;
        double degrees, radius;
    };
    const Case cases[] = {
        {{1, -1, 1}, 45, 1},  {{-1, 1, 1}, 135, 1}, {{-1, 0, -1}, 225, 1}, {{1, 0, -1}, 315, 1},
        {{1, 0, 0}, 0, 1},    {{0, 0, 1}, 90, 1},   {{0.5, 0, 0.5}, 45, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        V3 m = s.map(c.u);
        // Adding 1e-9 and folding by 360 turns a result just under 360 into about 0.
        EXPECT_NEAR(std::fmod(degreesAround(m) + 1e-9, 360), c.degrees, 1e-7);
        EXPECT_NEAR(radiusAround(m), c.radius, 1e-12);
        EXPECT_EQ(m.y, c.u.y);
    }
}

TEST(ShapeModel, TriangleFitAndAnchors) {
    ShapeModel s(Shape::Cylinder, 3, 1);
    EXPECT_NEAR(s.fit(), 1.035276, 1e-6);
    for (const auto& cuts : s.cuts()) EXPECT_TRUE(cuts.empty());
    // Three box corners go to the three polygon corners.
    struct Case {
        V3 u;
        double degrees;
    };
    // Corners are 120 degrees apart, starting at 45.
    const Case corners[] = {{{1, 0, 1}, 45}, {{-1, 0, 1}, 165}, {{-1, 0, -1}, 285}};
    for (const Case& c : corners) {
        SCOPED_TRACE(c.degrees);
        V3 m = s.map(c.u);
        EXPECT_NEAR(degreesAround(m), c.degrees, 1e-9);
        EXPECT_NEAR(radiusAround(m), s.fit(), 1e-12);
    }
    // The fourth has no corner of its own: it lands in the middle of the edge from 285 to 45.
    V3 m = s.map({1, 0, -1});
    // The point midway from 285 to 405 is at 345. It lies at the apothem, which for a triangle is
    // half the corner radius.
    EXPECT_NEAR(degreesAround(m), 345, 1e-9);
    EXPECT_NEAR(radiusAround(m), s.apothem(), 1e-12);
    EXPECT_NEAR(s.apothem(), s.fit() / 2, 1e-12);
}

TEST(ShapeModel, ConeNarrowsToItsTopAlongItsAxis) {
    ShapeModel up(Shape::Cone, 8, 1);
    EXPECT_NEAR(radiusAround(up.map({1, -1, 1})), 1, 1e-12);
    EXPECT_NEAR(radiusAround(up.map({1, 1, 1})), CONE_TOP, 1e-12);
    // The radius falls straight from 1 at y = -1 to CONE_TOP at y = 1, so at y = 0 it is their
    // mean.
    EXPECT_NEAR(radiusAround(up.map({1, 0, 1})), (1 + CONE_TOP) / 2, 1e-12);

    ShapeModel alongX(Shape::Cone, 8, 0);  // points along +x
    V3 base = alongX.map({-1, 1, 1}), top = alongX.map({1, 1, 1});
    EXPECT_NEAR(std::hypot(base.y, base.z), 1, 1e-12);
    EXPECT_NEAR(std::hypot(top.y, top.z), CONE_TOP, 1e-12);
    EXPECT_EQ(top.x, 1);

    auto rims = up.rims();
    // The base's 8 edges come first, then the top's 8. Each piece is a chord of 2 r sin(pi / 8).
    ASSERT_EQ(rims.size(), 16u);
    EXPECT_EQ(rims[0].at.y, -1);
    EXPECT_NEAR(radiusAround(rims[0].at), 1, 1e-12);
    EXPECT_EQ(rims[8].at.y, 1);
    EXPECT_NEAR(radiusAround(rims[8].at), CONE_TOP, 1e-12);
    EXPECT_NEAR(rims[0].piece, 2 * std::sin(PI / 8), 1e-12);
    EXPECT_NEAR(rims[8].piece, 2 * CONE_TOP * std::sin(PI / 8), 1e-12);
}

TEST(ShapeModel, OntoMeetsTheSurface) {
    ShapeModel box(Shape::Cylinder, 4, 1);  // the square: its sides at 1
    struct Case {
        V3 u;
        bool flat;
        V3 want;
    };
    // onto scales until the point first reaches a side or an end, so (0.1, 0.5, 0.2) doubles to
    // reach y = 1. With flat set, y is kept and only x and z scale.
    const Case cases[] = {
        {{0.5, 0.2, 0}, false, {1, 0.4, 0}},    // through the side
        {{0.1, 0.5, 0.2}, false, {0.2, 1, 0.4}},  // through the top end
        {{0.5, 0.2, 0}, true, {0.5, 0.2, 0}},   // inside its end: stays
        {{2, 1, 1}, true, {1, 1, 0.5}},         // kept on its end, pulled onto the side
        {{0, 0, 0}, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        V3 got = box.onto(c.u, c.flat);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], c.want[k], 1e-12) << k;
    }
    // A cone's side leans in: at its top the side is at CONE_TOP of the base.
    ShapeModel cone(Shape::Cone, 4, 1);
    V3 top = cone.onto({1, 1, 0}, true);
    EXPECT_NEAR(top.x, CONE_TOP, 1e-12);
    V3 side = cone.onto({1, 0, 0});  // halfway up: (1 + top) / 2
    EXPECT_NEAR(side.x, (1 + CONE_TOP) / 2, 1e-12);
    EXPECT_EQ(side.y, 0);
}

TEST(ShapeModel, RimAtGivesPlaceAlongPieceAndWayIn) {
    ShapeModel s(Shape::Cylinder, 4, 1);  // rim corners at (+-1, +-1) across x and z
    // (0, 1, 1) is midway along the top edge from (-1, 1, 1) to (1, 1, 1), so t is 0.5.
    RimPoint mid = s.rimAt({0, 1, 1});
    EXPECT_NEAR(mid.t, 0.5, 1e-12);
    EXPECT_NEAR(mid.inward.x, 0, 1e-12);
    EXPECT_EQ(mid.inward.y, -1);
    EXPECT_NEAR(mid.inward.z, -1, 1e-12);
    RimPoint low = s.rimAt({1, -1, 1});  // a corner: the end of its piece
    EXPECT_EQ(low.inward.y, 1);
    EXPECT_TRUE(low.t == 0 || low.t == 1);
    EXPECT_EQ(s.rimAt({3, 0, 5}).t, 0);  // past the corner: kept within the piece
}

TEST(ShapeModel, ShapeOfABoxIsNothing) {
    Room r = test::roomAt("a", 0, 0, 0, 10, 10, 10);
    // A plain box room gives no model.
    EXPECT_FALSE(shapeOf(r));
    r.shape = Shape::Polygon;
    r.sideCount = 6;
    auto s = shapeOf(r);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->kind(), Shape::Cylinder);
    EXPECT_EQ(s->sides(), 6);
}

}  // namespace
}  // namespace cubrik
