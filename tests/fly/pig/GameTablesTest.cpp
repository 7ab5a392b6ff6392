/*
 * Checks how pig::gameValuesFromPig draws level values from a registered texture file's tables.
 * Each test lays out the tables with test::makeTables, wraps them with pigOf into a file whose
 * bitmaps begin right after them, and parses it with readPig. It then expects either particular
 * GameValues or an exact sentence. The door look, powerup clips and reactor model and size come
 * from the wall clip, powerup, polygon model and object type sections; cut sections, counts over
 * the game's limits and bad references each give their own message. The folder tests go through
 * gameValuesFromGame, which also takes the hostage's clip from a first level inside DESCENT.HOG.
 */
#include "cubrik/fly/pig/GameTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "GameTablesData.h"
#include "cubrik/builder/Segments.h"
#include "cubrik/game/BuildLevel.h"
#include "cubrik/game/LevelFile.h"

namespace cubrik::pig {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::TestModel;
using test::TestTables;
using test::TestWallClip;

// Ten texture table entries and twelve video clips: a wall clip whose first frame is TEXTURES
// names no texture, and a powerup or hostage clip of VCLIPS lies past the file's clips.
constexpr int TEXTURES = 10;
constexpr int VCLIPS = 12;

const TestWallClip PLAIN{3, 4, 0};

// Clip 3 is the first plain door from the game editor's clip 1 on; model 2 the reactor's.
TestTables tables() {
    // Clip 1 is blastable and clip 2 left unused, so the search passes both on its way to clip 3.
    // Clip 0 is what it falls back to when nothing from clip 1 on qualifies.
    TestTables t;
    t.wallClips = {PLAIN, {3, 5, WCF_BLASTABLE}, {0xFFFF, 6, 0}, {5, 7, 0}, {2, 8, 0}};
    t.powerupVclips = {0, 1, 2, 11, VCLIPS, -1, 6, 7};
    t.models = {{0x50000, 100}, {0x8AC00, 0}, {0x9C4D1, 37}};
    t.objectTypes = {{1, 0}, {3, 2}, {4, 2}, {4, 1}};
    return t;
}

// padAfterTables 0 puts the bitmap headers right after the tables, so no padding sits between
// them. Every texture entry and clip refers to bitmap 1.
test::TestPig pigOf(const Bytes& afterClips) {
    test::TestPig p;
    p.textures.assign(TEXTURES, 1);
    p.vclips.assign(VCLIPS, {1});
    p.afterClips = afterClips;
    p.padAfterTables = 0;
    p.sounds = 0;
    return p;
}

Bytes pigBytes(const TestTables& t) { return test::makePig(pigOf(test::makeTables(t).bytes)); }

// Returns readPig's error as it is, so file-level and table-level failures both reach the caller
// as one Result.
Result<GameValues> valuesOf(const Bytes& bytes) {
    Result<PigFile> pig = readPig(bytes, "DESCENT.PIG");
    if (!pig) return pig.error();
    return gameValuesFromPig(*pig);
}

TEST(GameTables, ValuesComeFromTheTablesFieldByField) {
    const Result<GameValues> v = valuesOf(pigBytes(tables()));
    ASSERT_TRUE(v.ok()) << v.message();
    EXPECT_TRUE(v->fromGameData);
    // Every door look, the exit's included, is expected to use the same plain clip.
    for (const DoorLook* d : {&v->door, &v->blueDoor, &v->redDoor, &v->goldDoor, &v->exit}) {
        EXPECT_EQ(d->clip, 3);
        EXPECT_EQ(d->texture, 7);  // the clip's first frame: the door closed
    }
    std::array<std::int32_t, POWERUP_IDS> clips{};
    // A clip past the file's clips, or below 0, is drawn as clip 0 by the game; the ids past the
    // table's count are unused.
    const std::array<std::int32_t, 8> listed{0, 1, 2, 11, 0, 0, 6, 7};
    std::copy(listed.begin(), listed.end(), clips.begin());
    EXPECT_EQ(v->powerupVclip, clips);
    EXPECT_EQ(v->reactorModel, 2);  // the first object type that is the reactor
    // The reactor's size is expected to equal model 2's radius exactly as written, in 16.16.
    EXPECT_EQ(v->reactorSize, 0x9C4D1);
    // With no archive in play, hostageVclip keeps its STAND_IN_GAME_VALUES value.
    EXPECT_EQ(v->hostageVclip, STAND_IN_GAME_VALUES.hostageVclip);
}

TEST(GameTables, DoorIsThePlainClipTheGameEditorWouldStepToFromItsClip1) {
    const struct {
        const char* what;
        std::vector<TestWallClip> clips;
        int door;
    } cases[] = {
        {"the editor's own clip", {PLAIN, {2, 9, 0}}, 1},
        {"on from it", {PLAIN, {0xFFFF, 9, 0}, {0xFFFF, 9, 0}, {2, 9, 0}}, 3},
        {"round to the first", {PLAIN, {2, 9, WCF_BLASTABLE}}, 0},
        {"left unused", {PLAIN, {0xFFFF, 9, 0}}, 0},
        {"no frames", {PLAIN, {0, 9, 0}}, 0},
        {"more frames than a clip holds", {PLAIN, {21, 9, 0}}, 0},
        {"explodes", {PLAIN, {2, 9, WCF_EXPLODES}}, 0},
        {"drawn as the base texture", {PLAIN, {2, 9, WCF_TMAP1}}, 0},
        {"hidden", {PLAIN, {2, 9, WCF_HIDDEN}}, 0},
        {"its first frame no texture", {PLAIN, {2, TEXTURES, 0}}, 0},
    };
    // Each case replaces only the wall clips, and the expected texture is always the chosen clip's
    // first frame. A clip is expected to be passed over for 0 or 21 frames, for WCF_BLASTABLE,
    // WCF_EXPLODES, WCF_TMAP1 or WCF_HIDDEN, or for a first frame of TEXTURES. When nothing from
    // clip 1 on qualifies, the door is clip 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestTables t = tables();
        t.wallClips = c.clips;
        const Result<GameValues> v = valuesOf(pigBytes(t));
        ASSERT_TRUE(v.ok()) << v.message();
        EXPECT_EQ(v->door.clip, c.door);
        EXPECT_EQ(v->door.texture, c.clips[static_cast<std::size_t>(c.door)].first);
    }
}

