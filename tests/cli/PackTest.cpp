/*
 * Runs the pack command in process against a small generated game: SetUp writes a DESCENT.PIG with
 * two bitmaps, two textures and one video clip, plus a palette, into a fresh temporary folder. The
 * written pack is read back with parsePack, and its texture and sprite counts, names and sprite
 * sizes are compared. Other tests check which argument lists are wrong use (EXIT_USAGE) and which
 * are failures (EXIT_FAILED). They also check that an output naming one of the game's files, by
 * another case or through a link, is refused and leaves those files as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "../fly/pig/GameData.h"
#include "RunInProcess.h"
#include "cubrik/fly/Pack.h"

namespace cubrik::cli {
namespace {

namespace fs = std::filesystem;
using cubrik::test::Bytes;
using test::Outcome;
using test::run;

class PackCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // Two random numbers make the folder name unique per run.
        dir_ = fs::temp_directory_path() /
               ("cubrik-cli-pack-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(dir_);
        cubrik::test::TestPig pig;
        // A 64 by 64 bitmap filled with x ^ y, and a 16 by 8 one whose left half is 255 and right
        // half is 9, so their pixels differ.
        pig.bitmaps = {
            {"rock", -1, 64, 64, 0, false, cubrik::test::filled(64, 64, [](int x, int y) { return x ^ y; })},
            {"pow", 0, 16, 8, 1, true,
             cubrik::test::filled(16, 8, [](int x, int) { return x < 8 ? 255 : 9; })}};
        // From these, the pack is expected to hold two textures and one sprite, as the first test
        // checks.
        pig.textures = {1, 1};
        pig.vclips = {{2}};
        write("DESCENT.PIG", cubrik::test::makePig(pig));
        write("PALETTE.256", cubrik::test::makePalette());
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing in TearDown.
        fs::remove_all(dir_, ec);
    }
    void write(const std::string& name, const Bytes& b) const {
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    std::string at(const std::string& name) const { return (dir_ / name).string(); }
    // Reads the whole file (an empty buffer if it can't be opened) and hands it to parsePack.
    Result<Pack> readOut(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        const Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return parsePack(b);
    }

    fs::path dir_;
};

TEST_F(PackCommand, WritesThePackFromTheTextureFileOrTheGameFolder) {
    // The texture file with its palette, the texture file alone and the game folder must all give
    // the same pack.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{at("DESCENT.PIG"), at("PALETTE.256"), "-o", at("out.bin")},
          {at("DESCENT.PIG"), "-o", at("out.bin")},
          {dir_.string(), "-o", at("out.bin")}}) {
        SCOPED_TRACE(args.size());
        // The output is removed first, so each form is judged by the file it writes itself.
        fs::remove(at("out.bin"));
        std::vector<std::string> all{"pack"};
        all.insert(all.end(), args.begin(), args.end());
        const Outcome r = run(all);
        EXPECT_EQ(r.code, EXIT_DONE) << r.err;
        EXPECT_EQ(r.out, at("out.bin") + "\n");
        const Result<Pack> p = readOut(at("out.bin"));
        ASSERT_TRUE(p.ok()) << (p.ok() ? "" : p.message());
        EXPECT_EQ(p->textures, 2);
        EXPECT_EQ(p->sprites, 1);
        // The texture names come first, then the sprite, named pow#0.
        EXPECT_EQ(p->names, (std::vector<std::string>{"rock", "rock", "pow#0"}));
        EXPECT_EQ(p->spriteSize, (std::vector<std::uint8_t>{16, 8}));
    }
    // Nothing but the game's files and the pack: the temporary it was written through is gone.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"DESCENT.PIG", "PALETTE.256", "out.bin"}));
}

TEST_F(PackCommand, WrongUseExitsWith2AndFailuresWith1) {
    // Cases: no input, -o without a value, an extra argument after the output, no input before -o,
    // three inputs, and an option pack does not take.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"pack"},
                                                 {"pack", "a", "-o"},
                                                 {"pack", "a", "-o", "x", "y"},
                                                 {"pack", "-o", "x"},
                                                 {"pack", "a", "b", "c"},
                                                 {"pack", "a", "--rdl"}}) {
        SCOPED_TRACE(args.size());
        EXPECT_EQ(run(args).code, EXIT_USAGE);
    }
    // Cases: outputs that are the palette or the texture file, the palette given as texture file,
    // the texture file given as palette (its size isn't 9472), and an output in a folder that
    // doesn't exist.
    const std::pair<std::vector<std::string>, std::string> failures[] = {
        {{"pack", at("DESCENT.PIG"), at("PALETTE.256"), "-o", at("PALETTE.256")},
         at("PALETTE.256") + " is one of the game's files: write the pack to another file.\n"},
        {{"pack", at("DESCENT.PIG"), "-o", at("DESCENT.PIG")},
         at("DESCENT.PIG") + " is one of the game's files: write the pack to another file.\n"},
        {{"pack", at("PALETTE.256"), "-o", at("x.bin")},
         "PALETTE.256 isn't the first game's texture file (DESCENT.PIG).\n"},
        {{"pack", at("DESCENT.PIG"), at("DESCENT.PIG"), "-o", at("x.bin")},
         "DESCENT.PIG isn't the game's palette: it holds " +
             std::to_string(fs::file_size(at("DESCENT.PIG"))) + " bytes, not 9472.\n"},
        {{"pack", at("DESCENT.PIG"), "-o", at("missing/x.bin")},
         "Couldn't write " + at("missing/x.bin") + ": No such file or directory\n"},
    };
    for (const auto& [args, message] : failures) {
        SCOPED_TRACE(message);
        const Outcome r = run(args);
        EXPECT_EQ(r.code, EXIT_FAILED);
        EXPECT_EQ(r.err, message);
        EXPECT_TRUE(r.out.empty());
    }
    // No failure may leave x.bin behind.
    EXPECT_FALSE(fs::exists(at("x.bin")));
}

// An output that is one of the files the pack reads or looks for is refused before anything
// is read or written: by name in any case in the game's folder, and by identity through links.
TEST_F(PackCommand, RefusesToWriteOverTheGamesFiles) {
    // An archive the pack looks for; its three bytes only need to come through unchanged.
    write("DESCENT.HOG", Bytes{'D', 'H', 'F'});
    fs::create_directories(dir_ / "elsewhere");
    // Links where the system makes them (Windows may refuse symbolic ones).
    std::error_code symlinked, hardLinked, folderLinked;
    fs::create_symlink(dir_ / "DESCENT.PIG", dir_ / "elsewhere" / "link.bin", symlinked);
    fs::create_hard_link(dir_ / "PALETTE.256", dir_ / "elsewhere" / "hard.bin", hardLinked);
    // Through this folder link, elsewhere/game/descent.pig reaches DESCENT.PIG both by a link and
    // in another case.
    fs::create_directory_symlink(dir_, dir_ / "elsewhere" / "game", folderLinked);
    const auto bytesOf = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // These are taken before the runs, to prove the runs left the files untouched.
    const Bytes pig = bytesOf(dir_ / "DESCENT.PIG"), palette = bytesOf(dir_ / "PALETTE.256");
    const std::string game = dir_.string();
    std::vector<std::vector<std::string>> cases = {
        {game, "-o", at("DESCENT.PIG")},
        {at("DESCENT.PIG"), "-o", at("PALETTE.256")},
        {game, "-o", at("DESCENT.HOG")},
        {game, "-o", at("descent.hog")},     // the archive, in another case
        {game, "-o", at("palette.256")},     // the palette the pack finds by itself
        {game, "-o", at("Bitmaps.Bin")},     // a table it looks for
    };
    if (!symlinked) cases.push_back({at("DESCENT.PIG"), at("PALETTE.256"), "-o", at("elsewhere/link.bin")});
    if (!hardLinked) cases.push_back({game, "-o", at("elsewhere/hard.bin")});
    if (!folderLinked) cases.push_back({game, "-o", at("elsewhere/game/descent.pig")});
    for (const std::vector<std::string>& args : cases) {
        const std::string& output = args.back();
        SCOPED_TRACE(output);
        std::vector<std::string> all{"pack"};
        all.insert(all.end(), args.begin(), args.end());
        const Outcome r = run(all);
        EXPECT_EQ(r.code, EXIT_FAILED);
        EXPECT_EQ(r.err, output + " is one of the game's files: write the pack to another file.\n");
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_EQ(bytesOf(dir_ / "DESCENT.PIG"), pig);
    EXPECT_EQ(bytesOf(dir_ / "PALETTE.256"), palette);
    EXPECT_EQ(bytesOf(dir_ / "DESCENT.HOG"), (Bytes{'D', 'H', 'F'}));
    if (!symlinked) {
        EXPECT_TRUE(fs::is_symlink(dir_ / "elsewhere" / "link.bin"));
    }
    // Names as the folder holds them: a system that ignores case finds DESCENT.HOG by any case.
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
    // The lowercase and mixed-case outputs were refused, so none of those names may appear as a
    // new file.
    for (const char* name : {"descent.hog", "palette.256", "Bitmaps.Bin"}) EXPECT_FALSE(names.count(name)) << name;
    // Another name in the game's folder is fine.
    const Outcome r = run({"pack", game, "-o", at("d1.bin")});
    EXPECT_EQ(r.code, EXIT_DONE) << r.err;
}

}  // namespace
}  // namespace cubrik::cli
