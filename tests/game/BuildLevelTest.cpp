/*
 * Builds levels from small blockouts with buildLevel and checks the results in two ways. One test
 * writes a single box with writeLevelFile and compares every byte against a ByteImage laid down by
 * hand. The rest read fields of the returned Level. Helpers wrap buildLevel so that a failed build
 * either fails the test (built) or yields its message (failure), and they decode a player-start
 * record back into player, segment and place. The tests cover light, shared faces, grate and
 * illusion walls, where starts go, the file's segment, corner, wall and reach limits, and how
 * texture coordinates beside a turned solid are brought into 16-bit range.
 */
#include "cubrik/game/BuildLevel.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "../builder/RoomMaker.h"
#include "ByteImage.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Numbers.h"
#include "cubrik/builder/Segments.h"
#include "cubrik/game/LevelFile.h"
#include "cubrik/game/PlayerStart.h"
#include "cubrik/game/Preamble.h"

namespace cubrik {
namespace {

using test::blockoutOf;
using test::ByteImage;
using test::roomAt;

// One world unit in the file's 16.16 fixed-point coordinates; vertexAt and startAt divide by the
// same 65536 to read values back.
constexpr std::int32_t UNIT = 65536;

// On failure this records a test failure carrying the build's message and returns an empty Level,
// so the calling test runs on instead of stopping.
Level built(const BlockoutRef& b) {
    Result<Level> r = buildLevel(b);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.message());
    return r.ok() ? *r : Level{};
}

// Returns the refusal message, or "(built)" when the build succeeds, so a single EXPECT_EQ can
// check either outcome.
std::string failure(const BlockoutRef& b, const Segments& segs) {
    Result<Level> r = buildLevel(b, segs);
    return r.ok() ? "(built)" : r.message();
}

// Reads a little-endian signed 32-bit value; b.at throws on a short record. The top byte is
// widened to unsigned before the shift by 24 so a set high bit never lands in an int's sign bit,
// and the final cast gives the negative value back.
std::int32_t i32At(const Bytes& b, std::size_t at) {
    return static_cast<std::int32_t>(b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 |
                                     static_cast<std::uint32_t>(b.at(at + 3)) << 24);
}

// A start's segment and place, read back from its record.
struct StartAt {
    int player;
    int segment;
    V3 place;
};
// Player number comes from byte 1 and the segment from bytes 6 and 7 read as signed 16-bit. The
// place comes from three 16.16 values at bytes 8, 12 and 16, so 655360 reads back as 10.0.
StartAt startAt(const Object& o) {
    const Bytes& b = o.bytes;
    EXPECT_EQ(b.size(), PLAYER_START_BYTES);
    return {b[1], static_cast<std::int16_t>(b[6] | b[7] << 8),
            {i32At(b, 8) / 65536.0, i32At(b, 12) / 65536.0, i32At(b, 16) / 65536.0}};
}

V3 vertexAt(const Level& l, int v) {
    const Vertex& p = l.vertices.at(v);
    return {p.x / 65536.0, p.y / 65536.0, p.z / 65536.0};
}

// The ASSERT_EQ size checks between sections pin where each section ends; the header's 297 and
// 1005 are those asserted ends of the segment data and of the whole file.
TEST(BuildLevel, OneBoxFileByteForByte) {
    Level level = built(blockoutOf({roomAt("Hall", 0, 0, 0, 20, 20, 20)}));
    Result<Bytes> file = writeLevelFile(level);
    ASSERT_TRUE(file.ok());

    ByteImage want;
    want.text("LVLP").i32(1).i32(20).i32(297).i32(1005);
    want.u8(0).u16(8).u16(1);
    // Each unit-cube corner is scaled by the box's 20 units into 16.16, so a corner at 1 becomes
    // 20 * 65536 = 1310720.
    for (const auto& c : CORNER) want.i32(c[0] * 20 * UNIT).i32(c[1] * 20 * UNIT).i32(c[2] * 20 * UNIT);
    want.u8(0);  // no children, nothing special
    for (int v = 0; v < 8; ++v) want.u16(v);
    // The segment light 52428 is twice the corner light 26214 that the default 0.8 gives; the file
    // stores it shifted right by four, 52428 >> 4 = 3276.
    want.u16(52428 >> 4);
    want.u8(0);  // no walls
    // Rock: wall 1, ceiling 263 on top, floor 14 below; tiles laid on in world space.
    const int tmap[6] = {1, 263, 1, 14, 1, 1};
    // 2048 is one whole tile, the factor the turned-solid test multiplies by, so each face of a
    // 20-unit box spans exactly one tile. Sides 1 and 3, the ceiling and floor, list their corners
    // in a different order from the upright sides.
    const int across[4][2] = {{2048, 0}, {2048, 2048}, {0, 2048}, {0, 0}};
    const int flat[4][2] = {{0, 2048}, {0, 0}, {2048, 0}, {2048, 2048}};
    for (int s = 0; s < 6; ++s) {
        want.u16(tmap[s]);
        // Each corner carries u, v and the corner light 26214 that a light of 0.8 gives.
        for (const auto& uv : (s == 1 || s == 3) ? flat : across) want.i16(uv[0]).i16(uv[1]).u16(26214);
    }
    ASSERT_EQ(want.size(), 297u);

    want.u16(0x6705).u16(25).i32(119).zeros(15).i32(0).i32(748).i32(0);
    want.i32(748).i32(1).i32(264);   // the player start
    want.i32(-1).i32(0).i32(24);     // no walls
    want.i32(-1).i32(0).i32(16);     // doors
    want.i32(-1).i32(0).i32(54);     // triggers
    want.i32(-1).i32(0).i32(0);      // links
    want.i32(963).i32(1).i32(42);    // the empty reactor record
    want.i32(-1).i32(0).i32(16);     // robot makers
    // Sections holding nothing give -1 as their offset; the two holding something point at 748 and
    // 963, the ends asserted further down.
    ASSERT_EQ(want.size(), 416u);
    // The level name, its terminating zero, then 13-byte zero-padded names: 748 - 423 = 325 = 25 *
    // 13, matching the count 25 written here and in the header.
    want.text("Test").u8(0).i16(25);
    for (std::string_view pof : POF_NAMES) want.text(std::string(pof)).zeros(13 - pof.size());
    ASSERT_EQ(want.size(), 748u);

    // Player 0 in segment 0 at (10, 10, 10), facing +z.
    want.u8(4).u8(0).u8(0).u8(1).u8(1).u8(0).i16(0);
    // The place is the box's middle, 10 units on each axis, followed by an identity orientation
    // with UNIT on the diagonal.
    want.i32(10 * UNIT).i32(10 * UNIT).i32(10 * UNIT);
    want.i32(UNIT).i32(0).i32(0).i32(0).i32(UNIT).i32(0).i32(0).i32(0).i32(UNIT);
    want.i32(289845).i32(100 * UNIT);
    want.i32(10 * UNIT).i32(10 * UNIT).i32(10 * UNIT);
    want.zeros(3 + 64).i32(43).zeros(60 + 4).i32(-1);
    ASSERT_EQ(want.size(), 963u);
    // An empty reactor record closes the file: 1005 - 963 = 42, the size the section table gives
    // the reactor entry.
    want.i16(0).zeros(40);
    ASSERT_EQ(want.size(), 1005u);

    EXPECT_EQ(*file, want.b);
}

// Values a build sets whatever the blockout holds: the reactor record always has ten segment and
// ten side slots, and playerOffset counts from 119 plus the preamble's length.
TEST(BuildLevel, FixedValuesOfTheRecord) {
    Level l = built(blockoutOf({roomAt("Hall", 0, 0, 0, 20, 20, 20)}));
    EXPECT_EQ(l.version, 1);
    EXPECT_EQ(l.reactorTime, 30);
    EXPECT_EQ(l.reactorStrength, -1);
    EXPECT_EQ(l.secretOrient, (std::array<std::int32_t, 9>{UNIT, 0, 0, 0, UNIT, 0, 0, 0, UNIT}));
    EXPECT_EQ(l.fileInfo.playerOffset, 119 + static_cast<std::int32_t>(l.preamble.size()));
    ASSERT_EQ(l.reactor.size(), 1u);
    EXPECT_EQ(l.reactor[0].segs.size(), 10u);
    EXPECT_EQ(l.reactor[0].sides.size(), 10u);
    EXPECT_TRUE(l.triggers.empty());
    EXPECT_TRUE(l.matcens.empty());
    const Segment& s = l.segments.at(0);
    EXPECT_EQ(s.matcen, -1);
    EXPECT_EQ(s.light, 52428);
}

// Corner light is the blockout light scaled to 32768 and clamped to 1638..32768: 0.5 gives 16384,
// both 0 and 0.01 give 1638, and 2 gives 32768. The segment's own light is twice the corner value.
TEST(BuildLevel, LightIsKeptWithinItsRange) {
    const std::pair<double, std::uint16_t> cases[] = {
        {0.8, 26214}, {1, 32768}, {0.5, 16384}, {0, 1638}, {0.01, 1638}, {2, 32768},
    };
    for (const auto& [light, want] : cases) {
        SCOPED_TRACE(light);
        EXPECT_EQ(cornerLight(light), want);
        // The constness is cast away so the light can be set on the blockout before it is built.
        auto b = std::const_pointer_cast<Blockout>(blockoutOf({roomAt("Hall", 0, 0, 0, 20, 20, 20)}));
        b->light = light;
        Level l = built(b);
        EXPECT_EQ(l.segments.at(0).light, 2 * want);
        EXPECT_EQ(l.segments.at(0).sides[4].uvls[2].l, want);
    }
}

// Side 2 of the first box and side 0 of the second meet at x = 20; a shared face is open, with a
// child, no wall record and tile 0.
TEST(BuildLevel, BoxesJoinedEndToEndOpenOntoEachOther) {
    Level l = built(blockoutOf({roomAt("A", 0, 0, 0, 20, 20, 20), roomAt("B", 20, 0, 0, 20, 20, 20)}));
    ASSERT_EQ(l.segments.size(), 2u);
    const Side& right = l.segments[0].sides[2];
    const Side& left = l.segments[1].sides[0];
    EXPECT_EQ(right.child, 1);
    EXPECT_EQ(left.child, 0);
    for (const Side* s : {&right, &left}) {
        EXPECT_EQ(s->wall, -1);
        EXPECT_EQ(s->tmap, 0);
    }
    EXPECT_TRUE(l.walls.empty());
    // Each box has 8 corners, and the 4 on the shared face are counted once: 8 + 8 - 4 = 12.
    EXPECT_EQ(l.vertices.size(), 12u);  // the shared face's corners once
}

// Every wall record sits on the side that names it, and its face has a wall on both sides.
void expectWallsOnBothSides(const Level& l) {
    // The side must name this record and open onto a neighbour, and that neighbour needs at least
    // one walled side leading back; ASSERT_GE leaves only this helper. Every wall keeps hitpoints
    // 0, no link, and 255 for trigger and clip.
    for (std::size_t w = 0; w < l.walls.size(); ++w) {
        const Wall& rec = l.walls[w];
        const Side& s = l.segments.at(rec.segment).sides.at(rec.side);
        EXPECT_EQ(s.wall, static_cast<int>(w));
        ASSERT_GE(s.child, 0);
        const Segment& other = l.segments.at(s.child);
        int back = 0;
        for (const Side& o : other.sides) back += o.child == rec.segment && o.wall >= 0;
        EXPECT_GE(back, 1) << "wall " << w;
        EXPECT_EQ(rec.hitpoints, 0);
        EXPECT_EQ(rec.linked, -1);
        EXPECT_EQ(rec.trigger, 255);
        EXPECT_EQ(rec.clip, 255);
    }
}

// A 20 by 40 by 20 grate box stands on the hall's floor with its top open. Walls come in pairs,
// one on each side of a shared face, and each keeps the grate tile 239 with nonzero light.
TEST(BuildLevel, GrateBoxThroughARoom) {
    Room hall = roomAt("Hall", 0, 0, 0, 60, 60, 60);
    Room cage = roomAt("Cage", 20, 0, 20, 20, 40, 20);
    cage.sides = SideKind::Grate;
    cage.grate = 239;
    cage.open = {FaceId::YPlus};  // a way in from above
    Level l = built(blockoutOf({hall, cage}));
    ASSERT_FALSE(l.walls.empty());
    EXPECT_EQ(l.walls.size() % 2, 0u);
    expectWallsOnBothSides(l);
    std::set<int> sides;
    for (const Wall& w : l.walls) {
        EXPECT_EQ(w.type, WALL_CLOSED);
        EXPECT_EQ(l.segments[w.segment].sides[w.side].tmap, 239);
        EXPECT_NE(l.segments[w.segment].sides[w.side].uvls[1].l, 0);
        sides.insert(w.side);
    }
    // Only the four upright faces: the floor is the room's, the open top has no wall.
    EXPECT_EQ(sides, (std::set<int>{0, 2, 4, 5}));
}

// A floating illusion box gets walls on all six faces. The walled faces take the Metal theme's
// tiles: one for side 1, another for side 3, and a third for the four upright sides.
TEST(BuildLevel, IllusionFacesTakeTheWalledBoxsTheme) {
    Room hall = roomAt("Hall", 0, 0, 0, 60, 60, 60);
    Room fake = roomAt("Fake", 20, 20, 20, 20, 20, 20);  // floating: all six faces inside
    fake.sides = SideKind::Illusion;
    fake.theme = ThemeId::Metal;
    Level l = built(blockoutOf({hall, fake}));
    expectWallsOnBothSides(l);
    std::set<int> sides;
    for (const Wall& w : l.walls) {
        EXPECT_EQ(w.type, WALL_ILLUSION);
        const int want = w.side == 1 ? 162 : w.side == 3 ? 170 : 168;
        EXPECT_EQ(l.segments[w.segment].sides[w.side].tmap, want) << "side " << w.side;
        sides.insert(w.side);
    }
    EXPECT_EQ(sides.size(), 6u);
}

// Nine boxes 40 apart yield only eight starts. Each box is 40 high, yet its start sits at y 10,
// the middle of its first 20-unit segment rather than of the box; box 3, for example, starts at
// (130, 10, 10).
TEST(BuildLevel, EightStartsForTheFirstEightBoxes) {
    std::vector<Room> rooms;
    for (int i = 0; i < 9; ++i) rooms.push_back(roomAt("Box " + std::to_string(i), 40 * i, 0, 0, 20, 40, 20));
    Level l = built(blockoutOf(rooms));
    ASSERT_EQ(l.objects.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        StartAt s = startAt(l.objects[i]);
        EXPECT_EQ(s.player, i);
        EXPECT_EQ(s.place, (V3{40.0 * i + 10, 10, 10}));
        EXPECT_EQ(s.segment, i);
    }
}

// While any plain box exists, grate and illusion boxes get no start, so the single start lands in
// the plain box at x 110. With only walled boxes, each gets one, numbered in order, so the
// illusion box is player 1.
TEST(BuildLevel, StartsSkipWalledBoxesUnlessThatIsAllThereIs) {
    Room grate = roomAt("Grate", 0, 0, 0, 20, 20, 20);
    grate.sides = SideKind::Grate;
    Room plain = roomAt("Plain", 100, 0, 0, 20, 20, 20);
    Room illusion = roomAt("Illusion", 200, 0, 0, 20, 20, 20);
    illusion.sides = SideKind::Illusion;

    Level mixed = built(blockoutOf({grate, plain, illusion}));
    ASSERT_EQ(mixed.objects.size(), 1u);
    EXPECT_EQ(startAt(mixed.objects[0]).place, (V3{110, 10, 10}));

    Level walledOnly = built(blockoutOf({grate, illusion}));
    ASSERT_EQ(walledOnly.objects.size(), 2u);
    EXPECT_EQ(startAt(walledOnly.objects[0]).place, (V3{10, 10, 10}));
    EXPECT_EQ(startAt(walledOnly.objects[1]).place, (V3{210, 10, 10}));
    EXPECT_EQ(startAt(walledOnly.objects[1]).player, 1);
}

// The box is 6 high, from y 4 to 10, so the start sits halfway up at 4 + 3 = 7 and halfway along
// its 40-unit length at x 20.
TEST(BuildLevel, StartInALowBoxIsHalfwayUp) {
    Level l = built(blockoutOf({roomAt("Crawl", 0, 4, 0, 40, 6, 20)}));
    ASSERT_EQ(l.objects.size(), 1u);
    EXPECT_EQ(startAt(l.objects[0]).place, (V3{20, 7, 10}));
}

// The pillar fills the hall's middle, so the box's middle (30, 20, 30) lies inside the solid. The
// start instead takes the average of the first segment's eight corners, which falls outside the
// pillar's footprint.
TEST(BuildLevel, StartInABoxFilledInTheMiddleByASolid) {
    Room hall = roomAt("Hall", 0, 0, 0, 60, 40, 60);
    Room pillar = roomAt("Pillar", 20, 0, 20, 20, 40, 20);
    pillar.solid = true;
    BlockoutRef b = blockoutOf({hall, pillar});
    Level l = built(b);
    ASSERT_EQ(l.objects.size(), 1u);
    StartAt s = startAt(l.objects[0]);
    const SegmentBox& first = segmentsOf(b)->front();
    EXPECT_EQ(s.segment, 0);
    V3 middle;
    for (int c = 0; c < 8; ++c) middle = middle + cornerAt(first, c);
    EXPECT_EQ(s.place, middle / 8.0);
    EXPECT_FALSE(s.place.x > 20 && s.place.x < 40 && s.place.z > 20 && s.place.z < 40);
}

// An eight-sided cylinder's segments carry their own corner points, and the start follows them:
// its height stays at 10, and it lies within the 30-unit radius around the axis at x 30, z 30.
TEST(BuildLevel, StartInAShapedBoxFollowsItsBentCorners) {
    Room drum = roomAt("Drum", 0, 0, 0, 60, 40, 60);
    drum.shape = Shape::Cylinder;
    drum.sideCount = 8;
    BlockoutRef b = blockoutOf({drum});
    Level l = built(b);
    ASSERT_EQ(l.objects.size(), 1u);
    StartAt s = startAt(l.objects[0]);
    const SegmentBox& seg = segmentsOf(b)->at(s.segment);
    EXPECT_TRUE(seg.pts.has_value());
    // Up the axis the cylinder's corners stay where they were: half a cell above the floor.
    EXPECT_NEAR(s.place.y, 10, 1e-4);
    EXPECT_LT(std::hypot(s.place.x - 30, s.place.z - 30), 30);
}

// An empty blockout and a box of zero height both leave no segments, and both are refused with the
// same message.
TEST(BuildLevel, NothingToBuild) {
    Room flat = roomAt("Flat", 0, 0, 0, 20, 0, 20);
    for (const BlockoutRef& b : {blockoutOf({}), blockoutOf({flat})}) {
        Result<Level> r = buildLevel(b);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.message(), "Add a box first.");
    }
}