// The Macintosh file is known by its exact size, so the padding is computed to reach
// D1_MAC_PIGSIZE. Its gauges take 85 entries instead of 80, ten more bytes, which the reader must
// skip to reach the reactor.
TEST(GameTables, MacintoshFileHasFiveMoreGauges) {
    TestTables t = tables();
    t.mac = true;
    test::TestPig p = pigOf(test::makeTables(t).bytes);
    p.padAfterTables = D1_MAC_PIGSIZE - test::makePig(p).size();
    const Bytes mac = test::makePig(p);
    ASSERT_EQ(mac.size(), D1_MAC_PIGSIZE);
    const Result<GameValues> v = valuesOf(mac);
    ASSERT_TRUE(v.ok()) << v.message();
    EXPECT_EQ(v->reactorModel, 2);
    EXPECT_EQ(v->reactorSize, 0x9C4D1);

    // The PC file's tables, read as the Macintosh file's, run on into the wrong bytes.
    t.mac = false;
    p = pigOf(test::makeTables(t).bytes);
    p.padAfterTables = D1_MAC_PIGSIZE - test::makePig(p).size();
    const Result<GameValues> misread = valuesOf(test::makePig(p));
    // A misread may fail or give other values; the check only rules out the right reactor size
    // coming through.
    EXPECT_FALSE(misread.ok() && misread->reactorSize == 0x9C4D1);
}

TEST(GameTables, TablesCutShortGiveTheSectionTheyStopIn) {
    const test::TablesBytes full = test::makeTables(tables());
    for (const auto& [section, at] : full.at) {
        SCOPED_TRACE(section);
        // Each cut keeps one byte of the named section, the first of its count, so reading must
        // stop inside it. At "end" the cut falls exactly where the unneeded bytes begin, and the
        // read succeeds.
        const Bytes cut(full.bytes.begin(), full.bytes.begin() + static_cast<std::ptrdiff_t>(at) +
                                                (section == "end" ? 0 : 1));
        const Result<GameValues> v = valuesOf(test::makePig(pigOf(cut)));
        if (section == "end") {
            // What follows the object types isn't needed.
            EXPECT_TRUE(v.ok()) << v.message();
            continue;
        }
        ASSERT_FALSE(v.ok());
        EXPECT_EQ(v.message(), "DESCENT.PIG is damaged: the game's tables stop short in their " + section + ".");
    }
}

