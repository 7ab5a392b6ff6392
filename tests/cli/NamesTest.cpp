// File names as people give them: in any script, as Windows writes them (drive letters and
// backslashes), and names Windows keeps for its devices. Run on Linux and, cross-built, under Wine.
#include "cubrik/cli/Cli.h"

#include "RunInProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "cubrik/Platform.h"
#include "cubrik/cli/LevelFile.h"

namespace cubrik::cli {
namespace {

namespace fs = std::filesystem;

using test::Outcome;
using test::run;

const std::string HALL = CUBRIK_FIXTURES "/../../examples/hall.cubrik";
// "Cañón ☃" in UTF-8.
const std::string NAME = "Ca\xC3\xB1\xC3\xB3n \xE2\x98\x83";

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The hall, under another name.
std::string hallNamed(const std::string& name) {
    std::string text = bytesOf(platform::pathFromUtf8(HALL));
    const auto at = text.find("\"name\": \"Hall\"");
    EXPECT_NE(at, std::string::npos);
    return text.replace(at, std::string("\"name\": \"Hall\"").size(), "\"name\": \"" + name + "\"");
}

class Names : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("cubrik-names-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        before_ = fs::current_path();
    }
    void TearDown() override {
        fs::current_path(before_);
        fs::remove_all(dir_);
    }
    // The path of a file in the test's folder, as UTF-8 text.
    std::string at(const std::string& name) const { return platform::utf8FromPath(dir_) + "/" + name; }
    std::vector<std::string> listed() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(platform::utf8FromPath(e.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir_, before_;
};

// A level whose file is named "Cañón ☃" is read, exported under that name and written over;
// every file has the name it was given, not that name in another code page.
TEST_F(Names, Utf8NamesAreReadExportedAndWritten) {
    // The same document under a plain name, to compare with.
    const std::string level = at(NAME + ".cubrik");
    std::ofstream(platform::pathFromUtf8(level), std::ios::binary) << hallNamed(NAME);
    std::ofstream(dir_ / "plain.cubrik", std::ios::binary) << hallNamed(NAME);
    Outcome r = run({"segments", level});
    ASSERT_EQ(r.code, EXIT_DONE) << r.err;
    const std::string segments = r.out;
    EXPECT_EQ(run({"segments", HALL}).out, segments);

    r = run({"export", level, "--rdl", at(NAME + ".rdl")});
    ASSERT_EQ(r.code, EXIT_DONE) << r.err;
    EXPECT_EQ(r.out, at(NAME + ".rdl") + "\n");
    ASSERT_EQ(run({"export", at("plain.cubrik"), "--rdl", at("plain.rdl")}).code, EXIT_DONE);
    const std::string exported = bytesOf(dir_ / "plain.rdl");
    EXPECT_GT(exported.size(), 1000u);
    EXPECT_TRUE(bytesOf(platform::pathFromUtf8(at(NAME + ".rdl"))) == exported);

    // Written again in its place, by way of a temporary named after it.
    r = run({"export", level, "--mission", at(NAME + ".zip")});
    ASSERT_EQ(r.code, EXIT_DONE) << r.err;
    r = run({"export", level, "--rdl", at(NAME + ".zip")});
    ASSERT_EQ(r.code, EXIT_DONE) << r.err;
    EXPECT_TRUE(bytesOf(platform::pathFromUtf8(at(NAME + ".zip"))) == exported);

    // Without an output, the export's name comes from the level's: its letters a to z.
    fs::current_path(dir_);
    r = run({"export", level, "--mission"});
    ASSERT_EQ(r.code, EXIT_DONE) << r.err;
    EXPECT_EQ(r.out, "can.zip\n");
    EXPECT_EQ(listed(), (std::vector<std::string>{NAME + ".cubrik", NAME + ".rdl", NAME + ".zip",
                                                  "can.zip", "plain.cubrik", "plain.rdl"}));

    r = run({"segments", at(NAME + " missing.cubrik")});
    EXPECT_EQ(r.err, "Couldn't read " + at(NAME + " missing.cubrik") + ": No such file or directory\n");
}

// "con.rdl" names the console on Windows: a level named so is exported as con1.
TEST_F(Names, DeviceNamesAreNeverExportedTo) {
    for (const std::string name : {"CON", "nul", "Com1", "LPT9"}) {
        SCOPED_TRACE(name);
        const std::string level = at(name + "-level.cubrik");
        std::ofstream(level, std::ios::binary) << hallNamed(name);
        fs::current_path(dir_);
        for (const std::string form : {"--rdl", "--mission"}) {
            Outcome r = run({"export", level, form});
            ASSERT_EQ(r.code, EXIT_DONE) << r.err;
            std::string lower = name;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const std::string file = lower + "1" + (form == "--rdl" ? ".rdl" : ".zip");
            EXPECT_EQ(r.out, file + "\n");
            EXPECT_TRUE(fs::is_regular_file(dir_ / file));
            EXPECT_GT(fs::file_size(dir_ / file), 1000u);
        }
        fs::current_path(before_);
    }
}

// Windows paths as a Windows shell gives them: drive letters, backslashes, and the two
// separators mixed, all naming the same files.
TEST_F(Names, DriveLettersAndBackslashes) {
#ifndef _WIN32
    GTEST_SKIP() << "on Linux a backslash is a character of a name, and there are no drives";
#else
    auto backslashed = [](std::string p) {
        std::replace(p.begin(), p.end(), '/', '\\');
        return p;
    };
    const std::string hall = backslashed(HALL);
    ASSERT_EQ(hall.substr(1, 2), ":\\");
    const std::string out = backslashed(at("out.rdl"));
    Outcome r = run({"export", hall, "--rdl", out});
    ASSERT_EQ(r.code, EXIT_DONE) << r.err;
    EXPECT_EQ(r.out, out + "\n");
    EXPECT_TRUE(fs::is_regular_file(dir_ / "out.rdl"));

    // One file, named with either separator: never exported over itself.
    const std::string copy = at("mine.cubrik");
    fs::copy_file(platform::pathFromUtf8(HALL), platform::pathFromUtf8(copy));
    const std::string document = bytesOf(copy);
    r = run({"export", backslashed(copy), "--rdl", copy});
    EXPECT_EQ(r.code, EXIT_FAILED);
    EXPECT_EQ(r.err, copy + " is the level document itself: export to another file.\n");
    EXPECT_EQ(bytesOf(copy), document);

    // Relative to the current folder, with backslashes.
    fs::create_directory(dir_ / "sub");
    fs::current_path(dir_);
    r = run({"export", "mine.cubrik", "--mission", "sub\\m.zip"});
    ASSERT_EQ(r.code, EXIT_DONE) << r.err;
    EXPECT_TRUE(fs::is_regular_file(dir_ / "sub" / "m.zip"));
    r = run({"segments", ".\\sub\\..\\mine.cubrik"});
    EXPECT_EQ(r.code, EXIT_DONE) << r.err;
#endif
}

}  // namespace
}  // namespace cubrik::cli
