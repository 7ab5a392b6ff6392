/*
 * Tests replaceFile, which puts new bytes into a target file by way of a temporary file beside it.
 * It also tests plainWriteCause, which turns errno values into plain words. The checks are that
 * the target always holds either its old text or its new text whole, and which failures leave the
 * temporary behind or remove it. Each test uses a target and a temporary in TempHome's home
 * folder.
 */
#include "cubrik/host/levels/SafeWrite.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>

#include "TempHome.h"

namespace cubrik::host::levels {
namespace {

namespace fs = std::filesystem;
using test::contentOf;

class SafeWrite : public ::testing::Test {
protected:
    test::TempHome home;
    fs::path target = home.home() / "Mine.cubrik";
    // Same name pattern as the ".Mine.cubrik.saving" file that the level listing leaves out.
    fs::path temporary = home.home() / ".Mine.cubrik.saving";
};

TEST_F(SafeWrite, CreatesThenReplacesAndLeavesNoTemporary) {
    ASSERT_TRUE(replaceFile(target, temporary, "first").ok());
    EXPECT_EQ(contentOf(target), "first");
    ASSERT_TRUE(replaceFile(target, temporary, "second, longer").ok());
    EXPECT_EQ(contentOf(target), "second, longer");
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(SafeWrite, StoppedBeforeTheRenameLeavesTheOldFileWhole) {
    ASSERT_TRUE(replaceFile(target, temporary, "old text").ok());
    bool called = false;
    // The fourth argument runs once the temporary is written and before the rename; returning
    // false stops the write at that point.
    const Status s = replaceFile(target, temporary, "new text", [&] {
        called = true;
        EXPECT_EQ(contentOf(temporary), "new text");  // on the disk before the rename
        return false;
    });
    EXPECT_TRUE(called);
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(contentOf(target), "old text");
    // A stopped write keeps its temporary, and the next call writes over that leftover.
    EXPECT_EQ(contentOf(temporary), "new text");

    // The next write replaces the leftover temporary.
    ASSERT_TRUE(replaceFile(target, temporary, "third").ok());
    EXPECT_EQ(contentOf(target), "third");
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(SafeWrite, NeverWritesThroughALinkLeftAsTheTemporary) {
    const fs::path elsewhere = home.home() / "elsewhere";
    std::ofstream(elsewhere) << "keep";
    // A link is placed where the temporary goes and points at a file outside; that file must keep
    // "keep", and the target must end as a plain file, not as the link renamed.
    fs::create_symlink(elsewhere, temporary);
    ASSERT_TRUE(replaceFile(target, temporary, "new").ok());
    EXPECT_EQ(contentOf(elsewhere), "keep");
    EXPECT_EQ(contentOf(target), "new");
    EXPECT_FALSE(fs::is_symlink(target));
}

// A write that stops part way (here at the largest file the process may write, as a full disk
// would stop it) removes what it wrote of the temporary: it would take the room the next save
// needs.
TEST_F(SafeWrite, AWriteThatFailsPartWayRemovesItsTemporary) {
    std::ofstream(target) << "old";
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit drops to 4096 bytes, so the 100000-byte write goes past it part way
    // through.
    small.rlim_cur = 4096;
    // By default SIGXFSZ ends the process when the size limit is passed; ignoring it makes the
    // write fail with EFBIG instead, and the old handler is put back afterwards.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const Status s = replaceFile(target, temporary, QByteArray(100000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
    EXPECT_FALSE(s.ok());
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(contentOf(target), "old");
}

TEST(WriteCause, CommonCausesInPlainWords) {
    EXPECT_EQ(plainWriteCause(ENOSPC), "The disk is full.");
    EXPECT_EQ(plainWriteCause(EDQUOT), "The disk is full.");
    EXPECT_EQ(plainWriteCause(EROFS), "The folder is read-only.");
    EXPECT_EQ(plainWriteCause(EACCES), "The folder is read-only.");
    // EFBIG and 0 get no plain words; only the disk-full and read-only groups above do.
    EXPECT_FALSE(plainWriteCause(EFBIG));
    EXPECT_FALSE(plainWriteCause(0));
}

TEST_F(SafeWrite, ATemporaryThatCantBeWrittenLeavesTheTargetUntouched) {
    std::ofstream(target) << "old";
    // The temporary's path is a folder with something in it, so it can't be opened as a file.
    fs::create_directories(temporary / "inside");
    const Status s = replaceFile(target, temporary, "new");
    ASSERT_FALSE(s.ok());
    EXPECT_FALSE(s.message().empty());
    EXPECT_EQ(contentOf(target), "old");
}

TEST_F(SafeWrite, AFailedRenameRemovesTheTemporaryAndGivesTheSystemsText) {
    // The target is a non-empty folder, so the rename fails with EISDIR. The message must be that
    // error's own system text, the temporary must be gone and the folder must be left in place.
    fs::create_directories(target / "inside");  // a folder can't be replaced by a file
    const Status s = replaceFile(target, temporary, "new");
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.message(), std::make_error_code(std::errc::is_a_directory).message());
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_TRUE(fs::exists(target / "inside"));
}

}  // namespace
}  // namespace cubrik::host::levels
