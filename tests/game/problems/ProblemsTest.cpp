/*
 * Checks the list of problems a block-out gives: which messages come out, their wording and order,
 * the room each names, and whether each is a note. Block-outs go through the segment builder, or
 * are paired with segment lists made by hand so that a count lands exactly at a limit. The helpers
 * make rooms solid, walled, shaped or turned, and lay out plain or bent 20-unit segments. lines()
 * turns each problem into one string, so that whole lists compare with EXPECT_EQ.
 */
#include "cubrik/game/Problems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../../builder/RoomMaker.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Segments.h"
#include "cubrik/game/BuildLevel.h"

namespace cubrik {
namespace {

using test::blockoutOf;
using test::roomAt;

// A problem as one line: "text", "text @room", "note: text".
std::vector<std::string> lines(const std::vector<Problem>& list) {
    std::vector<std::string> out;
    // The order is kept, so each test also checks the order that problems() gives.
    for (const Problem& p : list)
        out.push_back((p.note ? "note: " : "") + p.text + (p.room ? " @" + *p.room : ""));
    return out;
}

Room solid(Room r) {
    r.solid = true;
    return r;
}
Room walledBy(SideKind kind, Room r) {
    r.sides = kind;
    return r;
}
// A 20-unit solid at 40, 0, 40. The tests stand it in a 200 x 100 x 200 hall, clear of the walls,
// so that its side count alone decides what bends.
Room post(Shape shape, int sides) {
    Room r = solid(roomAt("Post", 40, 0, 40, 20, 20, 20));
    r.shape = shape;
    r.sideCount = sides;
    return r;
}
// Sets solid as well, so a box turned here is always a turned solid.
Room turnedBy(std::array<double, 3> rot, Room r) {
    r.solid = true;
    r.rot = rot;
    return r;
}

const std::string SEGMENTS_901 =
    "note: 901 segments: Descent and Descent II load up to 900, so this needs a source port "
    "that allows more.";

// Plain 20-unit segments of one box in a row along x (or across x and z, so many a row).
Segments row(const RoomRef& room, int count, int perRow = 1 << 30) {
    // With perRow left at its default, i / perRow stays 0, so every segment lies in one row along
    // x. With perRow 30 the row wraps: i = 31 sits at x = 20, z = 20.
    Segments out;
    for (int i = 0; i < count; ++i) {
        SegmentBox s;
        const double x = 20.0 * (i % perRow), z = 20.0 * (i / perRow);
        s.lo = {x, 0, z};
        s.hi = {x + 20, 20, z + 20};
        s.room = room;
        out.push_back(s);
    }
    return out;
}

// A 20-unit cube of a box's, with corner 6 moved.
SegmentBox bentAt(const RoomRef& room, V3 corner6) {
    SegmentBox s;
    s.hi = {20, 20, 20};
    std::array<V3, 8> p = segmentCorners(s);
    // Only corner 6 moves. The other seven stay the cube's own, so which way the segment bends
    // rests on that one point.
    p[6] = corner6;
    s.pts = p;
    s.room = room;
    // bent names the room whose shaping bent the segment, and the bent-inward count is kept
    // against that room.
    s.bent = room;
    return s;
}

// Block-outs built by the segment builder, with every problem they give.
TEST(Problems, ByTheBuilder) {
    // Each case gives its rooms in order and the whole expected list in order. An empty list means
    // no problem at all.
    const struct {
        std::string name;
        std::vector<Room> rooms;
        std::vector<std::string> expected;
    } cases[] = {
        {"one room", {roomAt("Hall", 0, 0, 0, 100, 20, 100)}, {}},
        {"two rooms apart",
         {roomAt("Hall", 0, 0, 0, 100, 20, 100), roomAt("Den", 200, 0, 0, 40, 20, 40)},
         {"Den doesn't connect to Hall. @Den"}},
        {"the first box is the first that is not a solid",
         {solid(roomAt("Post", 10, 0, 10, 10, 20, 10)), roomAt("Hall", 0, 0, 0, 100, 20, 100),
          roomAt("Den", 200, 0, 0, 40, 20, 40)},
         {"Den doesn't connect to Hall. @Den"}},
        {"a room behind a grate",
         {roomAt("Hall", 0, 0, 0, 100, 20, 100),
          walledBy(SideKind::Grate, roomAt("A", 20, 0, 20, 20, 20, 20))},
         {"note: Behind grates: A can be seen but not reached."}},
        {"three rooms behind grates",
         {roomAt("Hall", 0, 0, 0, 100, 20, 100),
          walledBy(SideKind::Grate, roomAt("A", 10, 0, 10, 20, 20, 20)),
          walledBy(SideKind::Grate, roomAt("B", 40, 0, 10, 20, 20, 20)),
          walledBy(SideKind::Grate, roomAt("C", 70, 0, 10, 20, 20, 20))},
         {"note: Behind grates: A, B and C can be seen but not reached."}},
        {"behind an illusion is reached",
         {roomAt("Hall", 0, 0, 0, 100, 20, 100),
          walledBy(SideKind::Illusion, roomAt("A", 20, 0, 20, 20, 20, 20))},
         {}},
        {"a grate across a room leaves part of it behind the grate",
         {roomAt("Hall", 0, 0, 0, 100, 20, 20),
          walledBy(SideKind::Grate, roomAt("Gate", 40, 0, 0, 20, 20, 20))},
         {"note: Behind grates: part of Hall and Gate can be seen but not reached."}},
        {"a solid across a room cuts part of it off",
         {roomAt("Hall", 0, 0, 0, 100, 20, 20), solid(roomAt("Wall", 40, 0, 0, 20, 20, 20))},
         {"Part of Hall is cut off. @Hall"}},
        {"filled in by a later solid",
         {roomAt("Hall", 0, 0, 0, 100, 20, 20), roomAt("Nook", 100, 0, 0, 20, 20, 20),
          solid(roomAt("Rock", 100, 0, 0, 20, 20, 20))},
         {"Nook is filled in by solids. @Nook"}},
        {"a room drawn after the solid cuts through it",
         {roomAt("Hall", 0, 0, 0, 100, 20, 20), solid(roomAt("Rock", 100, 0, 0, 20, 20, 20)),
          roomAt("Nook", 100, 0, 0, 20, 20, 20)},
         {}},
        {"the first room filled in: no reach, but still filled in",
         {roomAt("Hall", 0, 0, 0, 100, 20, 20), roomAt("Den", 300, 0, 0, 20, 20, 20),
          solid(roomAt("Rock", -10, -10, -10, 120, 40, 40))},
         {"Hall is filled in by solids. @Hall"}},
        {"a solid in no space",
         {roomAt("Hall", 0, 0, 0, 100, 20, 100), solid(roomAt("Lost", 500, 0, 0, 20, 20, 20))},
         {"Lost isn't in any space: move it into one, or delete it. @Lost"}},
        {"a solid touching a room is in no space",
         {roomAt("Hall", 0, 0, 0, 100, 20, 100), solid(roomAt("Lost", 100, 0, 0, 20, 20, 20))},
         {"Lost isn't in any space: move it into one, or delete it. @Lost"}},
        {"a turned solid in no space gets that alone",
         {roomAt("Hall", 0, 0, 0, 100, 20, 100),
          turnedBy({0, 45, 0}, roomAt("Spun", 500, 0, 0, 20, 20, 20))},
         {"Spun isn't in any space: move it into one, or delete it. @Spun"}},
        {"no rooms, only a solid",
         {solid(roomAt("Lost", 0, 0, 0, 20, 20, 20))},
         {"Add a box first.", "Lost isn't in any space: move it into one, or delete it. @Lost"}},
        {"a three-sided cylinder bends segments around it inward",
         {roomAt("Hall", 0, 0, 0, 200, 100, 200), post(Shape::Cylinder, 3)},
         {"Post bends 2 segments inward: give it more sides, or make it bigger. @Post"}},
        {"a three-sided cone bends one",
         {roomAt("Hall", 0, 0, 0, 200, 100, 200), post(Shape::Cone, 3)},
         {"Post bends a segment inward: give it more sides, or make it bigger. @Post"}},
        {"eight sides bend none",
         {roomAt("Hall", 0, 0, 0, 200, 100, 200), post(Shape::Cylinder, 8)},
         {}},
        {"nothing", {}, {"Add a box first."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // problems(b) takes the block-out alone. Later tests pass a segment list of their own as
        // well.
        const BlockoutRef b = blockoutOf(c.rooms);
        EXPECT_EQ(lines(problems(b)), c.expected);
    }
}

// The limits of the original games: segments, corners and wall records, at the edge.
TEST(Problems, GameLimitsAtTheEdge) {
    // The 600 by 600 hall gives room for a 30 by 30 grid of 20-unit segments. Each call below
    // passes a hand-made list rather than the hall's built segments.
    const BlockoutRef b = blockoutOf({roomAt("Hall", 0, 0, 0, 600, 20, 600)});
    const RoomRef hall = b->rooms[0];
    // 30 rows of 30 share their corners: 900 segments, 1922 corners.
    EXPECT_EQ(lines(problems(*b, row(hall, 900, 30))), std::vector<std::string>{});
    // 901 is thirty full rows plus one segment in a 31st row. That adds a few corners but stays
    // far below 3600, so only the segment note comes out.
    EXPECT_EQ(lines(problems(*b, row(hall, 901, 30))), std::vector<std::string>{SEGMENTS_901});

    // One row of 899 has 3600 corners; a copy of its first segment with one corner moved adds
    // one more.
    Segments segs = row(hall, 899);
    // 899 in a row have 900 corner columns of four corners each: 3600, exactly at the limit, so
    // nothing is said.
    EXPECT_EQ(lines(problems(*b, segs)), std::vector<std::string>{});
    SegmentBox extra = segs[0];
    // The copy brings the segments to 900, still within that limit. Moving its corner 0 up by one
    // makes a point no other segment has, so the corners alone go to 3601.
    extra.pts = segmentCorners(extra);
    (*extra.pts)[0].y = 21;
    segs.push_back(extra);
    EXPECT_EQ(lines(problems(*b, segs)),
              std::vector<std::string>{
                  "note: 3601 vertices: Descent and Descent II load up to 3600, so this needs a "
                  "source port that allows more."});
}

// Illusion boxes standing in a long hall: each side of each face inside the hall is a wall
// record, as the level file counts them.
TEST(Problems, WallRecordsCountedAsTheLevelFileWritesThem) {
    // The pillars stand 40 apart, 20 in from the hall's long walls. They run floor to ceiling, so
    // four upright faces of each are inside the hall.
    const auto hallWithPillars = [](int pillars, bool oneFaceOpen) {
        std::vector<Room> rooms = {roomAt("Hall", 0, 0, 0, 1000, 20, 60)};
        for (int i = 0; i < pillars; ++i) {
            Room p = walledBy(SideKind::Illusion,
                              roomAt("P" + std::to_string(i), 20 + 40 * i, 0, 20, 20, 20, 20));
            // Opening the first pillar's +x face takes away that face's two wall records.
            if (oneFaceOpen && i == 0) p.open = {FaceId::XPlus};
            rooms.push_back(p);
        }
        return blockoutOf(rooms);
    };
    const struct {
        int pillars;
        bool oneFaceOpen;
        int walls;
        std::vector<std::string> expected;
    } cases[] = {
        {22, true, 174, {}},
        {22, false, 176,
         {"note: 176 walls: the original Descent loads up to 175, so this needs a source port "
          "that allows more."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.walls);
        const BlockoutRef b = hallWithPillars(c.pillars, c.oneFaceOpen);
        Result<Level> level = buildLevel(b);
        ASSERT_TRUE(level.ok());
        EXPECT_EQ(level->walls.size(), static_cast<std::size_t>(c.walls));
        EXPECT_EQ(lines(problems(b)), c.expected);
    }
}

// Every reason a level file refuses a level is a problem, in the file's own words, ahead of the
// rest; the original games' note on the same count gives way to it.
TEST(Problems, WhatTheLevelFileRefusesIsAProblem) {
    // 40 grate boxes, eight wall records each as counted above, give 320. That is past the 255 a
    // level file holds, and the grates note still follows.
    std::vector<Room> grates = {roomAt("Hall", 0, 0, 0, 1700, 20, 60)};
    for (int i = 0; i < 40; ++i)
        grates.push_back(walledBy(SideKind::Grate, roomAt("G" + std::to_string(i), 20 + 40 * i, 0, 20, 20, 20, 20)));
    const BlockoutRef hall = blockoutOf({roomAt("Hall", 0, 0, 0, 600, 20, 600)});
    // One segment longer than its texture coordinates can say.
    SegmentBox longOne;
    longOne.hi = {30000, 20, 20};
    longOne.room = hall->rooms[0];
    const struct {
        const char* what;
        BlockoutRef b;
        // The same list goes to problems() and to buildLevel, so the refusal can be matched
        // against the problems.
        std::optional<Segments> segs;  // else the state's own
        std::vector<std::string> expected;
    } cases[] = {
        {"nothing", blockoutOf({}), std::nullopt, {"Add a box first."}},
        {"a build past the file's segments", blockoutOf({roomAt("Cavern", 0, 0, 0, 300, 300, 300)}, 1),
         std::nullopt, {"More than 32767 segments: a level file can't hold more than 32767."}},
        {"40 grate boxes", blockoutOf(grates), std::nullopt,
         {"320 walls: a level file can't hold more than 255.",
          "note: Behind grates: G0, G1, G2, G3, G4, G5, G6, G7, G8, G9, G10, G11, G12, G13, G14, G15, G16, "
          "G17, G18, G19, G20, G21, G22, G23, G24, G25, G26, G27, G28, G29, G30, G31, G32, G33, G34, G35, "
          "G36, G37, G38 and G39 can be seen but not reached."}},
        {"a box past the file's reach", blockoutOf({roomAt("Far", 32760, 0, 0, 20, 20, 20)}), std::nullopt,
         {"Far reaches past 32767 units from the middle: a level file can't hold it. @Far"}},
        {"more segments and corners than the file holds", hall, row(hall->rooms[0], 32768, 180),
         {"32768 segments: a level file can't hold more than 32767.",
          "66264 corners: a level file can't hold more than 65535."}},
        {"a side too big to texture", hall, Segments{longOne},
         {"Hall is too big to texture around: make it smaller or turn it less. @Hall"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Segments segs = c.segs ? *c.segs : *segmentsOf(c.b);
        const std::vector<Problem> list = c.segs ? problems(c.b, segs) : problems(c.b);
        EXPECT_EQ(lines(list), c.expected);
        // buildLevel sees the same segments as problems(), so its refusal can be looked for word
        // for word among the problems that are not notes.
        const Result<Level> level = buildLevel(c.b, segs);
        ASSERT_FALSE(level.ok());
        EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const Problem& p) {
            return !p.note && p.text == level.message();
        })) << level.message();
    }
}

TEST(Problems, CornersCountedAsTheLevelFileNumbersThem) {
    // Cut into 20-unit cells: about two corners a segment.
    const BlockoutRef b = blockoutOf({roomAt("Hall", 0, 0, 0, 1200, 20, 600)}, 20);
    Result<Level> level = buildLevel(b);
    ASSERT_TRUE(level.ok());
    ASSERT_GT(level->vertices.size(), 3600u);
    EXPECT_EQ(lines(problems(b)),
              (std::vector<std::string>{
                  "note: " + std::to_string(level->segments.size()) +
                      " segments: Descent and Descent II load up to 900, so this needs a source "
                      "port that allows more.",
                  "note: " + std::to_string(level->vertices.size()) +
                      " vertices: Descent and Descent II load up to 3600, so this needs a "
                      "source port that allows more."}));
}

TEST(Problems, ShapedBoxBentInward) {
    Room round = roomAt("Drum", 0, 0, 0, 20, 20, 20);
    round.shape = Shape::Cylinder;
    Room spun = turnedBy({0, 30, 0}, round);
    spun.name = spun.id = "Spun";
    const BlockoutRef b = blockoutOf({round, spun});
    const RoomRef drum = b->rooms[0];
    const RoomRef turnedDrum = b->rooms[1];

    const SegmentBox flat = bentAt(drum, {10, 10, 20});  // on its neighbours' plane
    const SegmentBox bent = bentAt(drum, {12, 12, 8});   // past it
    // With BENT_INWARD, a corner lying on its neighbours' plane still passes, although the plain
    // test fails. Corner 6 at 12, 12, 8 fails both.
    ASSERT_TRUE(convex(*flat.pts, BENT_INWARD));
    ASSERT_FALSE(convex(*flat.pts));
    ASSERT_FALSE(convex(*bent.pts, BENT_INWARD));
    SegmentBox bentOfTurned = bent;
    bentOfTurned.bent = turnedDrum;
    SegmentBox inner = bent;  // keeps check 9 quiet about the turned one
    inner.bent = nullptr;
    // With pts reset it is a plain cube, so it adds no bend of its own.
    inner.pts.reset();
    inner.inner = InnerSide{};
    inner.inner->solid = turnedDrum;

    const std::string one = "Drum bends a segment inward: give it more sides, or make it bigger. @Drum";
    const std::string two = "Drum bends 2 segments inward: give it more sides, or make it bigger. @Drum";
    // The count is of segments bent by Drum that fail the inward test. One gives "a segment", two
    // give "2 segments", and one bent by the turned Spun adds nothing.
    const struct {
        std::string name;
        Segments segs;
        std::vector<std::string> expected;
    } cases[] = {
        {"flat", {flat, inner}, {}},
        {"one bent in", {flat, bent, inner}, {one}},
        {"two bent in", {bent, flat, bent, inner}, {two}},
        {"a turned shape's are not counted", {flat, bentOfTurned, inner}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lines(problems(*b, c.segs)), c.expected);
    }
}

TEST(Problems, TurnedSolidsTakingManySegments) {
    const BlockoutRef b = blockoutOf({roomAt("Hall", 0, 0, 0, 10000, 40, 40),
                                      turnedBy({0, 45, 0}, roomAt("Spun", 10, 10, 10, 20, 20, 20))});
    const RoomRef hall = b->rooms[0], spun = b->rooms[1];
    const auto around = [&](int count) {
        Segments segs = row(hall, count);
        for (SegmentBox& s : segs) s.around = spun;
        // One segment built against Spun counts it as built around, so only the segment count is
        // left to report.
        segs[0].inner = InnerSide{};
        segs[0].inner->solid = spun;
        return segs;
    };
    // 250 segments around Spun say nothing and 251 bring the note, so 250 is the most without one.
    EXPECT_EQ(lines(problems(*b, around(250))), std::vector<std::string>{});
    EXPECT_EQ(lines(problems(*b, around(251))),
              std::vector<std::string>{
                  "note: Spun takes 251 segments to build around: walls close by, and the edges "
                  "of other boxes running through the space around it, each add more. Giving it "
                  "more room takes fewer. @Spun"});
}

// Rings fill a margin cage even when some of their segments come out bent in: each such
// segment around the solid is counted, and told after the costly note and before the solids
// in no space.
TEST(Problems, TurnedSolidLeavesSegmentsBentInwardAroundIt) {
    const BlockoutRef b = blockoutOf({roomAt("Hall", 0, 0, 0, 10000, 40, 40),
                                      turnedBy({0, 45, 0}, roomAt("Spun", 10, 10, 10, 20, 20, 20)),
                                      solid(roomAt("Lost", 20000, 0, 0, 20, 20, 20))});
    const RoomRef hall = b->rooms[0], spun = b->rooms[1];
    const auto around = [&](int count, int bent) {
        Segments segs = row(hall, count);
        for (int i = 0; i < count; ++i) {
            SegmentBox& s = segs[static_cast<std::size_t>(i)];
            if (i < bent) {  // corner 6 pushed in past the opposite side
                std::array<V3, 8> p = segmentCorners(s);
                p[6] = p[6] + V3{12, 12, -12};
                s.pts = p;
            }
            s.around = spun;
        }
        // The last segment is built against Spun, which keeps the can't-be-built message out.
        segs.back().inner = InnerSide{};
        segs.back().inner->solid = spun;
        return segs;
    };
    // A corner pushed in also parts its segment from its neighbours: that is told first.
    const auto told = [&](const Segments& segs) {
        std::vector<std::string> out = lines(problems(*b, segs));
        std::erase(out, "Part of Hall is cut off. @Hall");
        return out;
    };
    const std::string lost = "Lost isn't in any space: move it into one, or delete it. @Lost";
    // With no segment bent, only Lost is told.
    EXPECT_EQ(told(around(3, 0)), std::vector<std::string>{lost});
    EXPECT_EQ(told(around(3, 1)),
              (std::vector<std::string>{"Spun leaves a segment bent inward around it: give it "
                                        "more room, or turn it less. @Spun",
                                        lost}));
    // 260 is past the 250 that brings the costly note. Here that note comes first, then the count
    // of 2 bent segments, then Lost.
    const std::vector<std::string> many = told(around(260, 2));
    ASSERT_EQ(many.size(), 3u);
    EXPECT_EQ(many[0].rfind("note: Spun takes 260 segments", 0), 0u);
    EXPECT_EQ(many[1], "Spun leaves 2 segments bent inward around it: give it more room, or turn "
                       "it less. @Spun");
    EXPECT_EQ(many[2], lost);
}

// A turned solid in a room that nothing was built against.
struct Unbuilt {
    BlockoutRef b = blockoutOf({roomAt("Hall", 0, 0, 0, 100, 60, 100),
                                turnedBy({0, 45, 0}, roomAt("Spun", 40, 20, 40, 20, 20, 20))});
    // A single plain segment with no inner side, so nothing counts as built against Spun.
    Segments segs = row(b->rooms[0], 1);
};

TEST(Problems, TurnedSolidNotBuiltAround) {
    const Unbuilt u;
    const auto with = [&](std::vector<int> margins) {
        // problems() takes the clearances from this function, which checks that it is asked about
        // Spun and returns the list it was given.
        return lines(problems(*u.b, u.segs, [=](const Room& r) {
            EXPECT_EQ(r.name, "Spun");
            return margins;
        }));
    };
    // The message names the least of 15, 10, 20 and 25, which is 10.
    EXPECT_EQ(with({15, 10, 20, 25}),
              std::vector<std::string>{
                  "Spun can't be built around where it is at this angle: move it a little further "
                  "from walls and other boxes (10 units clear all round always works), or turn it "
                  "less. @Spun"});
    // An empty list of clearances brings the message about the angle instead.
    EXPECT_EQ(with({}), std::vector<std::string>{
                            "Spun is turned too far to build around: try a smaller angle. @Spun"});

    // Built against: nothing to say.
    Segments built = u.segs;
    built[0].inner = InnerSide{};
    built[0].inner->solid = u.b->rooms[1];
    // Once a segment is built against Spun, the clearances make no difference.
    EXPECT_EQ(lines(problems(*u.b, built, [](const Room&) { return std::vector<int>{5}; })),
              std::vector<std::string>{});
}

// Needs the real clearances: a 20-unit cube turned (0, 45, 0) tries 15, 10, 20, ... 100, and
// 10 is the least.
TEST(Problems, TurnedSolidNotBuiltAroundNamesItsLeastClearance) {
    const Unbuilt u;
    EXPECT_EQ(lines(problems(*u.b, u.segs)),
              std::vector<std::string>{
                  "Spun can't be built around where it is at this angle: move it a little further "
                  "from walls and other boxes (10 units clear all round always works), or turn it "
                  "less. @Spun"});
}

TEST(Problems, OrderOfTheChecks) {
    // One of each kind the builder makes, in the order the list gives them.
    const BlockoutRef b = blockoutOf({
        roomAt("Hall", 0, 0, 0, 100, 20, 20),
        walledBy(SideKind::Grate, roomAt("Gate", 40, 0, 0, 20, 20, 20)),
        roomAt("Den", 300, 0, 0, 20, 20, 20),
        roomAt("Nook", 100, 0, 0, 20, 20, 20),
        solid(roomAt("Rock", 100, 0, 0, 20, 20, 20)),
        solid(roomAt("Lost", 500, 0, 0, 20, 20, 20)),
    });
    // Den at 300 connects to nothing, Rock fills Nook, Lost is in no space, and Gate runs across
    // Hall. Each gives one message, in this order, with the grate note last.
    EXPECT_EQ(lines(problems(b)),
              (std::vector<std::string>{
                  "Den doesn't connect to Hall. @Den",
                  "Nook is filled in by solids. @Nook",
                  "Lost isn't in any space: move it into one, or delete it. @Lost",
                  "note: Behind grates: part of Hall and Gate can be seen but not reached.",
              }));
}

}  // namespace
}  // namespace cubrik
