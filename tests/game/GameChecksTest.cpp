#include "cubrik/game/GameChecks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../builder/RoomMaker.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Segments.h"
#include "cubrik/game/Problems.h"

namespace cubrik {
namespace {

using Corners = std::array<V3, 8>;

Corners boxCorners(V3 lo, V3 hi) {
    Corners c;
    for (int k = 0; k < 8; ++k)
        c[k] = {CORNER[k][0] ? hi.x : lo.x, CORNER[k][1] ? hi.y : lo.y, CORNER[k][2] ? hi.z : lo.z};
    return c;
}

// One segment alone, its corners numbered in corner order but for `first`, which is numbered
// before them all; every side closed but `open`.
Level levelOf(const Corners& c, int open = -1, int first = -1) {
    Level level;
    std::vector<int> order;
    if (first >= 0) order.push_back(first);
    for (int k = 0; k < 8; ++k)
        if (k != first) order.push_back(k);
    level.segments.resize(1);
    for (std::size_t n = 0; n < order.size(); ++n) {
        const V3 p = c[order[n]];
        level.vertices.push_back({static_cast<std::int32_t>(p.x * 65536),
                                  static_cast<std::int32_t>(p.y * 65536),
                                  static_cast<std::int32_t>(p.z * 65536)});
        level.segments[0].verts[order[n]] = static_cast<int>(n);
    }
    if (open >= 0) level.segments[0].sides[open].child = 0;
    return level;
}

Corners cube() { return boxCorners({0, 0, 0}, {20, 20, 20}); }

// A slab whose back side dips in a valley between corners 5 and 7, 0.5 from the front, and
// rises to 3 at corners 4 and 6: the middle (z 0.875) lies behind the valley.
Corners valley() {
    Corners c = boxCorners({0, 0, 0}, {20, 20, 3});
    c[5].z = c[7].z = 0.5;
    return c;
}

// Corner 4 pushed in near the opposite corner: three sides fold in past the middle.
Corners dented() {
    Corners c = cube();
    c[4] = {1, 1, 1};
    return c;
}

// Mirrored through x: every side's corners turn the wrong way.
Corners insideOut() {
    Corners c = cube();
    for (V3& p : c) p.x = 20 - p.x;
    return c;
}

// Two corners of the top side swapped, so that it crosses itself.
Corners bowTie() {
    Corners c = cube();
    std::swap(c[0], c[4]);
    return c;
}

TEST(GameChecks, FindWhatTheGameGetsWrongWithASegment) {
    struct Row {
        const char* name;
        Corners corners;
        int open, first;  // the side that opens, the corner numbered first (-1: none)
        GameFaults faults;
    };
    const Row rows[] = {
        {"a plain box", cube(), -1, -1, {}},
        {"a plain box, a unit thick", boxCorners({0, 0, 0}, {20, 20, 1}), -1, -1, {}},
        {"a slab a fifth of a unit thick", boxCorners({0, 0, 0}, {20, 20, 0.2}), -1, -1,
         {false, false, true}},
        // Closed, the back side is split along its ridge, folding out: all is well.
        {"a valley, closed", valley(), -1, -1, {}},
        // Opening, it is split through its lowest-numbered corner: along the valley.
        {"a valley split along it", valley(), 4, 5, {true, false, false}},
        {"a dented corner", dented(), -1, -1, {true, true, false}},
        {"inside out", insideOut(), -1, -1, {true, true, false}},
        {"a side that crosses itself", bowTie(), -1, -1, {true, true, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GameFaults f = gameFaults(levelOf(row.corners, row.open, row.first), 0);
        EXPECT_EQ(f.middleOutside, row.faults.middleOutside);
        EXPECT_EQ(f.twisted, row.faults.twisted);
        EXPECT_EQ(f.thin, row.faults.thin);
    }
}

// The game keeps a side whole when its two triangles fold less than 250/65536 either way.
TEST(GameChecks, ASideFoldedWithinTheToleranceIsTakenWhole) {
    for (double off : {0.003, 0.01}) {
        Corners c = cube();
        c[4].y += off;  // the top side's corner at place 1
        const SideSplits splits = loadedSplits(levelOf(c), 0);
        EXPECT_EQ(splits[1], off < FLAT ? Split::Quad : Split::Diagonal13) << off;
    }
}

SegmentBox segmentOf(const Corners& c, const RoomRef& room, const RoomRef& bent) {
    SegmentBox s;
    s.lo = s.hi = c[0];
    for (const V3& p : c)
        for (int k = 0; k < 3; ++k) s.lo[k] = std::min(s.lo[k], p[k]), s.hi[k] = std::max(s.hi[k], p[k]);
    s.pts = c;
    s.room = room;
    s.bent = bent;
    return s;
}

TEST(GameChecks, ProblemsNameTheBoxThatMadeASegmentTheGameGetsWrong) {
    Room drum = test::shapedAt(Shape::Cylinder, 8, 0, 0, 0, 20, 20, 20);
    drum.id = "drum", drum.name = "Drum";
    const BlockoutRef b = test::blockoutOf({drum});
    const RoomRef& r = b->rooms[0];
    // A slab that is sound as the builder measures it, but paper-thin.
    Segments segs = {segmentOf(cube(), r, nullptr),
                     segmentOf(boxCorners({0, 0, 20}, {20, 20, 20.2}), r, r)};
    const std::vector<Problem> told = problems(*b, segs);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text,
              "Drum leaves a segment the game would get wrong (paper-thin): give it more sides, "
              "or make it bigger.");
    EXPECT_EQ(told[0].room, std::optional<std::string>("drum"));

    // Plain segments alone are not looked at, and pass.
    segs.pop_back();
    EXPECT_TRUE(problems(*b, segs).empty());
}

// A 12-sided sphere room with a doorway cut into it, in several places: every segment the game
// would get wrong is named by a problem about the box it comes from.
TEST(GameChecks, ASphereRoomWithADoorwayIsSoundOrSaysWhichBoxIsNot) {
    struct Case {
        const char* what;
        Room doorway;
    };
    const Case cases[] = {
        {"into its side", test::roomAt("door", 190, 80, 80, 60, 40, 40)},
        {"into its side, off the middle", test::roomAt("door", 185, 30, 130, 60, 40, 30)},
        {"from above", test::roomAt("door", 80, 190, 80, 40, 60, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Room ball = test::shapedAt(Shape::Sphere, 12, 0, 0, 0, 200, 200, 200);
        ball.id = "ball", ball.name = "Ball";
        const BlockoutRef b = test::blockoutOf({ball, c.doorway});
        const Segments segs = buildSegments(b);
        ASSERT_FALSE(segs.empty());
        const std::optional<Level> level = levelShape(segs);
        ASSERT_TRUE(level);
        std::set<std::string> faulty;
        for (int n = 0; n < static_cast<int>(segs.size()); ++n)
            if (gameFaults(*level, n).any()) faulty.insert(segs[static_cast<std::size_t>(n)].room->id);
        std::set<std::string> named;
        for (const Problem& p : problems(*b, segs))
            if (p.room && p.text.find("the game would get wrong") != std::string::npos) named.insert(*p.room);
        for (const std::string& id : faulty) EXPECT_TRUE(named.count(id)) << id << " makes a faulty segment, unsaid";
    }
}

}  // namespace
}  // namespace cubrik
