// Files and names where Windows differs: run on Linux and, cross-built, under Wine.
#include "cubrik/Platform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace cubrik::platform {
namespace {

namespace fs = std::filesystem;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A name in Spanish with a snowman: two bytes, then three, in UTF-8; outside any ANSI code page
// as a whole.
constexpr std::string_view NAME = "Ca\xC3\xB1\xC3\xB3n \xE2\x98\x83";
constexpr std::u8string_view NAME8 = u8"Ca\u00F1\u00F3n \u2603";

class Platform : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("cubrik-platform-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string readAll(const fs::path& p) {
        File f(openFile(p, "r"), std::fclose);
        std::string text;
        if (!f) return text;
        char buf[256];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) text.append(buf, n);
        return text;
    }
    static bool write(const fs::path& p, std::string_view mode, std::string_view text) {
        File f(openFile(p, mode), std::fclose);
        return f && std::fwrite(text.data(), 1, text.size(), f.get()) == text.size();
    }

    fs::path dir_;
};

// The UTF-8 name reaches the file system as itself (on Windows, as its wide name, which a
// narrow fopen would have turned into question marks), and comes back from a listing as it went.
TEST_F(Platform, Utf8NamesReachTheFileSystemAsThemselves) {
    const std::string name = std::string(NAME) + ".cubrik";
    const fs::path path = pathFromUtf8(utf8FromPath(dir_) + "/" + name);
    // (GoogleTest as Debian builds it can't print a u8string.)
    EXPECT_TRUE(path.filename().u8string() == std::u8string(NAME8) + u8".cubrik");
    ASSERT_TRUE(write(path, "w", "{}"));
    EXPECT_TRUE(fs::is_regular_file(dir_ / (std::u8string(NAME8) + u8".cubrik")));
    std::vector<std::string> listed;
    for (const auto& e : fs::directory_iterator(dir_)) listed.push_back(utf8FromPath(e.path().filename()));
    EXPECT_EQ(listed, std::vector<std::string>{name});
    EXPECT_EQ(readAll(path), "{}");
    EXPECT_EQ(utf8FromPath(pathFromUtf8(name)), name);
}

// Every file is opened in binary mode, asked for or not: line ends and Ctrl-Z (the end of a
// text file on Windows) go in and come out as they are.
TEST_F(Platform, FilesAreBinaryInEveryMode) {
    const std::string bytes = std::string("a\nb\r\nc\x1A" "d\n\n", 10);
    for (const std::string_view mode : {"w", "wb", "wx", "w+"}) {
        SCOPED_TRACE(std::string(mode));
        const fs::path path = dir_ / ("file-" + std::string(mode.substr(1)) + ".bin");
        ASSERT_TRUE(write(path, mode, bytes));
        EXPECT_EQ(fs::file_size(path), bytes.size());
        EXPECT_EQ(readAll(path), bytes);
    }
}

// "x" never opens what is there already, on Windows too, whose C runtime has no "x" of its own.
TEST_F(Platform, ExclusiveOpenRefusesWhatIsThere) {
    const fs::path path = dir_ / "taken";
    ASSERT_TRUE(write(path, "wx", "first"));
    errno = 0;
    File again(openFile(path, "wbx"), std::fclose);
    EXPECT_FALSE(again);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(readAll(path), "first");
    fs::create_directory(dir_ / "folder");
    File folder(openFile(dir_ / "folder", "wbx"), std::fclose);
    EXPECT_FALSE(folder);
}

}  // namespace
}  // namespace cubrik::platform
