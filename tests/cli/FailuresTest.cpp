// What the tool does when things go wrong: its writes never destroy what was there, its output
// failing is a failure, and what it reads and builds stays bounded.
#include "cubrik/cli/Cli.h"

#include "RunInProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <streambuf>

#ifndef _WIN32
#include <sys/resource.h>
#endif
#include <unistd.h>

#include "cubrik/cli/LevelFile.h"
#include "cubrik/doc/Limits.h"

namespace cubrik::cli {
namespace {

namespace fs = std::filesystem;

using test::Outcome;
using test::run;

const std::string ONE_BOX = CUBRIK_FIXTURES "/cli/one-box.cubrik";
const std::string HALL = CUBRIK_FIXTURES "/../../examples/hall.cubrik";
const std::string VAST = CUBRIK_FIXTURES "/cli/vast.cubrik";
const std::string TOO_MANY = "More than 32767 segments: a level file can't hold more than 32767.\n";

std::string textOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void put(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

class Failures : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("cubrik-failures-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string at(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

// One box of 30000 units cut at most every 100 asks for 27,000,000 segments; more thin boxes
// once ended in std::bad_alloc. The build stops at once with the file's sentence.
TEST_F(Failures, BuildsPastWhatALevelFileHoldsStopAtOnce) {
    const std::vector<std::string> cases[] = {
        {"segments", VAST},
        {"export", VAST, "--rdl", at("vast.rdl")},
        {"export", VAST, "--mission", at("vast.zip")},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + " " + args.back());
        Outcome r = run(args);
        EXPECT_EQ(r.code, EXIT_FAILED);
        EXPECT_EQ(r.err, TOO_MANY);
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_TRUE(fs::is_empty(dir_));
}

// Export must not overwrite the document it reads, nor take an option for a file name.
TEST_F(Failures, ExportRefusesItsInputAndOptionsAsItsOutput) {
    const std::string document = textOf(ONE_BOX);
    put(at("mine.cubrik"), document);
    fs::create_hard_link(at("mine.cubrik"), at("hard.rdl"));
    const std::string self = " is the level document itself: export to another file.\n";
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;
    };
    std::vector<Case> cases = {
        {{"export", at("mine.cubrik"), "--rdl", at("mine.cubrik")}, EXIT_FAILED, at("mine.cubrik") + self},
        {{"export", at("mine.cubrik"), "--mission", (dir_ / "." / "mine.cubrik").string()},
         EXIT_FAILED, (dir_ / "." / "mine.cubrik").string() + self},
        {{"export", at("mine.cubrik"), "--rdl", at("hard.rdl")}, EXIT_FAILED, at("hard.rdl") + self},
        {{"export", at("mine.cubrik"), "--rdl", "--mission"}, EXIT_USAGE, "cubrik-cli: export takes "},
        {{"export", at("mine.cubrik"), "--mission", "--rdl"}, EXIT_USAGE, "cubrik-cli: export takes "},
        {{"export", at("mine.cubrik"), "--rdl", "--out.rdl"}, EXIT_USAGE, "cubrik-cli: export takes "},
    };
#ifndef _WIN32  // a symbolic link on Windows takes the right to make one, which a user rarely has
    fs::create_symlink(at("mine.cubrik"), at("soft.rdl"));
    cases.push_back({{"export", at("mine.cubrik"), "--rdl", at("soft.rdl")}, EXIT_FAILED, at("soft.rdl") + self});
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[3]);
        Outcome r = run(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
        EXPECT_EQ(textOf(at("mine.cubrik")), document);
    }
    EXPECT_FALSE(fs::exists("--mission"));
    EXPECT_FALSE(fs::exists("--rdl"));
}

#ifndef _WIN32
// Stops the process's files at `bytes` while it lives, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past it fails instead
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit before_{};
    void (*oldHandler_)(int);
};
#endif

// A write that fails midway leaves the file that was there whole, and no temporary behind.
TEST_F(Failures, FailedExportLeavesTheOldFileAsItWas) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no limit on a process's file size to stand for a full disk";
#else
    const std::string good = "the good level file that was here";
    put(at("out.rdl"), good);
    {
        FileSizeLimit full(200);  // the hall's level file is some KB
        Outcome r = run({"export", HALL, "--rdl", at("out.rdl")});
        EXPECT_EQ(r.code, EXIT_FAILED);
        EXPECT_EQ(r.err, "Couldn't write " + at("out.rdl") + ": File too large\n");
    }
    EXPECT_EQ(textOf(at("out.rdl")), good);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir_)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"out.rdl"});
#endif
}