// n cubes of one unit, two apart along x, that share no corner.
Segments scattered(const RoomRef& room, int n) {
    // Cubes sit at x = 0, 2, 4 and onward, so n segments need 8n corners; 8192 cubes need 65536.
    Segments segs(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        segs[i].lo = {2.0 * i, 0, 0};
        segs[i].hi = {2.0 * i + 1, 1, 1};
        segs[i].room = room;
    }
    return segs;
}

// 32768 segments trip the segment limit first. 8192 cubes need 8 * 8192 = 65536 corners, one past
// the limit, while 8191 need 65528, which fits.
TEST(BuildLevel, SegmentAndCornerLimits) {
    BlockoutRef b = blockoutOf({roomAt("Row", 0, 0, 0, 1, 1, 1)});
    EXPECT_EQ(failure(b, scattered(b->rooms[0], 32768)),
              "32768 segments: a level file can't hold more than 32767.");
    EXPECT_EQ(failure(b, scattered(b->rooms[0], 8192)),
              "65536 corners: a level file can't hold more than 65535.");
    EXPECT_EQ(failure(b, scattered(b->rooms[0], 8191)), "(built)");

    // A build that stopped past the limit gives no segments; it is told apart from an empty
    // level.
    BlockoutRef tooBig = blockoutOf({roomAt("Big", 0, 0, 0, 30000, 30000, 30000)}, 100);
    // Even when an empty Segments is passed, the build reports the overflow rather than the
    // empty-level message.
    for (const Result<Level>& r : {buildLevel(tooBig), buildLevel(tooBig, {})}) {
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.message(), "More than 32767 segments: a level file can't hold more than 32767.");
    }
}

