/*
 * Tests readTextured by writing levels with the test helpers, patching header fields, section
 * entries and record bytes, then checking either the fields of the TexturedLevel read or the exact
 * failure message. The helpers below locate the file's parts: byte 4 holds the version, byte 8 the
 * mine-data offset and byte 12 the game-data offset, and the game-data header lists each section's
 * offset, count and record size. A damaged mine part fails the whole read, while damage in the
 * game data only drops what is unreadable and keeps the segments. The last tests feed what the
 * reader gathers about doors, the exit and the reactor into FlyState.
 */
#include "cubrik/fly/LevelReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Levels.h"

namespace cubrik {
namespace {

using namespace test;

// These three messages are compared exactly; the fixture test accepts only these and the newer()
// prefix as failures.
const std::string NOT_A_LEVEL = "Only Descent and Descent II levels can be shown textured.";
const std::string DAMAGED = "The level file is damaged.";
const std::string ENDS_EARLY = "The level file ends early.";

// The version goes into the text, so the fixture test matches only the part before the number.
std::string newer(int v) {
    return "This level is in a newer D2X-XL format (version " + std::to_string(v) +
           "), which the automap can't read yet.";
}

// On failure this still returns a default TexturedLevel, so the caller's EXPECTs run against empty
// fields instead of dereferencing a failed Result.
TexturedLevel read(const B& file) {
    Result<TexturedLevel> r = readTextured(file);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.message());
    return r.ok() ? *r : TexturedLevel{};
}

// "(read)" stands for success, so a file that should fail but reads shows up as a mismatch against
// the expected message.
std::string failure(const B& file) {
    Result<TexturedLevel> r = readTextured(file);
    return r.ok() ? "(read)" : r.message();
}

// The game-data offset is the 32-bit value at byte 12 of the file.
std::size_t gameAt(const B& file) { return static_cast<std::size_t>(i32At(file, 12)); }

// The game-data header's entry for a section (0 objects, 1 walls), for the editor's 15-byte
// mine file name.
std::size_t sectionAt(const B& file, int section) { return gameAt(file) + 35 + 12 * section; }

// The file with a section's records appended at its end and the header pointing at them.
B withSection(B file, int section, std::int32_t count, std::int32_t size, const B& records) {
    // The records go at the old end, so the section's offset is the file's previous size; the
    // entry holds offset, count and size at +0, +4 and +8, e.g. the walls' entry starts at gameAt
    // + 47.
    const std::size_t at = file.size();
    file.insert(file.end(), records.begin(), records.end());
    putI32(file, sectionAt(file, section), static_cast<std::int64_t>(at));
    putI32(file, sectionAt(file, section) + 4, count);
    putI32(file, sectionAt(file, section) + 8, size);
    return file;
}

// The game-data version is 16 bits, low byte first, two bytes after the game-data signature at
// gameAt.
void setGameVersion(B& file, int version) {
    file.at(gameAt(file) + 2) = static_cast<std::uint8_t>(version);
    file.at(gameAt(file) + 3) = static_cast<std::uint8_t>(version >> 8);
}

TEST(LevelReader, OneBoxLevelOfTheEditor) {
    const B file = written(oneBox());
    // The editor's one-box level is 1005 bytes; a change in the writer shows up here first.
    ASSERT_EQ(file.size(), 1005u);
    TexturedLevel t = read(file);
    EXPECT_EQ(t.version, 1);
    EXPECT_EQ(t.segments, 1);
    // Eight corners of three floats each; floats 12 to 14 are corner 4.
    ASSERT_EQ(t.positions.size(), 24u);
    // Corner 4 is (20, 20, 20): the view's z is minus the level's.
    EXPECT_EQ((std::vector<float>(t.positions.begin() + 12, t.positions.begin() + 15)),
              (std::vector<float>{20, 20, -20}));
    EXPECT_EQ(t.verts, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    // -1 on every side: the box has no neighbours.
    EXPECT_EQ(t.children, std::vector<std::int32_t>(6, -1));
    EXPECT_EQ(t.base, (std::vector<std::int32_t>{1, 263, 1, 14, 1, 1}));
    EXPECT_EQ(t.overlay, std::vector<std::uint16_t>(6, 0));
    // Six sides of four corners of three values (u, v, light): 6 × 4 × 3 = 72.
    ASSERT_EQ(t.uvl.size(), 72u);
    for (int side = 0; side < 6; ++side) {
        SCOPED_TRACE(side);
        // Each side's block is 12 floats; the third value of each corner is the stored light over
        // 32768.
        const float* c = &t.uvl[12 * side];
        EXPECT_EQ((std::vector<float>(c, c + 12)),
                  (std::vector<float>{0, 0, 26214 / 32768.0f, 0, 1, 26214 / 32768.0f, 1, 1,
                                      26214 / 32768.0f, 1, 0, 26214 / 32768.0f}));
    }
    EXPECT_EQ(t.wallType, std::vector<std::int16_t>(6, -1));
    ASSERT_EQ(t.objects.size(), 1u);
    const LevelObject& player = t.objects[0];
    EXPECT_EQ(player.type, OBJ_PLAYER);
    EXPECT_EQ(player.id, 0);
    EXPECT_EQ(player.segment, 0);
    EXPECT_EQ(player.pos, (std::array<double, 3>{10, 10, -10}));
    // The last row is negated along with z, matching the flip of positions.
    EXPECT_EQ(player.orient, (std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, -1}));
    EXPECT_EQ(player.size, 4);
    EXPECT_EQ(player.vclip, -1);
    // Half the diagonal of the bounding box: a cube of side 20 gives sqrt(3 × 400) / 2.
    EXPECT_DOUBLE_EQ(t.radius, std::sqrt(3 * 400.0) / 2);
}

TEST(LevelReader, RefusesWhatIsNotALevelOfTheGames) {
    const B file = written(oneBox());
    B other = file;
    // The first four bytes are the signature; altering the last of them is enough to refuse the
    // file.
    other[3] = 'Q';
    struct Case {
        const char* name;
        B bytes;
        std::string want;
    };
    // 15 bytes stop short of the 16 that signature, version and the two offsets take.
    const Case cases[] = {
        {"nothing", {}, NOT_A_LEVEL},
        {"15 bytes", B(file.begin(), file.begin() + 15), NOT_A_LEVEL},
        {"another signature", other, NOT_A_LEVEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failure(c.bytes), c.want);
    }
}

TEST(LevelReader, VersionsOutsideOneTo24) {
    // Zero and negative versions get the same "newer" message as versions above 24.
    for (int v : {0, -3, 25, 1000}) {
        SCOPED_TRACE(v);
        B file = written(oneBox());
        putI32(file, 4, v);
        EXPECT_EQ(failure(file), newer(v));
    }
}

TEST(LevelReader, DamagedMineData) {
    const B good = written(oneBox());
    // Written files start the mine data at byte 20.
    const std::size_t mine = 20;
    // Past 5 bytes of counts, 96 bytes of 8 vertices at 12 bytes each and the one-byte side mask,
    // so corners + 6 is the low byte of the fourth corner's 16-bit vertex number.
    const std::size_t corners = mine + 5 + 96 + 1;  // after the side mask
    auto with = [&](auto change) {
        B b = good;
        change(b);
        return b;
    };
    struct Case {
        const char* name;
        B bytes;
    };
    // Byte 8 is the mine-data offset; bytes mine + 1..2 and mine + 3..4 are the vertex and segment
    // counts.
    const Case cases[] = {
        {"mine data at 0", with([](B& b) { putI32(b, 8, 0); })},
        {"mine data before the file", with([](B& b) { putI32(b, 8, -20); })},
        {"mine data at the file's end", with([](B& b) { putI32(b, 8, int(b.size())); })},
        {"mine data past the file", with([](B& b) { putI32(b, 8, 1 << 30); })},
        {"no vertices", with([&](B& b) { b[mine + 1] = b[mine + 2] = 0; })},
        {"no segments", with([&](B& b) { b[mine + 3] = b[mine + 4] = 0; })},
        {"20001 segments", with([&](B& b) {
             // 20001 split into its low and high byte.
             b[mine + 3] = 20001 & 255;
             b[mine + 4] = 20001 >> 8;
         })},
        {"a corner of vertex 8 of 8", with([&](B& b) { b[corners + 6] = 8; })},
        {"a corner of vertex 65535 before the extended versions",
         with([&](B& b) { b[corners + 6] = b[corners + 7] = 255; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failure(c.bytes), DAMAGED);
    }
}

TEST(LevelReader, CutAnywhereInTheMineDataEndsEarly) {
    const B file = written(oneBox());
    // Every length from 21 bytes up to the start of the game data must fail with ENDS_EARLY;
    // ASSERT stops at the first length that doesn't.
    for (std::size_t n = 21; n < gameAt(file); ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(failure(B(file.begin(), file.begin() + n)), ENDS_EARLY);
    }
}

// A cut anywhere in the game data still reads the segment, keeping each section only once it is
// whole.
TEST(LevelReader, CutInTheGameDataLosesWhatIsCut) {
    Level l = oneBox();
    l.segments[0].sides[2].wall = 0;
    l.walls = {{0, 2, 0, -1, WALL_CLOSED, 0, 0, 255, 255, 0, 0, 0}};
    const B file = written(l);
    const std::size_t walls = static_cast<std::size_t>(i32At(file, sectionAt(file, 1)));
    // The one player record takes 215 bytes and the walls section follows it directly, which the
    // ASSERT checks.
    const std::size_t objectsEnd = static_cast<std::size_t>(i32At(file, sectionAt(file, 0))) + 215;
    ASSERT_EQ(objectsEnd, walls);
    for (std::size_t n = gameAt(file); n < file.size(); ++n) {
        SCOPED_TRACE(n);
        TexturedLevel t = read(B(file.begin(), file.begin() + n));
        EXPECT_EQ(t.segments, 1);
        EXPECT_EQ(t.objects.size(), n >= objectsEnd ? 1u : 0u);
        // The wall counts only when all 24 bytes of its record are present.
        EXPECT_EQ(t.wallType[2], n >= walls + 24 ? WALL_CLOSED : -1);
    }
    EXPECT_EQ(read(file).wallType[2], WALL_CLOSED);
}

// Game data at a bad offset or with another signature is ignored as a whole: the segments read,
// but no objects and no walls.
TEST(LevelReader, GameDataThatIsNotThereOrNotGameData) {
    Level l = oneBox();
    l.segments[0].sides[2].wall = 0;
    l.walls = {{0, 2, 0, -1, WALL_CLOSED, 0, 0, 255, 255, 0, 0, 0}};
    const B good = written(l);
    struct Case {
        const char* name;
        std::int64_t offset;
        int signature;
    };
    const Case cases[] = {
        {"another signature", static_cast<std::int64_t>(gameAt(good)), 0x6706},
        {"at 0", 0, 0x6705},
        {"before the file", -5, 0x6705},
        {"past the file", 1 << 30, 0x6705},
        {"in the mine data", 20, 0x6705},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        B b = good;
        // Only the low byte of the signature is changed; the offset at byte 12 is patched
        // separately.
        b[gameAt(good)] = static_cast<std::uint8_t>(c.signature);
        putI32(b, 12, c.offset);
        TexturedLevel t = read(b);
        EXPECT_EQ(t.segments, 1);
        EXPECT_TRUE(t.objects.empty());
        EXPECT_EQ(t.wallType, std::vector<std::int16_t>(6, -1));
    }
}

TEST(LevelReader, WallsOfAGrateAndAnOpening) {
    // Two boxes joined by their sides 2 and 0: a grate on one side of the opening, nothing on
    // the other, so only the first holds a texture there.
    Level l = oneBox();
    // The second box is a copy of the first with its corner numbers moved up by 8, onto the
    // vertices added by resize.
    Segment second = l.segments[0];
    for (int& v : second.verts) v += 8;
    l.vertices.resize(16);
    l.segments[0].sides[2].child = 1;
    l.segments[0].sides[2].wall = 0;
    second.sides[0].child = 0;
    l.segments.push_back(second);
    l.walls = {{0, 2, 0, -1, WALL_CLOSED, 0, 0, 255, 255, 0, 0, 0}};
    TexturedLevel t = read(written(l));
    ASSERT_EQ(t.segments, 2);
    EXPECT_EQ(t.children[2], 1);
    // Sides are indexed 6 × segment + side, so 6 + 0 is segment 1's side 0.
    EXPECT_EQ(t.children[6 + 0], 0);
    EXPECT_EQ(t.wallType[2], WALL_CLOSED);
    EXPECT_EQ(t.base[2], 1);
    EXPECT_EQ(t.wallType[6 + 0], -1);
    // The opening's side without a wall has no texture (-1), and its first corner's light is 0.
    EXPECT_EQ(t.base[6 + 0], -1);
    EXPECT_EQ(t.uvl[12 * 6 + 2], 0.0f);
}

// A file of one closed segment with a wall number on side 0 at an extended version, by hand:
// no special block, no static light, two bytes before each segment.
B extendedFile(int version, bool wideWalls, int wall, int corner0) {
    Image i;
    // Header of signature, version, mine offset 16 and game offset 0; the game offset is set at
    // the end.
    i.raw({'L', 'V', 'L', 'P'}).i32(version).i32(16).i32(0);
    // A zero byte, 8 vertices, 1 segment.
    i.u8(0).u16(8).u16(1);
    // Bit 0, 1 and 2 of the corner number pick UNIT or 0 for x, y and z.
    for (int v = 0; v < 8; ++v) i.i32(v & 1 ? UNIT : 0).i32(v & 2 ? UNIT : 0).i32(v & 4 ? UNIT : 0);
    i.u8(7).u8(9);  // owner and group
    i.u8(0);
    i.u16(corner0);
    for (int c = 1; c < 8; ++c) i.u16(c);
    i.u8(1);
    if (wideWalls) i.u16(wall);
    else i.u8(wall);
    for (int side = 0; side < 6; ++side) {
        // The high bit on side 4's base tells the reader an overlay follows; the read base has it
        // cleared (7).
        i.u16(side == 4 ? 7 | 0x8000 : 3);
        if (side == 4) i.u16(0xC005);
        // Each corner's u, v and light: -2048, 4096 and 32768 read as -1, 2 and 1.
        for (int c = 0; c < 4; ++c) i.i16(-2048).i16(4096).u16(32768);
    }
    i.zeros(8);  // the segment's extra block, not read
    // The game data starts at the file's end, so there is none to read.
    putI32(i.b, 12, static_cast<std::int64_t>(i.size()));
    return i.b;
}

TEST(LevelReader, ExtendedVersions) {
    struct Case {
        int version;
        bool wide;
        int wall;
    };
    // Versions 9 to 12 store the wall number in one byte, 13 and later in two; the all-ones value
    // means no wall.
    const Case cases[] = {{9, false, 255}, {12, false, 255}, {13, true, 65535}, {24, true, 65535}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // A corner left out (65535) is allowed from version 9 on.
        TexturedLevel t = read(extendedFile(c.version, c.wide, c.wall, 65535));
        EXPECT_EQ(t.version, c.version);
        EXPECT_EQ(t.verts[0], 65535);
        EXPECT_EQ(t.verts[7], 7);
        EXPECT_EQ(t.wallType[0], -1);  // the wall number reads as none
        EXPECT_EQ(t.base[4], 7);
        EXPECT_EQ(t.overlay[4], 0xC005);
        EXPECT_EQ(t.base[5], 3);
        EXPECT_EQ((std::vector<float>(t.uvl.end() - 3, t.uvl.end())),
                  (std::vector<float>{-1, 2, 1}));
        // Corner 8 of 8 vertices is still damaged at these versions; only 65535 is let through.
        EXPECT_EQ(failure(extendedFile(c.version, c.wide, c.wall, 8)), DAMAGED);
    }
}

TEST(LevelReader, WallRecordsByGameDataVersion) {
    // Two walls on sides 0 and 1. Their records are laid down at the size the reader should
    // take, with the type at its place and every other byte 0xEE.
    struct Case {
        int gameVersion;
        std::int32_t declared;
        int size, typeAt;
    };
    // A positive declared size is taken as it stands; 0 or -1 falls back on a size by version (24
    // at 25 and 32, 21 at 19, 9 at 16), and the type sits at byte 16, 8 or 0 by version.
    const Case cases[] = {
        {25, 24, 24, 16}, {25, 0, 24, 16}, {25, 25, 25, 16}, {25, 30, 30, 16}, {32, -1, 24, 16},
        {20, 26, 26, 16}, {19, 0, 21, 8},  {17, 12, 12, 8},  {16, 0, 9, 0},    {5, 3, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gameVersion << " declared " << c.declared);
        Level l = oneBox();
        l.segments[0].sides[0].wall = 0;
        l.segments[0].sides[1].wall = 1;
        B file = written(l);
        setGameVersion(file, c.gameVersion);
        // Every byte but the two types is 0xEE, so reading a type from any other offset gives a
        // wrong value.
        B records(2 * c.size, 0xEE);
        records[c.typeAt] = 2;
        records[c.size + c.typeAt] = 5;
        // The records are the file's last bytes: the second fits only when its size is right.
        file = withSection(file, 1, 2, c.declared, records);
        TexturedLevel t = read(file);
        EXPECT_EQ(t.wallType[0], 2);
        EXPECT_EQ(t.wallType[1], 5);
        // With one byte gone the second record no longer fits, so its type is lost.
        file.pop_back();
        EXPECT_EQ(read(file).wallType[1], -1);
    }
}

TEST(LevelReader, WallSectionsNotRead) {
    Level l = oneBox();
    l.segments[0].sides[0].wall = 0;
    // Record 200 of one: the side reads as having no wall.
    l.segments[0].sides[1].wall = 200;  // no such record
    l.walls = {{0, 0, 0, -1, 2, 0, 0, 255, 255, 0, 0, 0}};
    const B good = written(l);
    ASSERT_EQ(read(good).wallType[0], 2);
    EXPECT_EQ(read(good).wallType[1], -1);
    const std::size_t walls = sectionAt(good, 1);
    struct Case {
        const char* name;
        std::size_t at;
        std::int64_t value;
    };
    // Each case breaks the walls' section entry; all walls are dropped while the objects stay.
    const Case cases[] = {
        {"offset 0", walls, 0},
        {"count 0", walls + 4, 0},
        {"count 10000", walls + 4, 10000},
        {"count below 0", walls + 4, -1},
        {"offset past the file", walls, 1 << 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        B b = good;
        putI32(b, c.at, c.value);
        TexturedLevel t = read(b);
        EXPECT_EQ(t.wallType[0], -1);
        EXPECT_EQ(t.objects.size(), 1u);
    }
}

TEST(LevelReader, ObjectsOfEveryBlockLayout) {
    std::vector<ObjectSpec> specs;
    auto add = [&](int type, int control, int movement, int render, int vclip) {
        ObjectSpec o;
        o.type = type;
        o.id = static_cast<int>(specs.size());
        o.control = control;
        o.movement = movement;
        o.render = render;
        o.vclip = vclip;
        // The first object's segment is -1, which is allowed, unlike the values below -1 tested
        // further on.
        o.segment = static_cast<int>(specs.size()) - 1;
        // z is negated on reading: (UNIT/2, -UNIT, 3 UNIT) reads as (0.5, -1, -3).
        o.pos = {UNIT / 2, -UNIT, 3 * UNIT};
        o.orient = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        o.size = 5 * UNIT;
        specs.push_back(o);
    };
    add(OBJ_PLAYER, 4, 1, 1, -1);     // physics, polygon model
    add(2, 1, 1, 1, -1);              // a robot's mind
    add(OBJ_POWERUP, 9, 0, 5, 17);    // powerup sprite
    add(OBJ_HOSTAGE, 0, 0, 4, 33);    // hostage sprite
    add(1, 2, 3, 2, 8);               // explosion, spinning, fireball
    add(9, 13, 0, 6, -1);             // morphing
    add(5, 14, 0, 7, 2);              // weapon sprite
    add(20, 0, 0, 0, -1);             // drawn as nothing
    // objectBytes writes the record by game-data version, so both layouts are read.
    for (int gameVersion : {25, 27}) {
        SCOPED_TRACE(gameVersion);
        B records;
        for (const ObjectSpec& o : specs) {
            B r = objectBytes(o, gameVersion);
            records.insert(records.end(), r.begin(), r.end());
        }
        B file = written(oneBox());
        setGameVersion(file, gameVersion);
        file = withSection(file, 0, static_cast<std::int32_t>(specs.size()), 0, records);
        TexturedLevel t = read(file);
        ASSERT_EQ(t.objects.size(), specs.size());
        for (std::size_t i = 0; i < specs.size(); ++i) {
            SCOPED_TRACE(i);
            const LevelObject& o = t.objects[i];
            EXPECT_EQ(o.type, specs[i].type);
            EXPECT_EQ(o.id, specs[i].id);
            EXPECT_EQ(o.segment, specs[i].segment);
            EXPECT_EQ(o.pos, (std::array<double, 3>{0.5, -1, -3}));
            // Orientation entries are divided by 65536, and those in the third column (2 and 8)
            // are negated while 4 is not.
            EXPECT_EQ(o.orient[2], -3 / 65536.0);
            EXPECT_EQ(o.orient[4], 5 / 65536.0);
            EXPECT_EQ(o.orient[8], -9 / 65536.0);
            EXPECT_EQ(o.size, 5);
            EXPECT_EQ(o.vclip, specs[i].vclip);
        }
    }
}

TEST(LevelReader, ObjectListsCutShort) {
    ObjectSpec ok;
    ObjectSpec badType;
    badType.type = 21;
    ObjectSpec badSegment;
    badSegment.segment = -2;
    auto join = [](std::initializer_list<B> parts) {
        B out;
        for (const B& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    Level l = oneBox();
    l.segments[0].sides[0].wall = 0;
    l.walls = {{0, 0, 0, -1, 2, 0, 0, 255, 255, 0, 0, 0}};
    const B base = written(l);
    struct Case {
        const char* name;
        std::int32_t count;
        B records;
        std::size_t want;
    };
    // A bad type or segment ends the list and keeps what came before; fewer records than counted,
    // or more than 5000, keeps none; the walls read either way.
    const Case cases[] = {
        {"a type above 20 ends the list", 3, join({objectBytes(ok), objectBytes(badType),
                                                   objectBytes(ok)}), 1},
        {"a segment below -1 ends the list", 2, join({objectBytes(ok), objectBytes(badSegment)}),
         1},
        {"fewer records than counted: none", 3, join({objectBytes(ok), objectBytes(ok)}), 0},
        // Records of all zeros: type 0 with no blocks, 79 bytes each.
        {"5000 objects are read", 5000, B(5000 * 79, 0), 5000},
        {"5001 are not", 5001, B(5001 * 79, 0), 0},
        {"count 0", 0, objectBytes(ok), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TexturedLevel t = read(withSection(base, 0, c.count, 0, c.records));
        EXPECT_EQ(t.objects.size(), c.want);
        EXPECT_EQ(t.wallType[0], 2);  // the walls stay
    }
}

TEST(LevelReader, RadiusIsAtLeastOne) {
    Level l = oneBox();
    for (Vertex& v : l.vertices) v = {3 * UNIT, 3 * UNIT, 3 * UNIT};
    // All corners at one point give a diagonal of 0, raised to 1.
    EXPECT_EQ(read(written(l)).radius, 1);
    l.vertices[0] = {-UNIT, 0, 0};
    l.vertices[1] = {3 * UNIT, 0, 0};
    // x spans -1 to 3 and y and z 0 to 3: sqrt(16 + 9 + 9) / 2.
    EXPECT_EQ(read(written(l)).radius, std::sqrt(16.0 + 9 + 9) / 2);
}

// Every level file kept as a fixture: the written levels the fuzzer starts from must read, and
// what it found that once broke the reader must read or fail with one of its messages.
TEST(LevelReader, EveryFixtureReadsOrFailsWithItsMessage) {
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CUBRIK_FIXTURES "/fly")) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        std::ifstream in(entry.path(), std::ios::binary);
        const B bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Result<TexturedLevel> r = readTextured(bytes);
        ++seen;
        // Files named with the "seed-" prefix must read and hold objects.
        if (name.rfind("seed-", 0) == 0) {
            ASSERT_TRUE(r.ok()) << r.message();
            EXPECT_FALSE(r->objects.empty());
            continue;
        }
        if (r.ok()) continue;
        const std::string& m = r.message();
        EXPECT_TRUE(m == NOT_A_LEVEL || m == DAMAGED || m == ENDS_EARLY ||
                    m.rfind("This level is in a newer D2X-XL format (version ", 0) == 0)
            << m;
    }
    // Fails if the fixture directory is empty or the path is wrong.
    EXPECT_GE(seen, 10);
}

}  // namespace
}  // namespace cubrik

#include "../game/ThingsLevels.h"
#include "cubrik/fly/FlyState.h"
#include "cubrik/game/BuildLevel.h"

namespace cubrik {
namespace {

using namespace test;

TEST(LevelReader, DoorsTheExitAndTheReactorAsTheEditorWritesThem) {
    Result<Level> built = buildLevel(std::make_shared<const Blockout>(finishable()));
    ASSERT_TRUE(built.ok()) << built.message();
    const TexturedLevel t = read(written(*built));
    // The gold door and the exit, two walls each.
    ASSERT_EQ(t.doorWalls.size(), 4u);
    ASSERT_EQ(t.exitSides.size(), 1u);
    const int exit = t.exitSides[0];
    EXPECT_EQ(t.reactorSides, t.exitSides);
    int locked = 0;
    for (const DoorWall& w : t.doorWalls) {
        EXPECT_EQ(t.wallType[w.side], WALL_DOOR);
        // The locked pair takes a key count of 1; the auto pair 8.
        if (w.flags == WALL_FLAG_LOCKED) {
            ++locked;
            EXPECT_EQ(w.keys, 1);
        } else {
            EXPECT_EQ(w.flags, WALL_FLAG_AUTO);
            EXPECT_EQ(w.keys, 8);  // gold
        }
    }
    EXPECT_EQ(locked, 2);
    // The exit's trigger hangs on the mine side: the corridor's segment, short of the exit box
    // that starts 190 deep.
    double deepest = 0;
    // exit / 6 is the exit's segment; the deepest of its 8 corners is the largest negated z.
    for (int c = 0; c < 8; ++c) deepest = std::max(deepest, -double(t.positions[3 * t.verts[8 * (exit / 6) + c] + 2]));
    EXPECT_LE(deepest, 190);
    bool reactor = false, robot = false;
    for (const LevelObject& o : t.objects) {
        reactor = reactor || o.type == OBJ_REACTOR;
        robot = robot || o.type == OBJ_ROBOT;
    }
    EXPECT_TRUE(reactor && robot);

    // FlyState pairs the four walls into two doors, each with a second side, and only the locked
    // one is opened by the reactor.
    const FlyState state(t);
    ASSERT_EQ(state.doors().size(), 2u);
    int reactorOpens = 0;
    for (const Door& d : state.doors()) {
        EXPECT_GE(d.sides[1], 0);
        reactorOpens += d.reactorOpens;
        EXPECT_EQ(d.locked, d.reactorOpens);
        EXPECT_EQ(d.autoClose, !d.reactorOpens);
    }
    EXPECT_EQ(reactorOpens, 1);
}

TEST(LevelReader, DoorRecordsNamingWhatIsNotThereAreLeftOut) {
    Level l = oneBox();
    l.segments[0].sides[0].wall = 0;
    l.segments[0].sides[1].wall = 1;
    // A door wall on a side that leads nowhere, naming a trigger that isn't there; a wall whose
    // trigger is the exit; the reactor's links to a segment and a side the level hasn't.
    l.walls = {{0, 0, 0, -1, WALL_DOOR, WALL_FLAG_LOCKED, 0, 9, 255, 1, 0, 0},
               {0, 1, 0, -1, 3, 0, 0, 0, 255, 1, 0, 0}};
    Trigger exit;
    exit.flags = 8;
    exit.segs.assign(10, 0);
    exit.sides.assign(10, 0);
    l.triggers = {exit};
    l.reactor[0].links = 3;
    // Of the three links only (0, 1) exists: segment 7 and side 6 are not in the level.
    l.reactor[0].segs = {0, 7, 0, 0, 0, 0, 0, 0, 0, 0};
    l.reactor[0].sides = {1, 0, 6, 0, 0, 0, 0, 0, 0, 0};
    const TexturedLevel t = read(written(l));
    // The door wall stays with its trigger dropped; FlyState then finds no segment beyond it and
    // makes no door.
    EXPECT_EQ(t.doorWalls, (std::vector<DoorWall>{{0, WALL_FLAG_LOCKED, 1}}));
    EXPECT_EQ(t.exitSides, std::vector<std::int32_t>{1});
    EXPECT_EQ(t.reactorSides, std::vector<std::int32_t>{1});
    EXPECT_TRUE(FlyState(t).doors().empty());  // no segment beyond: no door to open
}

}  // namespace
}  // namespace cubrik
