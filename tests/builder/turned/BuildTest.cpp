#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "../RoomMaker.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Segments.h"
#include "cubrik/builder/turned/RadialBest.h"
#include "cubrik/builder/turned/SoundCell.h"

namespace cubrik {
namespace {

Room turnedAt(const std::string& name, int x, int y, int z, int w, int h, int d,
              std::array<double, 3> rot, Shape shape = Shape::Box) {
    Room r = test::solidAt(shape, w, h, d, rot);
    r.id = r.name = name;
    r.x = x, r.y = y, r.z = z;
    return r;
}

Room room100() { return test::roomAt("room", 0, 0, 0, 100, 60, 100); }

Segments around(const Segments& segs, const RoomRef& solid) {
    Segments out;
    for (const SegmentBox& s : segs)
        if (s.around == solid) out.push_back(s);
    return out;
}

// The box that the segments' corners fill.
Span boundsOf(const Segments& segs) {
    constexpr double INF = std::numeric_limits<double>::infinity();
    Span b{{INF, INF, INF}, {-INF, -INF, -INF}};
    for (const SegmentBox& s : segs)
        for (V3 p : segmentCorners(s))
            for (int k = 0; k < 3; ++k) {
                b.lo[k] = std::min(b.lo[k], p[k]);
                b.hi[k] = std::max(b.hi[k], p[k]);
            }
    return b;
}

// Where the plain segments of the room are cut on axis k.
std::vector<double> plainCuts(const Segments& segs, int k) {
    std::vector<double> at;
    for (const SegmentBox& s : segs) {
        if (s.around) continue;
        at.push_back(s.lo[k]);
        at.push_back(s.hi[k]);
    }
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    return at;
}

bool holds(const std::vector<double>& v, double x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

TEST(TurnedBuild, RoomAllRoundTakesTheFirstFreeMargin) {
    auto b = test::blockoutOf({room100(), turnedAt("pillar", 40, 20, 40, 20, 20, 20, {0, 45, 0})});
    const Segments segs = buildSegments(b);
    const Segments ring = around(segs, b->rooms[1]);
    ASSERT_FALSE(ring.empty());
    EXPECT_EQ(boundsOf(ring), (Span{{20, 5, 20}, {80, 55, 80}}));
    // The cage comes after the room's pieces, which leave it out.
    EXPECT_TRUE(std::is_partitioned(segs.begin(), segs.end(),
                                    [](const SegmentBox& s) { return !s.around; }));
    for (const SegmentBox& s : segs) {
        EXPECT_EQ(s.room, b->rooms[0]);
        if (!s.around) {
            EXPECT_FALSE(overlaps(s.span(), Span{{20, 5, 20}, {80, 55, 80}}));
        }
    }
}

// Through the floor there is no margin: the first tight cage, cut in two each way (at the
// solid's own low sides, listed first and as near as its high ones). The cage corners on the
// diamond's diagonals look at both sides of it, so no plain choice gives a sound fill; let go
// their own way, to where their lines leave the solid, they give one, in that same cage. Its
// cuts are carried into the room around it.
TEST(TurnedBuild, ThroughTheFloorTakesTheFirstTightCageWithItsDiagonalCornersLetGo) {
    forgetRadialFills();
    auto b = test::blockoutOf({room100(), turnedAt("pillar", 40, -5, 40, 20, 20, 20, {0, 45, 0})});
    const Segments segs = buildSegments(b);
    const Segments fill = around(segs, b->rooms[1]);
    ASSERT_FALSE(fill.empty());
    EXPECT_EQ(boundsOf(fill), (Span{{14, 0, 14}, {86, 36, 86}}));
    for (const SegmentBox& s : fill) EXPECT_TRUE(soundCell(segmentCorners(s)));
    EXPECT_EQ(radialFillsCached(), 1u);
    // Per 2: x and z 14, 50 -> 40, 86; y 0, 18 -> 15 (the solid's top), 36.
    EXPECT_EQ(plainCuts(segs, 0), (std::vector<double>{0, 14, 40, 86, 100}));
    EXPECT_EQ(plainCuts(segs, 1), (std::vector<double>{0, 15, 36, 60}));
    EXPECT_EQ(plainCuts(segs, 2), (std::vector<double>{0, 14, 40, 86, 100}));
}

// Resting exactly on the floor, the solid lies on it rather than running through it: the
// floor is a wall all the same, and the start lies on the solid's bottom. Its first tight
// cage cut in two (x and z at 40, y at 20) suits, its diagonal corners let go as above, and
// its cuts are carried into the room.
TEST(TurnedBuild, OnTheFloorTakesTheFirstTightCage) {
    forgetRadialFills();
    auto b = test::blockoutOf({room100(), turnedAt("pillar", 40, 0, 40, 20, 20, 20, {0, 45, 0})});
    const Segments segs = buildSegments(b);
    const Segments fill = around(segs, b->rooms[1]);
    ASSERT_FALSE(fill.empty());
    EXPECT_EQ(boundsOf(fill), (Span{{14, 0, 14}, {86, 41, 86}}));
    for (const SegmentBox& s : fill) EXPECT_TRUE(soundCell(segmentCorners(s)));
    EXPECT_EQ(radialFillsCached(), 1u);
    EXPECT_EQ(plainCuts(segs, 0), (std::vector<double>{0, 14, 40, 86, 100}));
    EXPECT_EQ(plainCuts(segs, 1), (std::vector<double>{0, 20, 41, 60}));
    EXPECT_EQ(plainCuts(segs, 2), (std::vector<double>{0, 14, 40, 86, 100}));
}

// Through the floor and a wall, turned every way: no tight cage gives a sound fill. Each is
// tried in turn (seven cages, each in two, in three and whole), the retries end, and the solid is
// left out with its space open.
TEST(TurnedBuild, RetriesEndWhenNoTightCageIsSound) {
    forgetRadialFills();
    Room crate = turnedAt("crate", -5, -2, 55, 26, 15, 29, {-10, -40, -24});
    auto b = test::blockoutOf({room100(), crate});
    const Segments segs = buildSegments(b);
    EXPECT_TRUE(around(segs, b->rooms[1]).empty());
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_EQ(segs[0].span(), (Span{{0, 0, 0}, {100, 60, 100}}));
    EXPECT_EQ(radialFillsCached(), 21u);
}

TEST(TurnedBuild, NoSpaceAtAllLeavesTheSolidOut) {
    // Its middle on the floor: no cut short of the middle clears the floor.
    auto b = test::blockoutOf({room100(), turnedAt("pillar", 40, -10, 40, 20, 20, 20, {0, 45, 0})});
    const Segments segs = buildSegments(b);
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_EQ(segs[0].span(), (Span{{0, 0, 0}, {100, 60, 100}}));
}

TEST(TurnedBuild, TwoSolidsCloseTogetherKeepApart) {
    auto b = test::blockoutOf({test::roomAt("hall", 0, 0, 0, 200, 60, 100),
                               turnedAt("first", 40, 20, 40, 20, 20, 20, {0, 45, 0}),
                               turnedAt("second", 86, 20, 40, 20, 20, 20, {0, 30, 0})});
    const Segments segs = buildSegments(b);
    const Segments first = around(segs, b->rooms[1]), second = around(segs, b->rooms[2]);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // The first drawn keeps its margin cage; the second's cage neither overlaps it nor grows
    // over the first's own space.
    EXPECT_EQ(boundsOf(first), (Span{{20, 5, 20}, {80, 55, 80}}));
    const Span other = boundsOf(second);
    EXPECT_FALSE(overlaps(other, boundsOf(first)));
    // Every fill's segments follow the first's, in the order the cages were taken.
    const auto firstAt = std::find_if(segs.begin(), segs.end(),
                                      [&](const SegmentBox& s) { return s.around == b->rooms[1]; });
    const auto secondAt = std::find_if(segs.begin(), segs.end(),
                                       [&](const SegmentBox& s) { return s.around == b->rooms[2]; });
    EXPECT_LT(firstAt, secondAt);
}

// A size cut of a long room beside the cage would fall inside the cage's span: it goes to the
// cage's nearer end (the high one, at equal distance), which keeps both segments short enough.
TEST(TurnedBuild, SizeCutMovesOutOfACage) {
    auto b = test::blockoutOf({test::roomAt("room", 0, 0, 0, 400, 60, 100),
                               test::roomAt("beside", 0, 0, 100, 400, 60, 40),
                               turnedAt("pillar", 190, 20, 40, 20, 20, 20, {0, 45, 0})});
    const Segments segs = buildSegments(b);
    const Span cage = boundsOf(around(segs, b->rooms[2]));
    ASSERT_EQ(cage, (Span{{170, 5, 20}, {230, 55, 80}}));
    Segments beside;
    for (const SegmentBox& s : segs)
        if (s.room == b->rooms[1]) beside.push_back(s);
    const std::vector<double> xs = plainCuts(beside, 0);
    EXPECT_TRUE(holds(xs, 230));
    EXPECT_FALSE(holds(xs, 200));
}

// A warm build of a state that leaves the solid and its cage alone does no fill work, and gives
// the same segments.
TEST(TurnedBuild, WarmBuildTakesTheFillFromTheCache) {
    forgetRadialFills();
    auto b = test::blockoutOf({room100(), turnedAt("pillar", 40, -5, 40, 20, 20, 20, {0, 45, 0})});
    const Segments cold = buildSegments(b);
    const std::size_t fills = radialFillsCached();
    auto again = test::blockoutOf({room100(), turnedAt("pillar", 40, -5, 40, 20, 20, 20, {0, 45, 0})});
    const Segments warm = buildSegments(again);
    EXPECT_EQ(radialFillsCached(), fills);
    ASSERT_EQ(warm.size(), cold.size());
    for (std::size_t i = 0; i < warm.size(); ++i) {
        EXPECT_EQ(warm[i].pts, cold[i].pts);
        if (warm[i].around) {
            EXPECT_EQ(warm[i].around, again->rooms[1]);
        }
    }
}

// Rooms in a row, each with a shape touching its walls: one solid's next cage moves the cuts in
// the other rooms, so the build is retried with the others' fills searched again (the choice
// that suited them tried first). However warm the caches, the same level comes out, and every
// solid is built.
TEST(TurnedBuild, RetriesAroundOtherSolidsGiveTheSameLevelColdOrWarm) {
    const auto level = [] {
        std::vector<Room> rooms;
        const Shape shapes[] = {Shape::Cylinder, Shape::Cone, Shape::Sphere, Shape::Box};
        for (int i = 0; i < 4; ++i) {
            Room r = room100();
            r.id = r.name = "room" + std::to_string(i);
            r.x = 100 * i;
            rooms.push_back(r);
            const bool box = shapes[i] == Shape::Box, sphere = shapes[i] == Shape::Sphere;
            rooms.push_back(turnedAt("solid" + std::to_string(i), r.x + 40, 0, 40,
                                     sphere ? 30 : 20, box ? 60 : sphere ? 30 : 40,
                                     sphere ? 30 : 20, {0, 15.0 + 6 * i, 0}, shapes[i]));
        }
        return test::blockoutOf(std::move(rooms));
    };
    forgetRadialFills();
    const BlockoutRef first = level();
    const Segments cold = buildSegments(first);
    for (std::size_t i = 1; i < first->rooms.size(); i += 2)
        EXPECT_FALSE(around(cold, first->rooms[i]).empty()) << first->rooms[i]->name;
    const Segments warm = buildSegments(level());
    forgetRadialFills();
    const Segments coldAgain = buildSegments(level());
    ASSERT_EQ(warm.size(), cold.size());
    ASSERT_EQ(coldAgain.size(), cold.size());
    for (std::size_t i = 0; i < cold.size(); ++i) {
        EXPECT_EQ(warm[i].pts, cold[i].pts);
        EXPECT_EQ(coldAgain[i].pts, cold[i].pts);
    }
}

// Three shapes on and over a floor: the sphere drawn last finds no sound cage after the other
// two have taken theirs, and is built when it is searched again taken first; the others still
// find theirs around it.
TEST(TurnedBuild, ASolidGivenUpBehindOthersIsSearchedAgainFirst) {
    Room room = test::roomAt("room", 0, 0, 0, 140, 100, 80);
    const BlockoutRef b = test::blockoutOf(
        {room, turnedAt("small", 121, 69, 52, 13, 13, 13, {0, 81, -36}, Shape::Sphere),
         turnedAt("cone", 105, 0, 47, 32, 47, 21, {0, 74, 0}, Shape::Cone),
         turnedAt("ball", 60, 0, 50, 29, 29, 29, {0, 6, 0}, Shape::Sphere)});
    const Segments segs = buildSegments(b);
    for (std::size_t i = 1; i < b->rooms.size(); ++i)
        EXPECT_FALSE(around(segs, b->rooms[i]).empty()) << b->rooms[i]->name;
}

}  // namespace
}  // namespace cubrik
