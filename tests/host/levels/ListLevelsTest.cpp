// list_levels over a real folder: which files are listed, their fields and their order.
#include <gtest/gtest.h>

#include <chrono>

#include "TempHome.h"
#include "cubrik/host/levels/LevelsFolder.h"

namespace cubrik {

// Readable failures.
void PrintTo(const LevelEntry& e, std::ostream* os) {
    *os << "{" << e.file << ", " << e.name << ", modified " << e.modified << ", size " << e.size << ", rooms "
        << e.rooms << ", segments " << ::testing::PrintToString(e.segments) << ", preview "
        << ::testing::PrintToString(e.preview) << (e.broken ? ", broken}" : "}");
}

namespace host::levels {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

const std::string LEVEL = R"({"format":"cubrik","level":{"name":"Hall","rooms":[{},{}]},"segments":9})";

void setModified(const fs::path& path, std::int64_t ms) {
    fs::last_write_time(path, file_clock::from_sys(sys_time<milliseconds>(milliseconds(ms))));
}

std::vector<std::string> filesOf(const std::vector<LevelEntry>& entries) {
    std::vector<std::string> files;
    for (const auto& e : entries) files.push_back(e.file);
    return files;
}

class ListLevels : public ::testing::Test {
protected:
    test::TempHome home;
    LevelsFolder levels = home.folder();

    std::vector<LevelEntry> list() {
        auto entries = levels.list();
        EXPECT_TRUE(entries.ok()) << entries.message();
        return entries.ok() ? *entries : std::vector<LevelEntry>{};
    }
};

TEST_F(ListLevels, EmptyFolderGivesNoEntries) { EXPECT_TRUE(list().empty()); }

TEST_F(ListLevels, GivesEveryFieldNewestFirst) {
    setModified(home.put("Old.cubrik", LEVEL), 1'600'000'000'123);
    setModified(home.put("New.CUBRIK", "not json"), 1'700'000'000'999);
    const auto entries = list();
    ASSERT_EQ(entries.size(), 2u);

    LevelEntry broken;
    broken.file = "New.CUBRIK";
    broken.name = "New";
    broken.modified = 1'700'000'000'999;
    broken.size = 8;
    broken.broken = true;
    EXPECT_EQ(entries[0], broken);

    LevelEntry level;
    level.file = "Old.cubrik";
    level.name = "Hall";
    level.modified = 1'600'000'000'123;
    level.size = LEVEL.size();
    level.rooms = 2;
    level.segments = 9;
    level.broken = false;
    EXPECT_EQ(entries[1], level);
}

TEST_F(ListLevels, ListsOnlyLevelFiles) {
    home.put("Mine.cubrik", LEVEL);
    home.put(".Mine.cubrik.saving", LEVEL);
    home.put(".hidden.cubrik", LEVEL);
    home.put("notes.txt", LEVEL);
    home.put("Mine.cubrik.bak", LEVEL);
    home.put("bad\xff name.cubrik", LEVEL);  // not UTF-8
    home.put("a..b.cubrik", LEVEL);          // only the extension and the leading full stop count here
    fs::create_directories(home.levels() / "Folder.cubrik");
    fs::create_symlink(home.levels() / "nowhere", home.levels() / "Dangling.cubrik");
    fs::create_symlink(home.levels() / "Mine.cubrik", home.levels() / "Link.cubrik");
    auto files = filesOf(list());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Link.cubrik", "Mine.cubrik", "a..b.cubrik"}));
}

TEST_F(ListLevels, SameTimesKeepTheFoldersOwnOrder) {
    for (const char* name : {"a.cubrik", "b.cubrik", "c.cubrik", "d.cubrik", "e.cubrik", "f.cubrik"})
        setModified(home.put(name, LEVEL), 1'000);
    setModified(home.put("newest.cubrik", LEVEL), 2'000);
    std::vector<std::string> folderOrder = {"newest.cubrik"};
    for (const auto& e : fs::directory_iterator(home.levels()))
        if (e.path().filename() != "newest.cubrik") folderOrder.push_back(e.path().filename().string());
    EXPECT_EQ(filesOf(list()), folderOrder);
}

TEST_F(ListLevels, TimesBefore1970AreZero) {
    setModified(home.put("Old.cubrik", LEVEL), -86'400'000 * 365LL);
    setModified(home.put("Epoch.cubrik", LEVEL), 0);
    for (const auto& e : list()) EXPECT_EQ(e.modified, 0) << e.file;
}

TEST_F(ListLevels, ReadsFilesUpToTheDocumentSizeLimit) {
    const std::string head = R"({"format":"cubrik","level":{"rooms":[1]},"pad":")";
    const std::string tail = "\"}";
    home.put("Exact.cubrik", head + std::string(std::size_t(DOCUMENT_SIZE_LIMIT) - head.size() - tail.size(), 'x') + tail);
    home.put("Over.cubrik", head + std::string(std::size_t(DOCUMENT_SIZE_LIMIT) + 1 - head.size() - tail.size(), 'x') + tail);
    for (const auto& e : list()) {
        SCOPED_TRACE(e.file);
        const bool exact = e.file == "Exact.cubrik";
        EXPECT_EQ(e.size, std::uint64_t(DOCUMENT_SIZE_LIMIT) + (exact ? 0 : 1));
        EXPECT_EQ(e.broken, !exact);
        EXPECT_EQ(e.rooms, exact ? 1u : 0u);
    }
}

}  // namespace
}  // namespace host::levels
}  // namespace cubrik
