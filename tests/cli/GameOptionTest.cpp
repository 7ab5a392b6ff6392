/*
 * Builds a game folder in a fresh temporary directory from generated tables and texture files,
 * then runs the command line in process to check how --game feeds an export and the problems
 * command. SetUp writes a registered DESCENT.PIG under game/ and an unregistered shareware.pig
 * beside that folder, so the top folder itself holds no DESCENT.PIG. One test reads the exported
 * level back with readGameRecords and readTextured. The others check failure text, exit codes and
 * that no output file appears.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "../fly/pig/GameTablesData.h"
#include "RunInProcess.h"
#include "cubrik/fly/GameRecords.h"
#include "cubrik/fly/LevelReader.h"

namespace cubrik::cli {
namespace {

namespace fs = std::filesystem;
using cubrik::test::Bytes;
using test::Outcome;
using test::run;

const std::string FINISH = CUBRIK_FIXTURES "/cli/finish.cubrik";  // a gold door, the exit, the reactor, the gold key

constexpr int OBJECT_REACTOR = 9;
constexpr int OBJECT_POWERUP = 7;
constexpr int GOLD_KEY = 6;
constexpr int WALL_DOOR = 2;

// A game folder holding a registered DESCENT.PIG whose door is clip 2 (closed look texture 7),
// whose gold key is drawn with clip 9 and whose reactor is model 1 of radius 0x9C4D1.
class GameOption : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // Two random numbers make the folder name, so runs at the same time don't share a folder.
        dir_ = fs::temp_directory_path() / ("cubrik-cli-game-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(dir_ / "game");
        cubrik::test::TestTables t;
        // Index 2 is the clip the door test expects, and 7 is the value it expects in the door
        // sides' overlay.
        t.wallClips = {{2, 4, 0}, {2, 5, 2}, {4, 7, 0}};
        // Every powerup gets 3 and only the gold key gets 9, so the key check can tell the key's
        // own clip from the default.
        t.powerupVclips.assign(29, 3);
        t.powerupVclips[GOLD_KEY] = 9;
        // Model 1 carries the 0x9C4D1 the reactor test expects as its size.
        t.models = {{0x50000, 40}, {0x9C4D1, 12}};
        t.objectTypes = {{1, 0}, {4, 1}};
        cubrik::test::TestPig p;
        p.textures.assign(10, 1);
        p.vclips.assign(12, {1});
        p.afterClips = cubrik::test::makeTables(t).bytes;
        write(dir_ / "game" / "DESCENT.PIG", cubrik::test::makePig(p));
        // The same description is written again, unregistered and with one bitmap, so
        // shareware.pig differs only in these two fields.
        p.registered = false;
        p.bitmaps = {{"rock", -1, 4, 4, 0, false, Bytes(16, 1)}};
        write(dir_ / "shareware.pig", cubrik::test::makePig(p));
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing in TearDown.
        fs::remove_all(dir_, ec);
    }
    static void write(const fs::path& p, const Bytes& b) {
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    static Bytes read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string at(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(GameOption, ExportedLevelCarriesTheGameValues) {
    // Anywhere among the arguments, the game's folder or its file.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export", FINISH, "--rdl", at("out.rdl"), "--game", at("game")},
          {"export", "--game", at("game/DESCENT.PIG"), FINISH, "--rdl", at("out.rdl")}}) {
        SCOPED_TRACE(args[2]);
        const Outcome r = run(args);
        ASSERT_EQ(r.code, EXIT_DONE) << r.err;
        const Bytes bytes = read(at("out.rdl"));

        const Result<GameRecords> game = readGameRecords(bytes);
        ASSERT_TRUE(game.ok()) << game.message();
        const Result<TexturedLevel> level = readTextured(bytes);
        ASSERT_TRUE(level.ok()) << level.message();

        // The gold door's and the exit's walls, each side of each.
        int doors = 0;
        for (const WallRecord& w : game->walls) {
            if (w.type != WALL_DOOR) continue;
            ++doors;
            EXPECT_EQ(w.clip, 2);
            // The overlay holds six sides per segment, so segment 3, side 2 is index 20.
            const std::size_t side = static_cast<std::size_t>(w.segment) * 6 + static_cast<std::size_t>(w.side);
            // Only the low 14 bits of the overlay are compared with 7.
            EXPECT_EQ(level->overlay[side] & 0x3FFF, 7);
        }
        EXPECT_EQ(doors, 4);

        int reactors = 0, keys = 0;
        for (const ObjectRecord& o : game->objects) {
            if (o.type == OBJECT_REACTOR) {
                ++reactors;
                EXPECT_EQ(o.model, 1);
                EXPECT_EQ(o.size, 0x9C4D1);
            }
            if (o.type == OBJECT_POWERUP && o.id == GOLD_KEY) {
                ++keys;
                EXPECT_EQ(o.vclip, 9);
            }
        }
        EXPECT_EQ(reactors, 1);
        EXPECT_EQ(keys, 1);
    }
}

// Each case must fail both export and problems with the same message and no standard output. dir_
// holds DESCENT.PIG only inside game/, so naming dir_ itself is the missing-file case.
TEST_F(GameOption, GameThatCanNotBeReadFailsAndWritesNothing) {
    const struct {
        std::string game;
        std::string err;
    } cases[] = {
        {at("shareware.pig"),
         "shareware.pig keeps the game's tables in BITMAPS.BIN (shareware or version 1.0): door clips, sprites "
         "and the reactor's model come from the registered game's DESCENT.PIG.\n"},
        {dir_.string(), dir_.string() + " has no DESCENT.PIG: choose the folder the game is installed in.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        Outcome r = run({"export", FINISH, "--rdl", at("out.rdl"), "--game", c.game});
        EXPECT_EQ(r.code, EXIT_FAILED);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(at("out.rdl")));

        r = run({"problems", FINISH, "--game", c.game});
        EXPECT_EQ(r.code, EXIT_FAILED);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

// Reading the game must not change the problems listed or their exit code, and must add no error
// text.
TEST_F(GameOption, ProblemsWithTheGameListWhatTheyListWithout) {
    const Outcome without = run({"problems", FINISH});
    const Outcome with = run({"problems", "--game", at("game"), FINISH});
    EXPECT_EQ(with.code, without.code);
    EXPECT_EQ(with.out, without.out);
    EXPECT_EQ(with.err, "");
}

TEST_F(GameOption, GameOptionUsedWronglyIsAWrongUse) {
    // Cases: --game without a value, an option taken as its value, --game twice, an extra
    // argument, two documents, and segments, which takes no --game.
    const std::vector<std::string> wrong[] = {
        {"export", FINISH, "--rdl", "--game"},
        {"export", FINISH, "--rdl", "--game", "--mission"},
        {"export", FINISH, "--rdl", "--game", at("game"), "--game", at("game")},
        {"export", FINISH, "--rdl", at("out.rdl"), "--game", at("game"), "more"},
        {"problems", FINISH, "--game"},
        {"problems", FINISH, "other.cubrik", "--game", at("game")},
        {"segments", FINISH, "--game", at("game")},
    };
    for (const auto& args : wrong) {
        SCOPED_TRACE(args.back());
        const Outcome r = run(args);
        EXPECT_EQ(r.code, EXIT_USAGE) << r.err;
    }
    // None of the wrong uses may create the output.
    EXPECT_FALSE(fs::exists(at("out.rdl")));
}

}  // namespace
}  // namespace cubrik::cli
