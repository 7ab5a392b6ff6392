#include "cubrik/builder/Warp.h"

#include <gtest/gtest.h>

#include <cmath>

#include "RoomMaker.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Numbers.h"
#include "cubrik/builder/PlacedShape.h"

namespace cubrik {
namespace {

SegmentBox seg(const BlockoutRef& b, int room, V3 lo, V3 hi) {
    SegmentBox s;
    s.lo = lo, s.hi = hi;
    s.room = b->rooms[room];
    return s;
}

// The four segments a lone 40-unit octagonal cylinder is cut into.
Segments quarters(const BlockoutRef& b, int room) {
    Segments segs;
    for (double x : {0, 20})
        for (double z : {0, 20}) segs.push_back(seg(b, room, {x, 0, z}, {x + 20, 40, z + 20}));
    return segs;
}

// Every corner of the segments at p, which must all be the same.
V3 cornerThere(const Segments& segs, V3 p) {
    std::optional<V3> found;
    for (const SegmentBox& s : segs)
        for (int c = 0; c < 8; ++c) {
            if (cornerAt(s.span(), c) != p) continue;
            V3 q = cornerAt(s, c);
            if (found) {
                EXPECT_EQ(q, *found);
            }
            found = q;
        }
    EXPECT_TRUE(found);
    return found.value_or(p);
}

TEST(Warp, CylinderRoomBendsItsOwnSegments) {
    auto b = test::blockoutOf({test::shapedAt(Shape::Cylinder, 8, 0, 0, 0, 40, 40, 40)});
    Segments segs = quarters(b, 0);
    warp(*b, segs);
    for (const SegmentBox& s : segs) {
        EXPECT_TRUE(s.pts);
        EXPECT_EQ(s.bent, b->rooms[0]);
    }
    EXPECT_EQ(segs[0].span(), (Span{{0, 0, 0}, {20, 40, 20}}));  // spans stay as cut
    const double in = 5.8578643798828125, out = 34.14213562011719;
    struct Case {
        V3 p, want;
    };
    const Case cases[] = {
        {{0, 0, 0}, {in, 0, in}},     {{40, 40, 40}, {out, 40, out}}, {{0, 40, 40}, {in, 40, out}},
        {{0, 0, 20}, {0, 0, 20}},     {{20, 0, 0}, {20, 0, 0}},       {{20, 0, 20}, {20, 0, 20}},
        {{20, 40, 20}, {20, 40, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << " " << c.p.y << " " << c.p.z);
        EXPECT_EQ(cornerThere(segs, c.p), c.want);
    }
}

TEST(Warp, ShapedRoomMovesOnlyItsOwnCorners) {
    // A room beside the cylinder, its corners on the cylinder's face between its own corners.
    auto b = test::blockoutOf({test::shapedAt(Shape::Cylinder, 8, 0, 0, 0, 40, 40, 40),
                               test::roomAt("side", 40, 0, 10, 20, 40, 20)});
    Segments segs = quarters(b, 0);
    segs.push_back(seg(b, 1, {40, 0, 10}, {60, 40, 30}));
    warp(*b, segs);
    EXPECT_FALSE(segs[4].pts);
    EXPECT_FALSE(segs[4].bent);
}

TEST(Warp, ShapedSolidMovesAnyPointOnItsBox) {
    Room column = test::shapedAt(Shape::Cylinder, 8, 0, 0, 0, 40, 40, 40);
    column.solid = true;
    auto b = test::blockoutOf({test::roomAt("room", -20, 0, -20, 100, 40, 100), column});
    Segments segs{seg(b, 0, {40, 0, 10}, {60, 40, 30}), seg(b, 0, {60, 0, 10}, {80, 40, 30})};
    warp(*b, segs);
    ASSERT_TRUE(segs[0].pts);
    EXPECT_EQ(segs[0].bent, b->rooms[1]);
    EXPECT_EQ(cornerAt(segs[0], 2), shapeAt(column)->at({40, 0, 10}));
    EXPECT_NE(cornerAt(segs[0], 2), (V3{40, 0, 10}));
    EXPECT_EQ(cornerAt(segs[0], 0), (V3{60, 40, 10}));  // off the box: stays
    EXPECT_FALSE(segs[1].pts);                           // touches the box nowhere
}

TEST(Warp, LaterShapeMovesASharedPointForEverySegment) {
    auto b = test::blockoutOf({test::shapedAt(Shape::Sphere, 8, 0, 0, 0, 40, 40, 40),
                               test::shapedAt(Shape::Sphere, 8, 40, 0, 0, 40, 40, 40)});
    Segments segs;
    for (int r = 0; r < 2; ++r)
        for (double x : {0, 20})
            for (double y : {0, 20})
                for (double z : {0, 20}) {
                    double x0 = x + 40 * r;
                    segs.push_back(seg(b, r, {x0, y, z}, {x0 + 20, y + 20, z + 20}));
                }
    warp(*b, segs);
    const double s = 1 / std::sqrt(3.0);
    V3 shared = cornerThere(segs, {40, 0, 0});  // identical in all four segments on it
    EXPECT_EQ(shared, (V3{fixed(60 - 20 * s), fixed(20 - 20 * s), fixed(20 - 20 * s)}));
    EXPECT_EQ(cornerThere(segs, {0, 0, 0}),
              (V3{fixed(20 - 20 * s), fixed(20 - 20 * s), fixed(20 - 20 * s)}));
    // The first sphere's segment on the shared face was bent first at a corner the second moved.
    EXPECT_EQ(segs[4].bent, b->rooms[1]);  // x 20..40, y 0..20, z 0..20: corner 0 is shared
    EXPECT_EQ(segs[0].bent, b->rooms[0]);
}

TEST(Warp, SegmentAroundATurnedSolidMovesOnlyCornersOfPlainSegments) {
    auto b = test::blockoutOf({test::shapedAt(Shape::Cylinder, 8, 0, 0, 0, 40, 40, 40)});
    Segments segs = quarters(b, 0);
    SegmentBox leaning = seg(b, 0, {0, 0, 0}, {10, 10, 10});
    std::array<V3, 8> pts;
    for (int c = 0; c < 8; ++c) pts[c] = cornerAt(leaning.span(), c);
    leaning.pts = pts;
    segs.push_back(leaning);
    warp(*b, segs);
    const SegmentBox& after = segs.back();
    EXPECT_EQ(cornerAt(after, 2), (V3{5.8578643798828125, 0, 5.8578643798828125}));
    EXPECT_EQ(cornerAt(after, 4), (V3{10, 10, 10}));  // its own corner, on no plain segment
    EXPECT_EQ(after.bent, b->rooms[0]);
}

TEST(Warp, NothingShapedChangesNothing) {
    auto b = test::blockoutOf({test::roomAt("a", 0, 0, 0, 40, 40, 40)});
    Segments segs = quarters(b, 0);
    warp(*b, segs);
    for (const SegmentBox& s : segs) {
        EXPECT_FALSE(s.pts);
        EXPECT_FALSE(s.bent);
    }
}

}  // namespace
}  // namespace cubrik