// Far hall's far edge is x + w, so 30000 + 2767 = 32767 fits and 2768 is one past. On the negative
// side -32767 fits but -32768 is refused, so the reach is 32767 either way.
TEST(BuildLevel, ReachOfTheFile) {
    struct Case {
        int x, w;
        bool fits;
    };
    const Case cases[] = {
        {30000, 2767, true}, {30000, 2768, false}, {-32767, 20, true}, {-32768, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        BlockoutRef b = blockoutOf({roomAt("Near", 0, 0, 0, 20, 20, 20), roomAt("Far hall", c.x, 0, 0, c.w, 20, 20)});
        Result<Level> r = buildLevel(b);
        if (c.fits) {
            EXPECT_TRUE(r.ok());
        } else {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.message(),
                      "Far hall reaches past 32767 units from the middle: a level file can't hold it.");
        }
    }
}

// Pairs of segments, each of a plain room below a grate box that runs inside it: two wall
// records a pair.
Result<Level> wallPairs(int n) {
    // Below is 40 high and the cage fills its top half, so each 20-unit column gives one plain
    // segment under one grate segment.
    Room below = roomAt("Below", 0, 0, 0, 20 * n, 40, 20);
    Room cage = roomAt("Cage", 0, 20, 0, 20 * n, 20, 20);
    cage.sides = SideKind::Grate;
    BlockoutRef b = blockoutOf({below, cage});
    Segments segs;
    for (int i = 0; i < n; ++i) {
        SegmentBox s;
        s.lo = {20.0 * i, 0, 0};
        s.hi = {20.0 * i + 20, 20, 20};
        s.room = b->rooms[0];
        segs.push_back(s);
        // The same box moved up 20 becomes the cage segment above, sharing the face at y 20.
        s.lo.y = 20;
        s.hi.y = 40;
        s.room = b->rooms[1];
        segs.push_back(s);
    }
    return buildLevel(b, segs);
}

