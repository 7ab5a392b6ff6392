/*
 * Exercises the Span helpers: overlaps, subtract into slabs, span of a Room, the crossBox ray
 * test, and Projection's perspective matrix. Unlike the grids' near queries, overlaps needs shared
 * volume, and subtract returns its slabs in a fixed order that callers can compare against.
 */
#include "cubrik/builder/Span.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "cubrik/builder/Projection.h"

namespace cubrik {
namespace {

Span box(double x0, double y0, double z0, double x1, double y1, double z1) {
    return {{x0, y0, z0}, {x1, y1, z1}};
}

TEST(Span, OverlapNeedsSharedVolume) {
    Span a = box(0, 0, 0, 10, 10, 10);
    EXPECT_TRUE(overlaps(a, box(5, 5, 5, 15, 15, 15)));
    // Sharing a face, edge or corner leaves zero volume, so none of these count.
    EXPECT_FALSE(overlaps(a, box(10, 0, 0, 20, 10, 10)));   // touching face
    EXPECT_FALSE(overlaps(a, box(10, 10, 0, 20, 20, 10)));  // touching edge
    EXPECT_FALSE(overlaps(a, box(10, 10, 10, 20, 20, 20))); // touching corner
}

TEST(Span, SubtractOfTouchingBoxesGivesTheFirst) {
    Span a = box(0, 0, 0, 10, 10, 10);
    // The second box only touches the first, so nothing is cut and the first comes back whole as a
    // single slab.
    Slabs s = subtract(a, box(10, 0, 0, 20, 10, 10));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0], a);
}

TEST(Span, SubtractOfCoveringBoxGivesNothing) {
    EXPECT_TRUE(subtract(box(2, 2, 2, 4, 4, 4), box(0, 0, 0, 10, 10, 10)).empty());
}

// The slabs are cut x first over the full y and z ranges, then y only within the hole's x range,
// then z within both. The six pieces therefore never overlap.
TEST(Span, SubtractOfMiddleGivesSixSlabsInOrder) {
    Slabs s = subtract(box(0, 0, 0, 10, 10, 10), box(2, 2, 2, 4, 4, 4));
    std::vector<Span> want = {
        box(0, 0, 0, 2, 10, 10), box(4, 0, 0, 10, 10, 10),  // x below, above
        box(2, 0, 0, 4, 2, 10),  box(2, 4, 0, 4, 10, 10),   // y, within x 2..4
        box(2, 2, 0, 4, 4, 2),   box(2, 2, 4, 4, 4, 10),    // z, within x and y 2..4
    };
    ASSERT_EQ(s.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(s[i], want[i]) << "slab " << i;
}

TEST(Span, SpanOfRoom) {
    Room r;
    r.x = -5; r.y = 2; r.z = 3; r.w = 10; r.h = 20; r.d = 30;
    // Each axis runs from the position to the position plus the size, e.g. x from -5 to -5 + 10 =
    // 5.
    EXPECT_EQ(span(r), box(-5, 2, 3, 5, 22, 33));
}

// The one ray-and-box test the view's picking and the tools share.
TEST(Span, RayCrossesABox) {
    const Span b = box(0, 0, 0, 10, 10, 10);
    struct Case {
        const char* what;
        V3 origin, dir;
        std::optional<BoxCrossing> want;
    } cases[] = {
        {"straight through", {-5, 5, 5}, {1, 0, 0}, BoxCrossing{5, 15}},
        {"a long direction", {-5, 5, 5}, {2, 0, 0}, BoxCrossing{2.5, 7.5}},
        {"from inside", {5, 5, 5}, {0, 0, -1}, BoxCrossing{0, 5}},
        {"diagonally", {-1, -1, -1}, {1, 1, 1}, BoxCrossing{1, 11}},
        {"alongside", {-5, 11, 5}, {1, 0, 0}, std::nullopt},
        {"along a face", {-5, 10, 5}, {1, 0, 0}, BoxCrossing{5, 15}},
        {"behind", {20, 5, 5}, {1, 0, 0}, std::nullopt},
        {"passing a corner", {-5, 0, 5}, {1, -1, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto got = crossBox(c.origin, c.dir, b);
        ASSERT_EQ(got.has_value(), c.want.has_value());
        // With no crossing there are no in and out values to compare.
        if (!got) continue;
        EXPECT_DOUBLE_EQ(got->in, c.want->in);
        EXPECT_DOUBLE_EQ(got->out, c.want->out);
    }
}

TEST(Projection, PerspectiveMapsTheFrustumToTheCube) {
    // 90 degrees up and down, twice as wide as high, from 1 to 100.
    const auto m = perspective(90, 2, 1, 100);
    // m is column-major: output row r is m[r]*x + m[4+r]*y + m[8+r]*z + m[12+r], then divided by
    // w.
    auto project = [&](V3 p) {
        double out[4];
        for (int row = 0; row < 4; ++row)
            out[row] = m[row] * p.x + m[4 + row] * p.y + m[8 + row] * p.z + m[12 + row];
        return V3{out[0] / out[3], out[1] / out[3], out[2] / out[3]};
    };
    auto expectNear = [](V3 got, V3 want) {
        EXPECT_NEAR(got.x, want.x, 1e-12);
        EXPECT_NEAR(got.y, want.y, 1e-12);
        EXPECT_NEAR(got.z, want.z, 1e-12);
    };
    expectNear(project({0, 0, -1}), {0, 0, -1});     // the middle of the near plane
    expectNear(project({0, 0, -100}), {0, 0, 1});    // of the far plane
    // The camera looks down -z. At depth 10 with 45 degrees each way up and down, the half height
    // is 10 and the half width is 20, so (20, 10, -10) lands on x = y = 1 at the same depth as the
    // centre.
    expectNear(project({20, 10, -10}), {1, 1, project({0, 0, -10}).z});  // the top right edge
}

}  // namespace
}  // namespace cubrik
