#include "cubrik/builder/TextureCoords.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cubrik/builder/Corners.h"

namespace cubrik {
namespace {

SegmentBox plain(V3 lo, V3 hi) {
    SegmentBox s;
    s.lo = lo;
    s.hi = hi;
    return s;
}

void expectUvs(const SideUvs& got, const SideUvs& want) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_DOUBLE_EQ(got[c][0], want[c][0]);
        EXPECT_DOUBLE_EQ(got[c][1], want[c][1]);
    }
}

TEST(TextureCoords, LaidOnInWorldSpaceAndShiftedByWholeTiles) {
    struct Case {
        const char* name;
        int side;
        V3 lo, hi;
        SideUvs want;
    };
    const Case cases[] = {
        // Front, u along -x: -30 is rounded down to -40, so u runs 1.5 at x 10 and 0.5 at x 30.
        {"front", 5, {10, 0, 0}, {30, 20, 20}, {{{1.5, 0}, {1.5, 1}, {0.5, 1}, {0.5, 0}}}},
        {"top", 1, {0, 0, 0}, {40, 20, 20}, {{{0, 1}, {0, 0}, {2, 0}, {2, 1}}}},
        {"left, below zero", 0, {-10, -30, -25}, {0, -5, 15},
         {{{2.75, 0.25}, {2.75, 1.5}, {0.75, 1.5}, {0.75, 0.25}}}},
        // Far from the origin the numbers stay within the side's own few tiles.
        {"back, far out", 4, {20000, 0, 0}, {20010, 20, 20}, {{{0.5, 0}, {0.5, 1}, {0, 1}, {0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectUvs(sideUV(plain(c.lo, c.hi), c.side), c.want);
    }
}

TEST(TextureCoords, TilesRunOnAcrossSegments) {
    // Along a row of front sides of odd widths, a shared corner's u differs between the two
    // segments by whole tiles only, and u falls by one tile every 20 units along x.
    double x = 0;
    for (double w : {7.0, 13.0, 26.0, 31.0, 5.0}) {
        SideUvs a = sideUV(plain({x, 0, 0}, {x + w, 20, 20}), 5);
        SideUvs b = sideUV(plain({x + w, 0, 0}, {x + w + 9, 20, 20}), 5);
        // The front side's second and third corners are at its low and high x.
        const double shared = a[2][0] - b[1][0];
        EXPECT_DOUBLE_EQ(shared, std::round(shared)) << "at x " << x + w;
        EXPECT_DOUBLE_EQ(a[1][0] - a[2][0], w / CELL);
        x += w;
    }
}

TEST(TextureCoords, MeasureLaysTheSideAlongOtherAxes) {
    // Own x is the level's z: a side across z 10 to 30, laid on as a front side, gets the
    // numbers a front side across x 10 to 30 gets along the level's axes.
    const Measure own = [](V3 p) { return V3{p.z, p.y, -p.x}; };
    const std::array<V3, 4> corners = {V3{0, 20, 10}, V3{0, 0, 10}, V3{0, 0, 30}, V3{0, 20, 30}};
    expectUvs(sideUVBy(corners, 5, own), {{{1.5, 0}, {1.5, 1}, {0.5, 1}, {0.5, 0}}});
}

TEST(TextureCoords, SideAgainstATurnedSolidKeepsItsOwnNumbers) {
    SegmentBox s = plain({0, 0, 0}, {20, 20, 20});
    std::array<V3, 8> pts = segmentCorners(s);
    pts[0] = {17, 23, 1};  // corner 0 is on the top, front and right sides
    s.pts = pts;
    InnerSide inner;
    inner.side = 3;
    inner.uv = {{{0.25, 0.5}, {1, 2}, {3, 4}, {5, 6}}};
    s.inner = inner;
    expectUvs(sideUV(s, 3), inner.uv);
    // Other sides are laid on from the segment's own corners.
    EXPECT_EQ(sideCorners(s, 2)[0], (V3{17, 23, 1}));
    expectUvs(sideUV(s, 2), sideUVBy(sideCorners(s, 2), 2));
    EXPECT_DOUBLE_EQ(sideUV(s, 2)[0][1], (-23 + 40) / 20.0);
}

}  // namespace
}  // namespace cubrik