// 127 pairs give 254 walls, and the last segment, the cage over the last column, holds wall 253 on
// its floor, side 3. 128 pairs give 256, one past the 255 the file holds.
TEST(BuildLevel, WallLimit) {
    Result<Level> most = wallPairs(127);
    ASSERT_TRUE(most.ok()) << most.message();
    EXPECT_EQ(most->walls.size(), 254u);
    EXPECT_EQ(most->segments.back().sides[3].wall, 253);
    Result<Level> over = wallPairs(128);
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.message(), "256 walls: a level file can't hold more than 255.");
}

// After building, every segment's corners must equal the segmenter's corners rounded through
// fixed. Player 0 starts in the sphere and any other start lands in the hall, never in the walled
// cage.
TEST(BuildLevel, SettlingKeepsEverySegmentOnItsCorners) {
    Room drum = roomAt("Drum", 0, 0, 0, 60, 40, 60);
    drum.shape = Shape::Sphere;
    Room hall = roomAt("Hall", 60, 0, 0, 60, 40, 60);
    Room cage = roomAt("Cage", 80, 0, 20, 20, 20, 20);
    cage.sides = SideKind::Grate;
    BlockoutRef b = blockoutOf({drum, hall, cage});
    const Segments& segs = *segmentsOf(b);
    Level l = built(b);
    ASSERT_EQ(l.segments.size(), segs.size());
    for (std::size_t i = 0; i < segs.size(); ++i)
        for (int c = 0; c < 8; ++c) {
            const V3 want = cornerAt(segs[i], c);
            const V3 got = vertexAt(l, l.segments[i].verts[c]);
            ASSERT_EQ(got, (V3{fixed(want.x), fixed(want.y), fixed(want.z)})) << i << " " << c;
        }
    expectWallsOnBothSides(l);
    for (const Object& o : l.objects) {
        StartAt s = startAt(o);
        EXPECT_EQ(segs.at(s.segment).room, b->rooms[s.player == 0 ? 0 : 1]);
    }
}

}  // namespace
}  // namespace cubrik

