/*
 * Runs the export command in process and compares its output with what the library makes itself.
 * The written level file must match, byte for byte, the output of buildLevel and writeLevelFile on
 * the same opened document, and readTextured must read it back. Other tests cover default output
 * names in the current folder, usage errors and failed exports. Each test works in a temporary
 * folder of its own that TearDown deletes.
 */
#include "cubrik/cli/Cli.h"

#include "RunInProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include "cubrik/cli/LevelFile.h"
#include "cubrik/fly/LevelReader.h"
#include "cubrik/game/BuildLevel.h"
#include "cubrik/game/LevelFile.h"
#include "cubrik/game/Mission.h"

namespace cubrik::cli {
namespace {

namespace fs = std::filesystem;

using test::Outcome;
using test::run;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty result.
Bytes fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A folder of its own for each test, gone afterwards.
class Export : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep this folder apart from other runs and from other
        // tests in this fixture.
        dir_ = fs::temp_directory_path() /
               ("cubrik-export-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

const std::string ONE_BOX = CUBRIK_FIXTURES "/cli/one-box.cubrik";
const std::string HALL = CUBRIK_FIXTURES "/../../examples/hall.cubrik";

TEST_F(Export, LevelFileAsTheBuilderMakesItAndAsTheReaderReadsIt) {
    const std::string path = (dir_ / "out.rdl").string();
    // On success, standard output carries only the written path, on one line.
    Outcome r = run({"export", HALL, "--rdl", path});
    ASSERT_EQ(r.code, EXIT_DONE) << r.err;
    EXPECT_EQ(r.out, path + "\n");
    const Bytes bytes = fileBytes(path);

    auto doc = openLevel(HALL);
    ASSERT_TRUE(doc.ok());
    auto level = buildLevel(doc->level);
    ASSERT_TRUE(level.ok());
    EXPECT_EQ(bytes, *writeLevelFile(*level));

    auto read = readTextured(bytes);
    ASSERT_TRUE(read.ok()) << read.message();
    EXPECT_EQ(read->segments, static_cast<int>(level->segments.size()));
    // At least one wall in the file read back has to be closed.
    EXPECT_NE(std::count(read->wallType.begin(), read->wallType.end(), WALL_CLOSED), 0);
    ASSERT_EQ(read->objects.size(), level->objects.size());
    EXPECT_EQ(read->objects[0].type, OBJ_PLAYER);
    // The pillar fills the middle of the hall: the start is at the middle of the hall's first
    // segment (0..30, 0..20, 0..5), in the view's axes.
    EXPECT_EQ(read->objects[0].pos, (std::array<double, 3>{15, 10, -2.5}));
}

TEST_F(Export, MissionUnderTheLevelsNameInTheCurrentFolder) {
    const fs::path before = fs::current_path();
    // The working directory is shared by the whole process, so it is restored before any ASSERT
    // can return early and leave it inside a folder that TearDown then removes.
    fs::current_path(dir_);
    Outcome r = run({"export", ONE_BOX, "--mission"});
    fs::current_path(before);
    ASSERT_EQ(r.code, EXIT_DONE) << r.err;
    // With no path given, the output is named after the level and written to the current folder,
    // and its relative name is printed.
    EXPECT_EQ(r.out, "test.zip\n");
    const Bytes zip = fileBytes(dir_ / "test.zip");
    // A zip local file header has 30 fixed bytes before the first entry's name, so bytes 30 to 38
    // hold that name, the eight characters of test.msn.
    ASSERT_GT(zip.size(), 30u + 8);
    EXPECT_EQ(std::string(zip.begin() + 30, zip.begin() + 38), "test.msn");

    fs::current_path(dir_);
    r = run({"export", ONE_BOX, "--rdl"});
    fs::current_path(before);
    EXPECT_EQ(r.out, "test.rdl\n");
    EXPECT_EQ(fs::file_size(dir_ / "test.rdl"), 1005u);
}

TEST_F(Export, WrongUsesExitWith2) {
    // The cases are: no level, no output flag, an unknown flag, a path placed before its flag, and
    // two paths.
    const std::vector<std::string> cases[] = {
        {"export"},
        {"export", ONE_BOX},
        {"export", ONE_BOX, "--zip"},
        {"export", ONE_BOX, "out.rdl", "--rdl"},
        {"export", ONE_BOX, "--rdl", "a.rdl", "b.rdl"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.size());
        Outcome r = run(args);
        EXPECT_EQ(r.code, EXIT_USAGE);
        // rfind starting at position 0 returns 0 only when standard error begins with the prefix.
        EXPECT_EQ(r.err.rfind("cubrik-cli: export takes ", 0), 0u) << r.err;
    }
}

TEST_F(Export, FailuresPrintTheirMessageAndWriteNothing) {
    const std::string out = (dir_ / "empty.rdl").string();
    Outcome r = run({"export", CUBRIK_FIXTURES "/cli/empty.cubrik", "--rdl", out});
    EXPECT_EQ(r.code, EXIT_FAILED);
    EXPECT_EQ(r.err, "Add a box first.\n");
    EXPECT_FALSE(fs::exists(out));

    // The parent folder does not exist, so writing fails and the system's reason follows the path.
    const std::string nowhere = (dir_ / "missing" / "x.zip").string();
    r = run({"export", ONE_BOX, "--mission", nowhere});
    EXPECT_EQ(r.code, EXIT_FAILED);
    EXPECT_EQ(r.err, "Couldn't write " + nowhere + ": No such file or directory\n");
}

}  // namespace
}  // namespace cubrik::cli
