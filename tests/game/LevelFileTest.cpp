/*
 * Tests for writeLevelFile, which turns a Level into the bytes of a level file. Each test builds a
 * Level by hand, writes it, and either compares the bytes with an image laid down by
 * test::ByteImage or reads back 32-bit fields. The file opens with "LVLP", the version at 4, the
 * mine data's offset at 8 and the game data's offset at 12. Mine data runs from the first of these
 * offsets to the second. Game data opens with its own header and a table of sections, each entry
 * an offset, a count and a size, followed by the records those entries point at.
 */
#include "cubrik/game/LevelFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ByteImage.h"

namespace cubrik {
namespace {

using B = std::vector<std::uint8_t>;

using Image = test::ByteImage;

// Reads a little-endian 32-bit value through at(), so a short file throws rather than reading past
// its end. The top byte is widened to unsigned before its shift by 24. Example: bytes 0x88 0x13 0
// 0 give 5000.
std::int32_t i32At(const B& b, std::size_t at) {
    return static_cast<std::int32_t>(b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 |
                                     static_cast<std::uint32_t>(b.at(at + 3)) << 24);
}

// The string's characters only, with no terminating zero.
B text(const std::string& s) { return {s.begin(), s.end()}; }

// A failed write is recorded as a non-fatal failure carrying its message, and yields an empty
// file.
B written(const Level& level) {
    Result<Bytes> r = writeLevelFile(level);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.message());
    return r.ok() ? *r : B{};
}

// One unit of length: vertices are stored as units times 65536, so a 20-unit edge is 20 * UNIT.
constexpr std::int32_t UNIT = 65536;
const std::array<Uvl, 4> UVLS = {{{0, 0, 26214}, {0, 2048, 26214}, {2048, 2048, 26214},
                                  {2048, 0, 26214}}};

// A level as the editor's builder makes it for one 20-unit box named "Test".
Level oneBox() {
    Level l;
    l.version = 1;
    l.reactorTime = 30;
    l.reactorStrength = -1;
    l.secretOrient = {UNIT, 0, 0, 0, UNIT, 0, 0, 0, UNIT};
    // Each row gives x, y and z, as 0 or 20 units, for corners 0 to 7. Vertex n is corner n, which
    // is why the segment's verts are 0 to 7.
    const int corner[8][3] = {{1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0},
                              {1, 1, 1}, {1, 0, 1}, {0, 0, 1}, {0, 1, 1}};
    for (const auto& c : corner)
        l.vertices.push_back({c[0] * 20 * UNIT, c[1] * 20 * UNIT, c[2] * 20 * UNIT});
    Segment s;
    s.verts = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 6; ++i) {
        s.sides[i].tmap = i == 1 ? 263 : i == 3 ? 14 : 1;
        s.sides[i].uvls = UVLS;
    }
    s.light = 52428;
    l.segments = {s};

    FileInfo& f = l.fileInfo;
    f.version = 25;
    // The game data header's size; OneBoxLevelOfTheFirstGame lays down exactly 119 bytes of it.
    f.size = 119;
    f.mineFilename = B(15, 0);
    f.sizes.values = {264, 24, 16, 54, 0, 42, 16, 6, 8};
    for (auto& e : f.emptyOffset.values) e = -1;

    // "Test", a zero byte, a count of 25, then 25 names, each padded with zeros to 13 bytes: 4 + 1
    // + 2 + 25 * 13 = 332.
    Image pre;
    pre.raw(text("Test")).u8(0).i16(25);
    for (int i = 0; i < 25; ++i) {
        std::string name = "robot" + std::to_string(10 + i) + ".pof";
        pre.raw(text(name)).zeros(13 - name.size());
    }
    EXPECT_EQ(pre.size(), 332u);
    l.preamble = pre.b;
    // Relative to the game data. Game data starts at 297 in the written file, so the player lands
    // at 297 + 119 + 332 = 748.
    f.playerOffset = 119 + static_cast<std::int32_t>(l.preamble.size());