namespace cubrik {
namespace {

// A side against a turned solid can span more tiles than the file's 16-bit coordinates reach
// from 0: it is shifted by whole tiles into range, never wrapped; past the range altogether,
// the level is refused by the solid's name.
TEST(BuildLevel, SidesAgainstATurnedSolidAreShiftedByWholeTilesIntoRange) {
    // A turned 10-unit crate lies against side 4 of one hall segment; segsWith gives that side
    // texture coordinates in tiles reaching from 0 or 0.25 up to far.
    Room solid = roomAt("Crate", 0, 0, 30, 10, 10, 10);
    solid.solid = true;
    solid.rot = std::array<double, 3>{0, 0, 15};
    auto b = blockoutOf({roomAt("Hall", 0, 0, 0, 20, 20, 20), solid});
    auto segsWith = [&](double far) {
        SegmentBox s;
        s.lo = {0, 0, 0};
        s.hi = {20, 20, 20};
        s.room = b->rooms[0];
        s.around = b->rooms[1];
        InnerSide inner;
        inner.side = 4;
        inner.solid = b->rooms[1];
        inner.uv = {{{0.25, 0}, {far, 0.5}, {far, far}, {0.25, far}}};
        s.inner = inner;
        return Segments{s};
    };
    // At 2048 per tile, far 15.5 spans 31744 and fits a signed 16-bit value as it is. 20 gives
    // 40960 and needs a shift, and 31.9 spans 65331 from 0 and still fits once shifted. The shift
    // is read from corner 0, must be whole tiles, and must apply to every corner.
    for (double far : {15.5, 20.0, 31.9}) {
        SCOPED_TRACE(far);
        Result<Level> r = buildLevel(b, segsWith(far));
        ASSERT_TRUE(r.ok()) << r.message();
        const auto& uvls = r->segments[0].sides[4].uvls;
        const std::array<std::array<double, 2>, 4> want = segsWith(far)[0].inner->uv;
        const std::int32_t shiftU = static_cast<std::int32_t>(std::lround(want[0][0] * 2048)) - uvls[0].u;
        const std::int32_t shiftV = static_cast<std::int32_t>(std::lround(want[0][1] * 2048)) - uvls[0].v;
        EXPECT_EQ(shiftU % 2048, 0);
        EXPECT_EQ(shiftV % 2048, 0);
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(uvls[c].u, std::lround(want[c][0] * 2048) - shiftU);
            EXPECT_EQ(uvls[c].v, std::lround(want[c][1] * 2048) - shiftV);
        }
        if (far < 16) {
            EXPECT_EQ(shiftU, 0);  // what fits stays as it was
        }
    }
    // 32.5 tiles from 0 is 66560, wider than the 65536 values 16 bits hold, so no shift can fit
    // it.
    EXPECT_EQ(failure(b, segsWith(32.5)),
              "Crate is too big to texture around: make it smaller or turn it less.");
}

}  // namespace
}  // namespace cubrik
