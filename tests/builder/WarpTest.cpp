/*
 * Checks warp, which moves segment corners onto the surfaces of shaped rooms, both on hand-made
 * segments and through the whole buildSegments build. After warp, a moved segment holds its own
 * corners in pts and names the shaped room that last moved it in bent, while its span stays as
 * cut. cornerThere gathers the moved corner from every segment sharing a plain point and requires
 * them all to agree; this is how the tests check that shared corners move together. The
 * ShapedBuild cases check segment counts, convexity of bent cells, and that bending keeps each
 * face join unchanged.
 */
#include "cubrik/builder/Warp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "RoomMaker.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/ShapeCuts.h"
#include "cubrik/builder/Numbers.h"
#include "cubrik/builder/PlacedShape.h"
#include "cubrik/builder/Segments.h"

namespace cubrik {
namespace {

// Builds a plain segment of room index room with the given bounds; pts and bent keep their default
// state, which the tests read as unmoved.
SegmentBox seg(const BlockoutRef& b, int room, V3 lo, V3 hi) {
    SegmentBox s;
    s.lo = lo, s.hi = hi;
    s.room = b->rooms[room];
    return s;
}

// The four segments a lone 40-unit octagonal cylinder is cut into.
Segments quarters(const BlockoutRef& b, int room) {
    // Cuts the 40 x 40 footprint into four full-height 20 x 20 columns, with x outer and z inner,
    // so index 0 is the quarter at x 0, z 0.
    Segments segs;
    for (double x : {0, 20})
        for (double z : {0, 20}) segs.push_back(seg(b, room, {x, 0, z}, {x + 20, 40, z + 20}));
    return segs;
}

// Every corner of the segments at p, which must all be the same.
V3 cornerThere(const Segments& segs, V3 p) {
    // Scans all eight corners of every segment. A corner counts when its plain span corner equals
    // p, and its moved value must match every earlier match. With no match the EXPECT fails and p
    // itself is returned.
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
    // These are 20 - 20/√2 and 20 + 20/√2: a box corner is pulled along its diagonal onto the
    // octagon's corner, 20 from the axis at (20, 20). Face middles such as (0, 0, 20) already lie
    // at 20 and stay put.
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
    // The side room's corners lie on the cylinder's x 40 face, yet it is not the shaped room, so
    // it gets no pts and no bent.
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
    // A solid shape moves corners of another room's segments wherever they lie on its box: corner
    // 2, at (40, 0, 10), goes wherever shapeAt(column)->at sends it.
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
    // s is 1/√3, so a box corner moved along its diagonal ends 20 from its sphere's middle. (0, 0,
    // 0) lands at 20 - 20/√3 about (20, 20, 20). The shared (40, 0, 0) takes the second sphere's
    // move about (60, 20, 20) in all four segments, so the later shape wins.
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
    // This segment already carries its own pts (here its plain corners). Only its corners that
    // coincide with a plain segment's corner are moved: corner 2, at the origin, matches quarter
    // 0's corner and goes onto the octagon.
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
    // A blockout with only box rooms leaves every segment unmoved.
    warp(*b, segs);
    for (const SegmentBox& s : segs) {
        EXPECT_FALSE(s.pts);
        EXPECT_FALSE(s.bent);
    }
}

// ---- Through the whole build ----

TEST(ShapedBuild, LoneCylinderRoom) {
    auto b = test::blockoutOf({test::shapedAt(Shape::Cylinder, 8, 0, 0, 0, 40, 40, 40)});
    // Through the build, the lone cylinder comes out as the same four quarters, in the same order
    // as quarters, each bent by room 0.
    Segments segs = buildSegments(b);
    ASSERT_EQ(segs.size(), 4u);
    const Span want[] = {{{0, 0, 0}, {20, 40, 20}}, {{0, 0, 20}, {20, 40, 40}},
                         {{20, 0, 0}, {40, 40, 20}}, {{20, 0, 20}, {40, 40, 40}}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(segs[i].span(), want[i]);
        EXPECT_TRUE(segs[i].pts);
        EXPECT_EQ(segs[i].bent, b->rooms[0]);
    }
    EXPECT_EQ(cornerThere(segs, {0, 0, 0}), (V3{5.8578643798828125, 0, 5.8578643798828125}));
    EXPECT_EQ(cornerThere(segs, {40, 40, 40}), (V3{34.14213562011719, 40, 34.14213562011719}));
    EXPECT_EQ(cornerThere(segs, {0, 0, 20}), (V3{0, 0, 20}));
    EXPECT_EQ(cornerThere(segs, {20, 0, 20}), (V3{20, 0, 20}));
}

TEST(ShapedBuild, TriangleComesOutFlatWhereACornerLandsOnAnEdge) {
    auto b = test::blockoutOf({test::shapedAt(Shape::Cylinder, 3, 0, 0, 0, 40, 40, 40)});
    Segments segs = buildSegments(b);
    ASSERT_EQ(segs.size(), 1u);
    ASSERT_TRUE(segs[0].pts);
    // A 3-sided cylinder builds as one segment; a corner landing on an edge leaves two sides in
    // one plane. That fails convex at its default tolerance but passes at -0.05, which allows flat
    // sides but not sides bent inward.
    EXPECT_FALSE(convex(*segs[0].pts));       // two of its sides lie in one plane
    EXPECT_TRUE(convex(*segs[0].pts, -0.05));  // but none is bent inward
}

TEST(ShapedBuild, SolidCylinderCarvesAColumnOutOfARoom) {
    Room column = test::shapedAt(Shape::Cylinder, 8, 40, 0, 40, 20, 40, 20);
    column.solid = true;
    auto b = test::blockoutOf({test::roomAt("room", 0, 0, 0, 100, 40, 100), column});
    Segments segs = buildSegments(b);
    // The plain build's 8 segments, each cut again at the column's middle where it meets it.
    ASSERT_EQ(segs.size(), 12u);
    // The column spans x and z 40..60 and sits in a room spanning 0..100.
    const Span column_ = span(column);
    int bent = 0;
    for (const SegmentBox& s : segs) {
        EXPECT_EQ(s.room, b->rooms[0]);
        EXPECT_TRUE(convex(segmentCorners(s), -0.05));
        bent += s.bent == b->rooms[1];
        for (int c = 0; c < 8; ++c) {
            V3 was = cornerAt(s.span(), c), now = cornerAt(s, c);
            // Judged on the plain corner: only corners within the column's box footprint may move,
            // and they must keep their height.
            bool onColumn = was.x >= 40 && was.x <= 60 && was.z >= 40 && was.z <= 60;
            if (!onColumn) {
                EXPECT_EQ(now, was);
                continue;
            }
            // Every corner on the column's box is now on the octagon, 10 from its axis.
            EXPECT_NEAR(std::hypot(now.x - 50, now.z - 50), 10, 1e-4);
            EXPECT_EQ(now.y, was.y);
            EXPECT_TRUE(meets(s.span(), column_));
        }
    }
    // Every one of the 12 segments meets the column, so room 1 bends all of them.
    EXPECT_EQ(bent, 12);
    // The box corner (40, 0, 40) moves along the diagonal to 10 from the axis at (50, 50): 50 -
    // 10√0.5 on both x and z. The face middle (40, 0, 50) is already 10 away and stays.
    EXPECT_EQ(cornerThere(segs, {40, 0, 40}), (V3{fixed(50 - 10 * std::sqrt(0.5)), 0,
                                                  fixed(50 - 10 * std::sqrt(0.5))}));
    EXPECT_EQ(cornerThere(segs, {40, 0, 50}), (V3{40, 0, 50}));
}

// A shape never changes which segments exist or how they join: every side shares its face
// with the same sides as before the corners moved.
TEST(ShapedBuild, BendingKeepsEveryJoin) {
    Room column = test::shapedAt(Shape::Sphere, 12, 30, 10, 30, 40, 20, 40);
    column.solid = true;
    Room alongX = test::shapedAt(Shape::Cone, 7, 0, 0, 0, 60, 40, 40);
    // axis 0 lays the cone along x, toward room b at x 60.
    alongX.axis = 0;
    struct Case {
        const char* what;
        std::vector<Room> rooms;
    };
    const Case cases[] = {
        {"two spheres sharing a face",
         {test::shapedAt(Shape::Sphere, 8, 0, 0, 0, 40, 40, 40),
          test::shapedAt(Shape::Sphere, 8, 40, 0, 0, 40, 40, 40)}},
        {"cylinder beside a room",
         {test::shapedAt(Shape::Cylinder, 6, 0, 0, 0, 40, 40, 40),
          test::roomAt("b", 40, 10, 0, 40, 20, 30)}},
        {"sphere in a room", {test::roomAt("room", 0, 0, 0, 100, 40, 100), column}},
        {"cone along x into a room", {alongX, test::roomAt("b", 60, 0, 0, 40, 40, 40)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = test::blockoutOf(c.rooms);
        Segments bentSegs = buildSegments(b);
        Segments plain = bentSegs;
        // Clearing pts turns each segment back into its plain box, so the before map holds the
        // unbent joins of the same segments in the same order.
        for (SegmentBox& s : plain) s.pts.reset();
        FaceMap before = faceMap(plain), after = faceMap(bentSegs);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < plain.size(); ++i)
            for (int side = 0; side < 6; ++side) {
                auto x = before.sidesAt(int(i), side), y = after.sidesAt(int(i), side);
                // For each segment and side, sidesAt must list the same sides in the same order
                // before and after bending.
                EXPECT_TRUE(std::equal(x.begin(), x.end(), y.begin(), y.end())) << i << "/" << side;
            }
    }
}

TEST(ShapedBuild, WithoutShapesTheSegmentsArePlain) {
    Room column = test::roomAt("column", 40, 0, 40, 20, 40, 20);
    column.solid = true;
    Room cage = test::roomAt("cage", 0, 10, 0, 100, 10, 10);
    cage.sides = SideKind::Grate;
    auto b = test::blockoutOf({test::roomAt("room", 0, 0, 0, 100, 40, 100), column, cage,
                               test::roomAt("hall", 100, 0, 20, 400, 30, 30)});
    // A solid box, a grate cage and a long hall contain no shaped room, so nothing is bent.
    for (const SegmentBox& s : buildSegments(b)) {
        EXPECT_FALSE(s.pts);
        EXPECT_FALSE(s.bent);
    }
}

TEST(ShapedBuild, SquareCylindersBuildAsTheirBoxes) {
    std::vector<Room> boxes = {test::roomAt("a", 0, 0, 0, 40, 40, 40),
                               test::roomAt("b", 40, 10, 10, 40, 20, 20)};
    std::vector<Room> squares = boxes;
    // A cylinder with 4 sides is square, so it must give the same spans and corners as the plain
    // boxes, segment for segment.
    for (Room& r : squares) r.shape = Shape::Cylinder, r.sideCount = 4;
    Segments plain = buildSegments(test::blockoutOf(boxes));
    Segments square = buildSegments(test::blockoutOf(squares));
    ASSERT_EQ(square.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(square[i].span(), plain[i].span());
        EXPECT_EQ(segmentCorners(square[i]), segmentCorners(plain[i]));
    }
}

}  // namespace
}  // namespace cubrik
