#include "cubrik/host/levels/SafeWrite.h"

#include <gtest/gtest.h>

#include "TempHome.h"

namespace cubrik::host::levels {
namespace {

namespace fs = std::filesystem;
using test::contentOf;

class SafeWrite : public ::testing::Test {
protected:
    test::TempHome home;
    fs::path target = home.home() / "Mine.cubrik";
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
    const Status s = replaceFile(target, temporary, "new text", [&] {
        called = true;
        EXPECT_EQ(contentOf(temporary), "new text");  // on the disk before the rename
        return false;
    });
    EXPECT_TRUE(called);
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(contentOf(target), "old text");
    EXPECT_EQ(contentOf(temporary), "new text");

    // The next write replaces the leftover temporary.
    ASSERT_TRUE(replaceFile(target, temporary, "third").ok());
    EXPECT_EQ(contentOf(target), "third");
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(SafeWrite, NeverWritesThroughALinkLeftAsTheTemporary) {
    const fs::path elsewhere = home.home() / "elsewhere";
    std::ofstream(elsewhere) << "keep";
    fs::create_symlink(elsewhere, temporary);
    ASSERT_TRUE(replaceFile(target, temporary, "new").ok());
    EXPECT_EQ(contentOf(elsewhere), "keep");
    EXPECT_EQ(contentOf(target), "new");
    EXPECT_FALSE(fs::is_symlink(target));
}

TEST_F(SafeWrite, ATemporaryThatCantBeWrittenLeavesTheTargetUntouched) {
    std::ofstream(target) << "old";
    fs::create_directories(temporary / "inside");
    const Status s = replaceFile(target, temporary, "new");
    ASSERT_FALSE(s.ok());
    EXPECT_FALSE(s.message().empty());
    EXPECT_EQ(contentOf(target), "old");
}

TEST_F(SafeWrite, AFailedRenameRemovesTheTemporaryAndGivesTheSystemsText) {
    fs::create_directories(target / "inside");  // a folder can't be replaced by a file
    const Status s = replaceFile(target, temporary, "new");
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.message(), std::make_error_code(std::errc::is_a_directory).message());
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_TRUE(fs::exists(target / "inside"));
}

}  // namespace
}  // namespace cubrik::host::levels