    // A 215-byte object record, which fills 748 to 963 in the written file.
    B player(215, 0);
    player[0] = 4;
    player[3] = player[4] = 1;
    l.objects = {{player}};
    // One reactor record holding an i16 and two lists of ten i16s. It is checked as 42 bytes,
    // matching its entry in sizes.
    l.reactor = {{0, std::vector<std::int16_t>(10, 0), std::vector<std::int16_t>(10, 0)}};
    return l;
}

TEST(LevelFile, RefusesVersionsItDoesNotKnow) {
    for (int v : {0, 9, -1, 100}) {
        SCOPED_TRACE(v);
        Level l = oneBox();
        l.version = v;
        Result<Bytes> r = writeLevelFile(l);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.message(), "The editor can't write level version " + std::to_string(v) + ".");
    }
}

TEST(LevelFile, OneBoxLevelOfTheFirstGame) {
    Level l = oneBox();
    Image want;
    // The header of version 1: mine data at 20, game data at 297, and at 16 the file's whole
    // length, 1005.
    want.raw(text("LVLP")).i32(1).i32(20).i32(297).i32(1005);
    ASSERT_EQ(want.size(), 20u);

    // A zero byte, 8 vertices and 1 segment, then 8 * 12 bytes of vertices. The segment takes 1 +
    // 16 + 2 + 1 + 6 * 26 = 176 bytes.
    want.u8(0).u16(8).u16(1);
    for (const Vertex& p : l.vertices) want.i32(p.x).i32(p.y).i32(p.z);
    want.u8(0);  // no children, no special
    for (int v = 0; v < 8; ++v) want.u16(v);
    // Light is written shifted right by 4: 52428 >> 4 = 3276.
    want.u16(52428 >> 4);
    want.u8(0);  // no walls
    for (int i = 0; i < 6; ++i) {
        want.u16(l.segments[0].sides[i].tmap);
        for (const Uvl& c : UVLS) want.i16(c.u).i16(c.v).u16(c.l);
    }
    ASSERT_EQ(want.size(), 20u + 5 + 96 + 176);

    const std::size_t g = want.size();
    ASSERT_EQ(g, 297u);
    // 2 + 2 + 4 + 15 + 4 + 8 (the player) = 35 bytes, then seven sections of 12 bytes: 35 + 84 =
    // 119.
    want.u16(0x6705).u16(25).i32(119).zeros(15).i32(0);
    want.i32(748).i32(0);          // the player, right after the preamble
    want.i32(748).i32(1).i32(264);  // objects
    want.i32(-1).i32(0).i32(24);   // walls
    want.i32(-1).i32(0).i32(16);   // doors
    want.i32(-1).i32(0).i32(54);   // triggers
    want.i32(-1).i32(0).i32(0);    // links
    // The reactor follows the player's 215 bytes: 748 + 215 = 963.
    want.i32(963).i32(1).i32(42);  // reactor
    want.i32(-1).i32(0).i32(16);   // matcens
    ASSERT_EQ(want.size() - g, 119u);
    ASSERT_EQ(want.size(), 416u);
    want.raw(l.preamble);
    ASSERT_EQ(want.size(), 748u);
    want.raw(l.objects[0].bytes);
    ASSERT_EQ(want.size(), 963u);
    want.i16(0).zeros(40);
    ASSERT_EQ(want.size(), 1005u);

    EXPECT_EQ(written(l), want.b);
}