// A write that can't start leaves the file that was there whole; a plain file that a stopped run
// left under the temporary's name is replaced.
TEST_F(Failures, TemporaryInTheWay) {
    const std::string good = "the good level file that was here";
    put(at("out.rdl"), good);
    fs::create_directory(at(".out.rdl.part"));  // in the temporary's way
    Outcome r = run({"export", HALL, "--rdl", at("out.rdl")});
    EXPECT_EQ(r.code, EXIT_FAILED);
    EXPECT_EQ(r.err, "Couldn't write " + at("out.rdl") + ": File exists\n");
    EXPECT_EQ(textOf(at("out.rdl")), good);
    fs::remove(at(".out.rdl.part"));

    put(at(".out.rdl.part"), "stale");
    r = run({"export", ONE_BOX, "--rdl", at("out.rdl")});
    ASSERT_EQ(r.code, EXIT_DONE) << r.err;
    EXPECT_EQ(fs::file_size(at("out.rdl")), 1005u);

    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir_)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"out.rdl"});
}

TEST_F(Failures, ExportReplacesThroughALinkAndKeepsPermissions) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links take a right users rarely have on Windows, and its "
                    "permissions are not POSIX ones";
#endif
    put(at("kept.rdl"), "old");
    fs::permissions(at("kept.rdl"), fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("kept.rdl", at("link.rdl"));
    // A plain file a stopped run left under the temporary's name is replaced.
    put(at(".kept.rdl.part"), "stale");
    Outcome r = run({"export", ONE_BOX, "--rdl", at("link.rdl")});
    ASSERT_EQ(r.code, EXIT_DONE) << r.err;
    EXPECT_TRUE(fs::is_symlink(at("link.rdl")));
    EXPECT_EQ(fs::file_size(at("kept.rdl")), 1005u);
    EXPECT_EQ(fs::status(at("kept.rdl")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(at(".kept.rdl.part")));
}

// What can't be replaced is written as it stands: the level's bytes go down a device or pipe.
TEST_F(Failures, ExportWritesToADeviceAsItIs) {
#ifdef _WIN32
    GTEST_SKIP() << "/dev/null and /dev/full are devices of Linux";
#endif
    Outcome r = run({"export", ONE_BOX, "--rdl", "/dev/null"});
    EXPECT_EQ(r.code, EXIT_DONE) << r.err;
    EXPECT_EQ(r.out, "/dev/null\n");
    r = run({"export", ONE_BOX, "--rdl", "/dev/full"});
    EXPECT_EQ(r.code, EXIT_FAILED);
    EXPECT_EQ(r.err, "Couldn't write /dev/full: No space left on device\n");
}

// A stream buffer whose every write fails, as standard output does on a full disk.
class FullBuffer : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(Failures, OutputThatCantBeWrittenFailsEveryCommand) {
    const std::vector<std::string> cases[] = {
        {"--help"},
        {"segments", "--help"},
        {"segments", ONE_BOX},
        {"inspect", CUBRIK_FIXTURES "/cli/one-box.rdl"},
        {"export", ONE_BOX, "--rdl", at("out.rdl")},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + " " + args.back());
        FullBuffer full;
        std::ostream out(&full);
        std::ostringstream err;
        EXPECT_EQ(runCli(args, out, err), EXIT_FAILED);
        EXPECT_EQ(err.str().rfind("cubrik-cli: Couldn't write the output", 0), 0u) << err.str();
    }
}

// Inputs are refused past a bound before they are read whole: /dev/zero once grew to 2 GB.
TEST_F(Failures, InputsPastTheirBoundAreRefused) {
    fs::resize_file((put(at("most.cubrik"), ""), at("most.cubrik")), DOCUMENT_SIZE_LIMIT);
    fs::resize_file((put(at("over.cubrik"), ""), at("over.cubrik")), DOCUMENT_SIZE_LIMIT + 1);
    fs::resize_file((put(at("over.rdl"), ""), at("over.rdl")), LEVEL_FILE_READ_LIMIT + 1);
    std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"segments", at("over.cubrik")}, at("over.cubrik") + " is too big to be a level.\n"},
        {{"inspect", at("over.rdl")}, at("over.rdl") + " is too big to be a level file.\n"},
        // As large as the levels folder reads: read, and found not to be JSON.
        {{"segments", at("most.cubrik")}, "It isn't a .cubrik file (it can't be read as one).\n"},
    };
#ifndef _WIN32  // a device that never ends
    cases.push_back({{"segments", "/dev/zero"}, "/dev/zero is too big to be a level.\n"});
    cases.push_back({{"export", "/dev/zero", "--rdl", at("x.rdl")}, "/dev/zero is too big to be a level.\n"});
    cases.push_back({{"inspect", "/dev/zero"}, "/dev/zero is too big to be a level file.\n"});
#endif
    for (const auto& [args, err] : cases) {
        SCOPED_TRACE(args[1]);
        Outcome r = run(args);
        EXPECT_EQ(r.code, EXIT_FAILED);
        EXPECT_EQ(r.err, err);
    }
}

}  // namespace
}  // namespace cubrik::cli
