/*
 * Checks against(), which gives the solid room that a segment's side lies flat against, or null.
 * Blockouts are built from roomAt rooms and solidBox solids and cut with segmentsOf, or made by
 * hand with plain boxes. Most checks ask both through the blockout and through its solidParts, and
 * require the two answers to agree. Cases cover facing, touching only at an edge, a gap of one
 * unit, two solids sharing a face, turned solids held on the segment, and many blockouts made one
 * after another.
 */
#include "cubrik/builder/Against.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoomMaker.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Segments.h"

namespace cubrik {
namespace {

using test::blockoutOf;
using test::roomAt;

// A roomAt box marked solid.
Room solidBox(const std::string& name, int x, int y, int z, int w, int h, int d) {
    Room r = roomAt(name, x, y, z, w, h, d);
    r.solid = true;
    return r;
}

// A segment with only its bounds set; everything else, its inner side included, is left at its
// default.
SegmentBox plain(V3 lo, V3 hi) {
    SegmentBox s;
    s.lo = lo;
    s.hi = hi;
    return s;
}

TEST(Against, SidesFacingAColumnLieAgainstIt) {
    // The room's four sides around the column lie against it; no other side does.
    const BlockoutRef b =
        blockoutOf({roomAt("hall", 0, 0, 0, 100, 40, 100), solidBox("column", 40, 0, 40, 20, 40, 20)});
    const SegmentsRef segs = segmentsOf(b);
    // ASSERT stops here, so the indexes in want below refer to segmentsOf's order for exactly
    // these 8 pieces.
    ASSERT_EQ(segs->size(), 8u);
    std::vector<std::pair<int, int>> found;
    for (std::size_t i = 0; i < segs->size(); ++i)
        for (int side = 0; side < 6; ++side)
            if (RoomRef r = against(b, (*segs)[i], side)) {
                // The hall's own walls never count; every hit is the column, rooms[1].
                EXPECT_EQ(r, b->rooms[1]);
                found.emplace_back(static_cast<int>(i), side);
            }
    // x 0-40 cut at z 40 and 60: its middle one faces +x; likewise -x from x 60-100; then the
    // pieces in front of and behind the column face +z and -z.
    const std::vector<std::pair<int, int>> want = {{1, 2}, {4, 0}, {6, 4}, {7, 5}};
    EXPECT_EQ(found, want);
}

// Side 0 is the segment's low-x side: the piece from x 20 lies against the block's face at x 20.
// Side 2, its high-x side, faces away. In "middle on its top's edge" the piece spans x 10–30, so
// its middle is at x 20, right on the block's edge, which fails the strict test. "above its top"
// starts at y 21, one unit clear of the top.
TEST(Against, SideMiddleMustLieStrictlyInsideTheSolidsFace) {
    const BlockoutRef b =
        blockoutOf({roomAt("room", 0, 0, 0, 100, 100, 100), solidBox("block", 0, 0, 0, 20, 20, 20)});
    struct Case {
        const char* name;
        V3 lo, hi;
        int side;
        bool against;
    };
    const Case cases[] = {
        {"on its top", {0, 20, 0}, {20, 40, 20}, BOTTOM, true},
        {"middle on its top's edge", {10, 20, 0}, {30, 40, 20}, BOTTOM, false},
        {"past its top's edge", {20, 20, 0}, {40, 40, 20}, BOTTOM, false},
        {"on its right face", {20, 0, 0}, {40, 20, 20}, 0, true},
        {"facing away", {20, 0, 0}, {40, 20, 20}, 2, false},
        {"above its top", {0, 21, 0}, {20, 40, 20}, BOTTOM, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SegmentBox s = plain(c.lo, c.hi);
        EXPECT_EQ(against(b, s, c.side) != nullptr, c.against);
        // The solidParts form must agree case by case with the blockout form.
        EXPECT_EQ(against(*solidParts(b), s, c.side) != nullptr, c.against);
    }
}

// Two identical solids share the face; the one later in rooms, rooms[2], is the answer.
TEST(Against, LaterSolidWinsWhereTwoShareAFace) {
    const BlockoutRef b = blockoutOf({roomAt("room", 0, 0, 0, 40, 40, 40),
                                      solidBox("first", 0, 0, 0, 40, 10, 40),
                                      solidBox("second", 0, 0, 0, 40, 10, 40)});
    const SegmentBox s = plain({0, 10, 0}, {40, 40, 40});
    EXPECT_EQ(against(b, s, BOTTOM), b->rooms[2]);
    EXPECT_EQ(against(*solidParts(b), s, BOTTOM), b->rooms[2]);
}

// A segment that carries its own turned solid gets it only for the side named in inner.side, even
// with no solids in the blockout and empty SolidParts.
TEST(Against, SideOnATurnedSolidLiesAgainstItWithoutAnyParts) {
    const BlockoutRef b = blockoutOf({roomAt("room", 0, 0, 0, 40, 40, 40)});
    SegmentBox s = plain({0, 0, 0}, {20, 20, 20});
    InnerSide inner;
    inner.side = 2;
    inner.solid = std::make_shared<Room>(test::solidAt(Shape::Box, 10, 10, 10, {0, 30, 0}));
    s.inner = inner;
    EXPECT_EQ(against(b, s, 2), inner.solid);
    EXPECT_EQ(against(b, s, 0), nullptr);
    EXPECT_EQ(against(SolidParts{}, s, 2), inner.solid);
}

TEST(Against, EachStateAnswersForItsOwnSolids) {
    // States made and dropped one after another (a new one may well take a dead one's place in
    // memory), and two live ones asked in turn.
    const SegmentBox above = plain({0, 20, 0}, {20, 40, 20});
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        // Odd i gives a top of 20, which meets above at y 20; even i gives 10, leaving a gap.
        const int top = i % 2 ? 20 : 10;
        const BlockoutRef b = blockoutOf(
            {roomAt("room", 0, 0, 0, 40, 40, 40), solidBox("block", 0, 0, 0, 20, top, 20)});
        EXPECT_EQ(against(b, above, BOTTOM) != nullptr, top == 20);
    }
    const BlockoutRef low = blockoutOf(
        {roomAt("room", 0, 0, 0, 40, 40, 40), solidBox("block", 0, 0, 0, 20, 10, 20)});
    const BlockoutRef high = blockoutOf(
        {roomAt("room", 0, 0, 0, 40, 40, 40), solidBox("block", 0, 0, 0, 20, 20, 20)});
    // The two live blockouts are asked in turn, so an answer that came from the other one would
    // fail here.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(against(low, above, BOTTOM), nullptr);
        EXPECT_EQ(against(high, above, BOTTOM), high->rooms[1]);
    }
}

// For every segment and side, the blockout form and the solidParts form must give the same room.
// ASSERT stops at the first mismatch, and found > 50 makes sure many of the compared answers are
// real hits, not only nulls.
TEST(Against, LookingNearbyFindsWhatLookingEverywhereFinds) {
    // Rows of pillars, ledges and blocks, some overlapping, against a big hall with passages
    // drawn after them.
    std::vector<Room> rooms = {roomAt("hall", 0, 0, 0, 600, 100, 600)};
    for (int i = 0; i < 12; ++i) {
        const std::string n = std::to_string(i);
        // Pillars 20 wide, 45 apart in x, with z stepping through four rows; ledges climb 5 per i,
        // and blocks grow 5 taller per i.
        rooms.push_back(solidBox("pillar" + n, 20 + 45 * i, 0, 40 + 30 * (i % 4), 20, 100, 20));
        rooms.push_back(solidBox("ledge" + n, 0, 20 + 5 * i, 50 * i, 120, 10, 30));
        rooms.push_back(solidBox("block" + n, 300 + 10 * i, 0, 300, 40, 40 + 5 * i, 40));
    }
    // Drawn after the solids, the passage cuts across the hall at y 30–50 and z 280–320.
    rooms.push_back(roomAt("passage", 0, 30, 280, 600, 20, 40));
    const BlockoutRef b = blockoutOf(rooms);
    const SegmentsRef segs = segmentsOf(b);
    ASSERT_GT(segs->size(), 100u);
    int found = 0;
    for (const SegmentBox& s : *segs)
        for (int side = 0; side < 6; ++side) {
            const RoomRef near = against(b, s, side);
            ASSERT_EQ(near, against(*solidParts(b), s, side));
            found += near != nullptr;
        }
    EXPECT_GT(found, 50);
}

}  // namespace
}  // namespace cubrik
