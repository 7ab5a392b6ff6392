/*
 * Checks the wall faces and face states that walled rooms (grate shafts, illusion slabs) get
 * inside a blockout. Each case builds a small blockout with the test room helpers and cuts it with
 * segmentsOf. It then checks wallFaces' places, kinds, textures, corners and UVs against that cut,
 * and checks faceStates against the expected state of each box face. Every query is also run with
 * the segments passed in, and both forms must agree.
 */
#include "cubrik/builder/WallFaces.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RoomMaker.h"
#include "cubrik/builder/Segments.h"
#include "cubrik/builder/Surface.h"

namespace cubrik {
namespace {

using test::blockoutOf;
using test::roomAt;

// Takes the room by value, so the caller's room is unchanged; open lists the faces that get no
// wall.
Room walled(Room r, SideKind kind, std::vector<FaceId> open = {}) {
    r.sides = kind;
    r.open = std::move(open);
    return r;
}

// Keeps only each wall's SideRef, in wallFaces' order, so a whole list of places compares in one
// EXPECT_EQ.
std::vector<SideRef> placesOf(const std::vector<WallFace>& walls) {
    std::vector<SideRef> out;
    for (const WallFace& w : walls) out.push_back(w.at);
    return out;
}

// A room 100 each way with a grate shaft drawn through it, floor to ceiling or further.
BlockoutRef shaftThroughHall(int height, std::vector<FaceId> open = {}, int grate = 235) {
    // The shaft is room 1, spanning x and z 40..60 inside the hall's 0..100; a height of 100 meets
    // the hall's ceiling, and 120 rises 20 above it.
    Room shaft = walled(roomAt("shaft", 40, 0, 40, 20, height, 20), SideKind::Grate, std::move(open));
    shaft.theme = ThemeId::Tech;
    shaft.grate = grate;
    return blockoutOf({roomAt("hall", 0, 0, 0, 100, 100, 100), shaft});
}

TEST(WallFaces, GrateShaftThroughAHall) {
    struct Case {
        const char* name;
        BlockoutRef b;
        std::size_t segments;
        std::vector<SideRef> walls;
        int tex;
    };
    // Rising to 120 adds one segment, 10 against 9. Leaving x+ open drops side 2, so side 2 is the
    // shaft's x+ side. A grate value of 240 comes out as texture 246, where 235 stays 235.
    const Case cases[] = {
        {"floor to ceiling", shaftThroughHall(100), 9, {{0, 0}, {0, 2}, {0, 4}, {0, 5}}, 235},
        {"x+ left open", shaftThroughHall(100, {FaceId::XPlus}), 9, {{0, 0}, {0, 4}, {0, 5}}, 235},
        {"rising past the ceiling", shaftThroughHall(120), 10, {{0, 0}, {0, 2}, {0, 4}, {0, 5}},
         235},
        {"a grate not among the grates", shaftThroughHall(100, {}, 240), 9,
         {{0, 0}, {0, 2}, {0, 4}, {0, 5}}, 246},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SegmentsRef segs = segmentsOf(c.b);
        ASSERT_EQ(segs->size(), c.segments);
        EXPECT_EQ((*segs)[0].room, c.b->rooms[1]);  // walled boxes come first
        const auto walls = wallFaces(c.b);
        EXPECT_EQ(placesOf(walls), c.walls);
        for (const WallFace& w : walls) {
            EXPECT_EQ(w.room, c.b->rooms[1]);
            EXPECT_EQ(w.kind, SideKind::Grate);
            EXPECT_EQ(w.tex, c.tex);
            // A wall's corners and UV must equal exactly what sideCorners and sideUV give for
            // segment 0 on that side, which holds because the walled box sorts first.
            EXPECT_EQ(w.corners, sideCorners((*segs)[0], w.at.side));
            EXPECT_EQ(w.uv, sideUV((*segs)[0], w.at.side));
        }
        // The same segments given: the same walls.
        EXPECT_EQ(placesOf(wallFaces(c.b, *segs)), c.walls);
        // The shaft's top and bottom are closed, in its own ceiling and floor.
        int ends = 0;
        // Only segment 0's TOP and BOTTOM count: its top must carry 270 and its bottom 159.
        for (const TexturedSide& t : texturedSides(c.b)) {
            if (t.at.segment != 0 || (t.at.side != TOP && t.at.side != BOTTOM)) continue;
            EXPECT_EQ(t.tex, t.at.side == TOP ? 270 : 159);
            ++ends;
        }
        // Ending at the ceiling, both ends of segment 0 are among the textured sides; rising past
        // it, only one is.
        EXPECT_EQ(ends, c.segments == 9 ? 2 : 1);
    }
}

TEST(WallFaces, IllusionTakesItsThemeAsTheSideLooks) {
    // An illusion slab poking up through the floor: cut at the floor, its upper segment's top
    // and four sides run inside the hall; the lower one is in rock.
    Room slab = walled(roomAt("slab", 20, -20, 20, 60, 40, 60), SideKind::Illusion);
    slab.theme = ThemeId::Metal;
    const BlockoutRef b = blockoutOf({roomAt("hall", 0, 0, 0, 100, 100, 100), slab});
    // The slab spans y -20..20, and segment 1 starts at y 0, so it is the part cut off at the
    // floor and standing inside the hall.
    ASSERT_EQ((*segmentsOf(b))[1].lo.y, 0);
    const auto walls = wallFaces(b);
    const std::vector<SideRef> want = {{1, 0}, {1, 1}, {1, 2}, {1, 4}, {1, 5}};
    EXPECT_EQ(placesOf(walls), want);
    for (const WallFace& w : walls) {
        EXPECT_EQ(w.kind, SideKind::Illusion);
        // With the Metal theme, the illusion's top takes 162 and its other walls 168.
        EXPECT_EQ(w.tex, w.at.side == TOP ? 162 : 168);
    }
}

TEST(WallFaces, StatesOfABoxsFaces) {
    using enum FaceState;
    struct Case {
        const char* name;
        BlockoutRef b;
        int room;
        FaceStates want;  // y+, y-, x-, x+, z-, z+
    };
    // B spans x 40..80, so it meets A's x 40 face end to end; in halfIn, B starts at 30 and
    // overlaps A by 10.
    const BlockoutRef endToEnd = blockoutOf(
        {roomAt("A", 0, 0, 0, 40, 40, 40), walled(roomAt("B", 40, 10, 10, 40, 20, 20), SideKind::Grate)});
    const BlockoutRef halfIn = blockoutOf(
        {roomAt("A", 0, 0, 0, 40, 40, 40), walled(roomAt("B", 30, 10, 10, 40, 20, 20), SideKind::Grate)});
    // States are in y+, y-, x-, x+, z-, z+ order: end to end, B's x- and A's x+ are the joined
    // faces.
    const Case cases[] = {
        {"shaft", shaftThroughHall(100), 1, {Wall, Wall, Inside, Inside, Inside, Inside}},
        {"shaft left open", shaftThroughHall(100, {FaceId::XPlus}), 1,
         {Wall, Wall, Inside, Inside, Inside, Inside}},
        {"shaft past the ceiling", shaftThroughHall(120), 1, {Wall, Wall, Inside, Inside, Inside, Inside}},
        {"hall round the shaft", shaftThroughHall(100), 0, {Wall, Wall, Wall, Wall, Wall, Wall}},
        {"walled end to end", endToEnd, 1, {Wall, Wall, Joined, Wall, Wall, Wall}},
        {"room end to end", endToEnd, 0, {Wall, Wall, Wall, Joined, Wall, Wall}},
        // Its top is partly inside A and partly out in the rock: the higher state shows.
        {"walled half in", halfIn, 1, {Inside, Inside, Inside, Wall, Inside, Inside}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RoomRef& room = c.b->rooms[static_cast<std::size_t>(c.room)];
        EXPECT_EQ(faceStates(c.b, room), c.want);
        // Passing precomputed segments must give the same states as letting faceStates cut them.
        EXPECT_EQ(faceStates(c.b, room, *segmentsOf(c.b)), c.want);
    }
    // B only touches A and never runs inside it, so no wall faces come out.
    EXPECT_TRUE(wallFaces(endToEnd).empty());
}

TEST(WallFaces, StateNames) {
    EXPECT_EQ(idOf(FaceState::Wall), "wall");
    EXPECT_EQ(idOf(FaceState::Joined), "joined");
    EXPECT_EQ(idOf(FaceState::Inside), "inside");
}

}  // namespace
}  // namespace cubrik