TEST(GameTables, DamagedTablesGiveASentenceNamingTheFile) {
    const test::TablesBytes full = test::makeTables(tables());
    auto patched = [&](const std::string& section, std::size_t offset, std::uint32_t value) {
        Bytes b = full.bytes;
        test::set32(b, full.at.at(section) + offset, value);
        return test::makePig(pigOf(b));
    };
    auto with = [&](auto change) {
        TestTables t = tables();
        change(t);
        return pigBytes(t);
    };
    // Each count is one over the limit its message names; 0xFFFFFFFF is read unsigned and quoted
    // as 4294967295. A model record is 734 bytes (4, dataSize, 718, radius, 4) after the 4-byte
    // count, so 734 + 8 is model 1's dataSize and 4 + 4 is model 0's.
    const struct {
        const char* what;
        Bytes pig;
        std::string message;
    } cases[] = {
        {"effects", patched("effects", 0, 61), "it lists 61 effects, more than the game's 60."},
        {"wall clips", patched("wall clips", 0, 31), "it lists 31 wall clips, more than the game's 30."},
        {"robots", patched("robots", 0, 31), "it lists 31 robots, more than the game's 30."},
        {"joints", patched("robot joints", 0, 601), "it lists 601 robot joints, more than the game's 600."},
        {"weapons", patched("weapons", 0, 31), "it lists 31 weapons, more than the game's 30."},
        {"powerups", patched("powerups", 0, 30), "it lists 30 powerups, more than the game's 29."},
        {"models", patched("polygon models", 0, 86), "it lists 86 polygon models, more than the game's 85."},
        {"object types", patched("object types", 0, 0xFFFFFFFF),
         "it lists 4294967295 object types, more than the game's 100."},
        {"a model's size below 0", patched("polygon models", 734 + 8, static_cast<std::uint32_t>(-5)),
         "polygon model 1 has a size of -5 bytes."},
        {"a model larger than the file", patched("polygon models", 4 + 4, 0x7FFFFFFF),
         "the game's tables stop short in their polygon models' data."},
        {"reactor past the models", with([](TestTables& t) { t.objectTypes = {{4, 3}}; }),
         "the reactor's model 3 isn't among its 3 models."},
        {"reactor below 0", with([](TestTables& t) { t.objectTypes = {{4, -1}}; }),
         "the reactor's model -1 isn't among its 3 models."},
        {"reactor of no size", with([](TestTables& t) { t.models[2].radius = 0; }),
         "the reactor's model has no size."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<GameValues> v = valuesOf(c.pig);
        ASSERT_FALSE(v.ok());
        EXPECT_EQ(v.message(), "DESCENT.PIG is damaged: " + c.message);
    }
}

TEST(GameTables, TablesWithoutADoorOrAReactorSaySo) {
    TestTables t = tables();
    // A blastable clip and an unused clip leave no plain door; an empty clip table below gives the
    // same sentence.
    t.wallClips = {{2, 4, WCF_BLASTABLE}, {0xFFFF, 4, 0}};
    Result<GameValues> v = valuesOf(pigBytes(t));
    ASSERT_FALSE(v.ok());
    EXPECT_EQ(v.message(), "DESCENT.PIG has no wall clip that makes a plain door.");
    t.wallClips.clear();
    EXPECT_EQ(valuesOf(pigBytes(t)).message(), "DESCENT.PIG has no wall clip that makes a plain door.");

    t = tables();
    t.objectTypes = {{1, 0}, {3, 2}};  // past the count, the table's own bytes say reactor
    v = valuesOf(pigBytes(t));
    ASSERT_FALSE(v.ok());
    EXPECT_EQ(v.message(), "DESCENT.PIG names no model for the reactor.");
}

// An unregistered file carries none of these tables, so no values can come from it.
TEST(GameTables, SharewareFileHasNoTablesToGive) {
    test::TestPig p;
    p.registered = false;
    p.bitmaps = {{"rock", -1, 4, 4, 0, false, Bytes(16, 1)}};
    const Result<GameValues> v = valuesOf(test::makePig(p));
    ASSERT_FALSE(v.ok());
    EXPECT_EQ(v.message(),
              "DESCENT.PIG keeps the game's tables in BITMAPS.BIN (shareware or version 1.0): door clips, "
              "sprites and the reactor's model come from the registered game's DESCENT.PIG.");
}

// Each test gets its own randomly named folder under the temporary folder. TearDown removes it
// with the error_code form so a failed removal doesn't throw.
class GameTablesFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        dir_ = fs::temp_directory_path() / ("cubrik-tables-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void write(const fs::path& p, const Bytes& b) {
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    fs::path dir_;
};

TEST_F(GameTablesFolder, FolderOrFileNamedInAnyCase) {
    // Only lowercase descent.pig exists; both the folder and the file path must find it.
    write(dir_ / "descent.pig", pigBytes(tables()));
    for (const fs::path& p : {dir_, dir_ / "descent.pig"}) {
        SCOPED_TRACE(p.string());
        const Result<GameValues> v = gameValuesFromGame(p);
        ASSERT_TRUE(v.ok()) << v.message();
        EXPECT_TRUE(v->fromGameData);
        EXPECT_EQ(v->reactorSize, 0x9C4D1);
    }
}

TEST_F(GameTablesFolder, MissingOrDamagedGameGivesASentence) {
    fs::create_directories(dir_ / "empty");
    EXPECT_EQ(gameValuesFromGame(dir_ / "empty").message(),
              (dir_ / "empty").string() + " has no DESCENT.PIG: choose the folder the game is installed in.");
    // A named file that doesn't exist gives the system's reason in the message.
    EXPECT_EQ(gameValuesFromGame(dir_ / "nothing.pig").message(),
              "Couldn't read " + (dir_ / "nothing.pig").string() + ": No such file or directory");
    const Bytes whole = pigBytes(tables());
    // The registered tables alone run past 20000 bytes, so this cut stops inside them.
    write(dir_ / "DESCENT.PIG", Bytes(whole.begin(), whole.begin() + 20000));
    EXPECT_EQ(gameValuesFromGame(dir_).message(), "DESCENT.PIG ends early: it is cut short or damaged.");
}

// The game's first level, as the archive holds it: a room with a hostage whose sprite is `vclip`.
Bytes firstLevel(std::int32_t vclip) {
    // Builds a real level through buildLevel and writeLevelFile so the archive holds a level the
    // reader accepts, its hostage built with GameValues.hostageVclip set to vclip. After a failed
    // expectation it returns empty bytes.
    auto b = std::make_shared<Blockout>();
    Room room;
    room.id = room.name = "hall";
    room.w = room.h = room.d = 40;
    b->rooms.push_back(std::make_shared<const Room>(room));
    b->things = {{"s", ThingKind::Start, 0, {20, 20, 10}, 0, ""}, {"h", ThingKind::Hostage, 0, {20, 20, 30}, 0, ""}};
    GameValues values;
    values.hostageVclip = vclip;
    Result<Level> level = buildLevel(b, *segmentsOf(b), values);
    EXPECT_TRUE(level.ok()) << level.message();
    Result<Bytes> bytes = writeLevelFile(*level);
    EXPECT_TRUE(bytes.ok()) << bytes.message();
    return bytes ? *bytes : Bytes{};
}

// An archive: "DHF", then each file's 13-byte name, its size and its bytes.
Bytes hog(const std::vector<std::pair<std::string, Bytes>>& files) {
    Bytes out{'D', 'H', 'F'};
    for (const auto& [name, bytes] : files) {
        char field[13] = {};
        // Names are cut to 12 characters so the thirteenth byte stays zero.
        std::memcpy(field, name.data(), std::min<std::size_t>(name.size(), 12));
        out.insert(out.end(), field, field + 13);
        const auto n = static_cast<std::uint32_t>(bytes.size());
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

TEST_F(GameTablesFolder, TheHostageSpriteComesFromTheFirstLevelsHostage) {
    write(dir_ / "DESCENT.PIG", pigBytes(tables()));
    const std::int32_t standIn = STAND_IN_GAME_VALUES.hostageVclip;
    // Without descent.hog, the hostage clip keeps the STAND_IN_GAME_VALUES value.
    EXPECT_EQ(gameValuesFromGame(dir_)->hostageVclip, standIn);  // no archive
    struct Row {
        const char* why;
        Bytes archive;
        std::int32_t sprite;
    };
    // Every row is written as descent.hog, overwriting the last. LEVEL01.RDL must be found in
    // upper case and after another file. A missing or unreadable first level, a clip of 200 past
    // the twelve clips, and a file that isn't an archive all still succeed with standIn.
    const Row rows[] = {
        {"the first level's hostage", hog({{"briefing.txb", Bytes(9, 1)}, {"LEVEL01.RDL", firstLevel(33)}}), 33},
        {"no first level", hog({{"level02.rdl", firstLevel(33)}}), standIn},
        {"a first level that isn't one", hog({{"level01.rdl", Bytes(40, 7)}}), standIn},
        {"a sprite past the game's clips", hog({{"level01.rdl", firstLevel(200)}}), standIn},
        {"no archive but a file of its name", Bytes{'X'}, standIn},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        write(dir_ / "descent.hog", row.archive);
        const Result<GameValues> v = gameValuesFromGame(dir_);
        ASSERT_TRUE(v.ok()) << v.message();
        EXPECT_EQ(v->hostageVclip, row.sprite);
    }
}

}  // namespace
}  // namespace cubrik::pig