TEST(LevelFile, HeaderByVersion) {
    // 11 bytes of palette name, one flicker: each version adds its fields in the file's order.
    struct Case {
        int version;
        std::size_t mine;  // where the mine data begins
    };
    // The header grows with the version, but not steadily: version 5 starts its mine data at 35,
    // before version 4's 39. Version 8's 102 is summed field by field in WholeHeaderOfVersion8.
    const Case cases[] = {{1, 20}, {2, 31}, {3, 35}, {4, 39}, {5, 35}, {6, 75}, {7, 95}, {8, 102}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Level l;
        l.version = c.version;
        l.palette = text("groupa.256\n");
        l.flickers = {{}};
        l.vertigo = B(3, 9);  // not 7 bytes: written as 7 zeros
        l.headerGap = {0xEE};
        // The gap byte 0xEE is written where the header ends, and the mine offset at 8 points one
        // past it.
        B f = written(l);
        EXPECT_EQ(i32At(f, 4), c.version);
        EXPECT_EQ(i32At(f, 8), static_cast<std::int32_t>(c.mine) + 1);
        EXPECT_EQ(f.at(c.mine), 0xEE);
        if (c.version <= 4) {
            // Up to version 4, with no hostage text given, offset 16 holds the file's length.
            EXPECT_EQ(i32At(f, 16), static_cast<std::int32_t>(f.size()));
        }
    }
}

TEST(LevelFile, WholeHeaderOfVersion8) {
    Level l;
    l.version = 8;
    l.vertigo = {1, 2, 3, 4, 5, 6, 7};
    l.palette = text("groupa.256\n");
    l.reactorTime = 45;
    l.reactorStrength = 300;
    l.flickers = {{3, 2, 0x80000001u, -UNIT, UNIT / 4}};
    l.secretSegment = 12;
    l.secretOrient = {UNIT, 0, 0, 0, UNIT, 0, 0, 0, -UNIT};

    Image want;
    // 16 bytes, 7 of vertigo and 11 of palette make 34. Reactor time and strength make 42, then
    // one flicker with its count (20) makes 62. The secret segment (4) and a 3x3 orientation (36)
    // bring the total to 102, so mine data starts at 102 with no gap.
    want.raw(text("LVLP")).i32(8).i32(102).i32(0).raw(l.vertigo).raw(l.palette);
    want.i32(45).i32(300);
    want.i32(1).i16(3).i16(2).i32(0x80000001u).i32(-UNIT).i32(UNIT / 4);
    want.i32(12);
    for (std::int32_t x : l.secretOrient) want.i32(x);
    ASSERT_EQ(want.size(), 102u);
    B f = written(l);
    ASSERT_GE(f.size(), want.size());
    want.b[12] = f[12];  // the game data's offset, checked elsewhere
    EXPECT_EQ(B(f.begin(), f.begin() + 102), want.b);
}

TEST(LevelFile, HostageTextOffsetWhenGiven) {
    Level l = oneBox();
    l.hostageText = 777;
    // A given hostage text offset takes the place of the file length at 16.
    EXPECT_EQ(i32At(written(l), 16), 777);
}

// One segment that opens on all six sides, so that its mine data holds no textures.
Level openSegment(int version) {
    Level l;
    l.version = version;
    Segment s;
    s.verts = {0, 1, 2, 3, 4, 5, 6, 7};
    // Every side opens, so the child mask has all six low bits set and no side writes a texture.
    for (int i = 0; i < 6; ++i) s.sides[i].child = 10 + i;
    // Written as 65536 >> 4 = 4096 where light takes a u16.
    s.light = UNIT;
    l.segments = {s};
    return l;
}

B mineData(const B& file) {
    // The mine data is every byte from the offset at 8 up to the offset at 12.
    std::size_t mine = static_cast<std::size_t>(i32At(file, 8));
    std::size_t game = static_cast<std::size_t>(i32At(file, 12));
    return {file.begin() + static_cast<std::ptrdiff_t>(mine),
            file.begin() + static_cast<std::ptrdiff_t>(game)};
}

TEST(LevelFile, SpecialBlockByVersion) {
    auto children = [](Image& i) {
        for (int c = 10; c < 16; ++c) i.i16(c);
    };
    auto corners = [](Image& i) {
        for (int v = 0; v < 8; ++v) i.u16(v);
    };
    struct Case {
        const char* name;
        int version;
        int matcen;
        bool specialBit;
        B want;
    };
    Image v1, v3, v5, v6, plain1, bit6;
    // No vertices, one segment, and the mask's bit 0x40 marking a special block. At version 1 the
    // block (0, matcen 3, i16 0) follows the corners.
    v1.u8(0).u16(0).u16(1).u8(0x7F);
    children(v1);
    corners(v1);
    v1.u8(0).u8(3).i16(0).u16(4096).u8(0);
    // The game reads no special block at versions 2 to 4.
    v3.u8(0).u16(0).u16(1).u8(0x7F);
    children(v3);
    corners(v3);
    v3.u16(4096).u8(0);
    // At version 5 the special block comes right after the mask, and the corners come before the
    // children.
    v5.u8(0).u16(0).u16(1).u8(0x7F).u8(0).u8(3).i16(0);
    corners(v5);
    children(v5);
    v5.u16(4096).u8(0);
    v6.u8(0).u16(0).u16(1).u8(0x3F);
    children(v6);
    corners(v6);
    // At version 6 the mask drops 0x40 for a matcen, and light is written as a full i32 inside a
    // trailing block, with no u16 light.
    v6.u8(0).u8(0).u8(3).u8(0).u8(0).i32(UNIT);
    plain1.u8(0).u16(0).u16(1).u8(0x3F);
    children(plain1);
    corners(plain1);
    plain1.u16(4096).u8(0);
    bit6.u8(0).u16(0).u16(1).u8(0x7F);
    children(bit6);
    corners(bit6);
    // With specialBit set, version 6 sets 0x40 in the mask, and the matcen of -1 is written as
    // 255.
    bit6.u8(0).u8(0).u8(255).u8(0).u8(0).i32(UNIT);

    const Case cases[] = {
        {"matcen at 1: after the corners", 1, 3, false, v1.b},
        {"matcen at 3: mask only", 3, 3, false, v3.b},
        {"matcen at 5: before the corners", 5, 3, false, v5.b},
        {"matcen at 6: in the extra block", 6, 3, false, v6.b},
        {"nothing special at 1", 1, -1, false, plain1.b},
        {"special bit at 6", 6, -1, true, bit6.b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level l = openSegment(c.version);
        l.segments[0].matcen = c.matcen;
        l.segments[0].specialBit = c.specialBit;
        EXPECT_EQ(mineData(written(l)), c.want);
    }
}

TEST(LevelFile, TexturesOfClosedSidesWalledOpeningsAndOverlays) {
    Level l = openSegment(1);
    Segment& s = l.segments[0];
    s.sides[0] = {-1, -1, 12, 300, UVLS};  // closed, with an overlay
    s.sides[3] = {11, 2, 246, 0, UVLS};    // an opening with a wall
    s.sides[5] = {-1, -1, 1, 0, {}};       // closed, no coordinates given

    Image want;
    // Mask 0x1E: sides 1 to 4 open. Children are written only for those sides, in side order, so
    // they read 11, 12, 11, 14.
    want.u8(0).u16(0).u16(1).u8(0x1E);
    for (int c : {11, 12, 11, 14}) want.i16(c);
    for (int v = 0; v < 8; ++v) want.u16(v);
    want.u16(4096);
    // Wall mask 0x08 marks side 3, with wall number 2.
    want.u8(0x08).u8(2);
    // Textures follow in side order for sides 0, 3 and 5, the two closed sides and the walled
    // opening. An overlay is flagged by 0x8000 on the base texture and then written itself.
    want.u16(12 | 0x8000).u16(300);
    for (const Uvl& c : UVLS) want.i16(c.u).i16(c.v).u16(c.l);
    want.u16(246);
    for (const Uvl& c : UVLS) want.i16(c.u).i16(c.v).u16(c.l);
    // A side with no coordinates gets 24 zero bytes, 4 corners of 6 bytes each.
    want.u16(1).zeros(24);
    EXPECT_EQ(mineData(written(l)), want.b);
}

// A level with no segments and game data with every kind of record.
Level allSections(int gameVersion) {
    Level l;
    l.version = 7;
    l.fileInfo.version = static_cast<std::uint16_t>(gameVersion);
    l.fileInfo.mineFilename = text("x.min");
    l.fileInfo.mineFilename.resize(15);
    l.fileInfo.playerOffset = -1;
    for (int i = 0; i < SECTION_COUNT; ++i) l.fileInfo.sizes.values[i] = 100 + i;
    l.preamble = {0xAA, 0xBB};
    l.objects = {{{1, 2, 3}}};
    l.walls = {{4, 5, UNIT, -1, 2, 1, 0, 255, 7, 8, 0, 1}};
    l.doors = {2, {9, 9}};
    Trigger t;
    t.type = 1;
    t.flags = 0x102;
    t.links = 2;
    t.value = UNIT;
    t.time = -1;
    t.segs = {4, 5};
    t.sides = {1, 2};
    l.triggers = {t};
    l.links = {0, {}};
    l.reactor = {{1, {7}, {3}}};
    l.matcens = {{{0x11, 0x22}, 20 * UNIT, 5 * UNIT, 6, 0}};
    l.deltaIndices = {{6, 2, 1, 0}};
    l.deltas = {{6, 2, 0, {1, 2, 3, 4}}};
    l.trailer = {0xFE};
    return l;
}

TEST(LevelFile, NineSectionsFromGameDataVersion29) {
    for (int gv : {28, 29}) {
        SCOPED_TRACE(gv);
        // Deltas and their indices have sections only from game data version 29. The table grows
        // from 7 to 9 entries, that is from 84 to 108 bytes.
        const bool nine = gv >= 29;
        B f = written(allSections(gv));
        const std::size_t g = static_cast<std::size_t>(i32At(f, 12));
        Image want;
        // The header here is 35 bytes: 2 + 2 + 4 + 15 bytes of name + 4 + the player offset -1 +
        // 4.
        want.u16(0x6705).u16(gv).i32(0).raw(text("x.min")).zeros(10).i32(0).i32(-1).i32(0);
        // Records begin after the sections' table and the 2-byte preamble.
        std::size_t at = g + want.size() + (nine ? 108 : 84) + 2;
        Image rec;
        // Lay the records down first, noting where each section begins.
        std::vector<std::pair<std::size_t, int>> table;
        // Notes each section's absolute offset before its records are added. Links has no records,
        // so it shares the offset of the reactor that follows it.
        auto begin = [&](int count) { table.push_back({at + rec.size(), count}); };
        begin(1);
        rec.raw({1, 2, 3});
        begin(1);
        rec.i32(4).i32(5).i32(UNIT).i32(-1).u8(2).u8(1).u8(0).u8(255).u8(7).u8(8).u8(0).u8(1);
        begin(2);
        rec.raw({9, 9});
        begin(1);
        // At version 7 a trigger keeps only the low byte of its flags, 0x02 of 0x102.
        rec.u8(1).u8(0x02).u8(2).u8(0).i32(UNIT).i32(-1).i16(4).i16(5).i16(1).i16(2);
        begin(0);
        begin(1);
        rec.i16(1).i16(7).i16(3);
        begin(1);
        rec.i32(0x11).i32(0x22).i32(20 * UNIT).i32(5 * UNIT).i16(6).i16(0);
        if (nine) {
            begin(1);
            rec.i16(6).u8(2).u8(1).i16(0);
            begin(1);
            rec.i16(6).u8(2).u8(0).raw({1, 2, 3, 4});
        }
        for (std::size_t i = 0; i < table.size(); ++i)
            want.i32(static_cast<std::int64_t>(table[i].first)).i32(table[i].second).i32(100 + i);
        EXPECT_EQ(want.size(), nine ? 143u : 119u);
        want.raw({0xAA, 0xBB}).raw(rec.b).u8(0xFE);
        EXPECT_EQ(B(f.begin() + static_cast<std::ptrdiff_t>(g), f.end()), want.b);
    }
}

TEST(LevelFile, TriggerOfTheFirstGame) {
    Level l = allSections(25);
    l.version = 1;
    l.objects.clear();
    l.walls.clear();
    l.doors = {};
    l.reactor.clear();
    l.matcens.clear();
    B f = written(l);
    const std::size_t g = static_cast<std::size_t>(i32At(f, 12));
    // The section table starts at g + 35 because the name takes 15 bytes, and triggers are its
    // fourth entry.
    const std::size_t triggers = static_cast<std::size_t>(i32At(f, g + 35 + 3 * 12));
    Image want;
    // In the first game a trigger stores all of its flags as a u16, and its link count as an i16.
    want.u8(1).u16(0x102).i32(UNIT).i32(-1).u8(0).i16(2).i16(4).i16(5).i16(1).i16(2);
    EXPECT_EQ(B(f.begin() + static_cast<std::ptrdiff_t>(triggers),
                f.begin() + static_cast<std::ptrdiff_t>(triggers + want.size())),
              want.b);
}

TEST(LevelFile, EmptySectionsTakeTheirEmptyOffsetOrWhereTheNextBegins) {
    Level l;
    l.preamble = B(10, 0);
    l.reactor = {{0, {}, {}}};
    l.fileInfo.emptyOffset[Section::Doors] = -1;
    l.fileInfo.emptyOffset[Section::Reactor] = 555;  // has a record: its own offset stands
    B f = written(l);
    const std::size_t g = static_cast<std::size_t>(i32At(f, 12));
    // With an empty mine file name the fields before the table take 20 bytes, and the table holds
    // seven entries of 12.
    const std::size_t sections = g + 20;  // no mine file name
    const std::int32_t records = static_cast<std::int32_t>(sections + 84 + 10);
    auto offset = [&](Section s) { return i32At(f, sections + 12 * static_cast<int>(s)); };
    auto count = [&](Section s) { return i32At(f, sections + 12 * static_cast<int>(s) + 4); };
    // Empty sections whose emptyOffset is not -1 point where the next records begin, here the
    // reactor's at the start of the records.
    EXPECT_EQ(offset(Section::Objects), records);
    EXPECT_EQ(offset(Section::Walls), records);
    EXPECT_EQ(offset(Section::Doors), -1);
    EXPECT_EQ(offset(Section::Links), records);
    EXPECT_EQ(offset(Section::Reactor), records);
    EXPECT_EQ(count(Section::Reactor), 1);
    // The reactor record with both lists empty takes 2 bytes.
    EXPECT_EQ(offset(Section::Matcens), records + 2);  // right after the reactor's record
    EXPECT_EQ(count(Section::Matcens), 0);
    EXPECT_EQ(static_cast<std::int32_t>(f.size()), records + 2);
}

TEST(LevelFile, GameDataHeaderIsFilledToItsDeclaredSize) {
    Level l;
    l.fileInfo.size = 200;
    l.fileInfo.playerOffset = 200;
    l.preamble = {0x77};
    B f = written(l);
    const std::size_t g = static_cast<std::size_t>(i32At(f, 12));
    // The player offset is relative to the game data, 200, and is written absolute, g + 200.
    EXPECT_EQ(i32At(f, g + 12), static_cast<std::int32_t>(g + 200));  // the player offset
    // Bytes between the last field and the declared size are zeros.
    for (std::size_t i = g + 20 + 84; i < g + 200; ++i) ASSERT_EQ(f[i], 0) << i;
    EXPECT_EQ(f.at(g + 200), 0x77);

    l.fileInfo.size = 50;  // shorter than the fields: nothing is cut or filled
    f = written(l);
    EXPECT_EQ(f.at(i32At(f, 12) + 20 + 84), 0x77);
}

}  // namespace
}  // namespace cubrik
