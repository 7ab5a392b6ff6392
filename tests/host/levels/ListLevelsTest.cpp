// list_levels over a real folder: which files are listed, their fields and their order.
#include <gtest/gtest.h>

#include <chrono>

#include <unistd.h>

#include <fstream>
#include <map>

#include "TempHome.h"
#include "cubrik/doc/Document.h"
#include "cubrik/host/levels/LevelsFolder.h"

namespace cubrik {

// Readable failures.
void PrintTo(const LevelEntry& e, std::ostream* os) {
    *os << "{" << e.file << ", " << e.name << ", modified " << e.modified << ", size " << e.size << ", rooms "
        << e.rooms << ", segments " << ::testing::PrintToString(e.segments) << ", preview "
        << ::testing::PrintToString(e.preview) << (e.broken ? ", broken: " + e.problem + "}" : "}");
}

namespace host::levels {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// One 20 by 20 by 20 box at the origin. levelOf repeats it, id "a" included, and the 2000-box
// "Fine" level built that way is still expected to be whole.
const std::string ROOM = R"({"id":"a","name":"A","x":0,"y":0,"z":0,"w":20,"h":20,"d":20})";
// A level named "Hall" with two boxes side by side and a top-level "segments" of 9, which the
// listing reports as the entry's segments.
const std::string LEVEL =
    R"({"format":"cubrik","version":1,"level":{"name":"Hall","rooms":[)" + ROOM + "," +
    R"({"id":"b","name":"B","x":20,"y":0,"z":0,"w":20,"h":20,"d":20}]},"segments":9})";

// A document of n boxes.
std::string levelOf(std::size_t n) {
    // Same format with "name":"Big" and no "segments" field; n boxes are joined by commas and the
    // objects are closed with "]}}".
    std::string text = R"({"format":"cubrik","version":1,"level":{"name":"Big","rooms":[)";
    for (std::size_t i = 0; i < n; ++i) text += (i ? "," : "") + ROOM;
    return text + "]}}";
}

void setModified(const fs::path& path, std::int64_t ms) {
    // Milliseconds since the Unix epoch are turned into file_clock through sys_time, so a value
    // like 1'600'000'000'123 keeps its 123 ms for an exact comparison with the listing.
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

    // A failed listing becomes a failure of the test plus an empty vector, so the caller's later
    // checks run without dereferencing an error.
    std::vector<LevelEntry> list() {
        auto entries = levels.list();
        EXPECT_TRUE(entries.ok()) << entries.message();
        return entries.ok() ? *entries : std::vector<LevelEntry>{};
    }
};

TEST_F(ListLevels, EmptyFolderGivesNoEntries) { EXPECT_TRUE(list().empty()); }

TEST_F(ListLevels, GivesEveryFieldNewestFirst) {
    // The upper-case ".CUBRIK" still counts as a level file, and its later time puts it first even
    // though it was written second.
    setModified(home.put("Old.cubrik", LEVEL), 1'600'000'000'123);
    setModified(home.put("New.CUBRIK", "not json"), 1'700'000'000'999);
    const auto entries = list();
    ASSERT_EQ(entries.size(), 2u);

    LevelEntry broken;
    broken.file = "New.CUBRIK";
    // The text can't be read, so the name falls back to the file name without its extension.
    broken.name = "New";
    broken.modified = 1'700'000'000'999;
    // 8 is the byte count of "not json"; rooms and segments stay at their defaults.
    broken.size = 8;
    broken.broken = true;
    broken.problem = "It isn't a .cubrik file (it can't be read as one).";
    EXPECT_EQ(entries[0], broken);

    LevelEntry level;
    level.file = "Old.cubrik";
    // A readable level's name comes from level.name in the document, not from the file name.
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
    // A folder named like a level, a link to nothing and a link to a real level file: only the
    // link to the file is listed.
    fs::create_directories(home.levels() / "Folder.cubrik");
    fs::create_symlink(home.levels() / "nowhere", home.levels() / "Dangling.cubrik");
    fs::create_symlink(home.levels() / "Mine.cubrik", home.levels() / "Link.cubrik");
    auto files = filesOf(list());
    // Sorted because this test is about which files are listed, not their order.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Link.cubrik", "Mine.cubrik", "a..b.cubrik"}));
}

TEST_F(ListLevels, SameTimesKeepTheFoldersOwnOrder) {
    for (const char* name : {"a.cubrik", "b.cubrik", "c.cubrik", "d.cubrik", "e.cubrik", "f.cubrik"})
        setModified(home.put(name, LEVEL), 1'000);
    setModified(home.put("newest.cubrik", LEVEL), 2'000);
    std::vector<std::string> folderOrder = {"newest.cubrik"};
    // Every file but the newest is expected in the order directory_iterator gives, so entries with
    // equal times keep the folder's order instead of being sorted by name.
    for (const auto& e : fs::directory_iterator(home.levels()))
        if (e.path().filename() != "newest.cubrik") folderOrder.push_back(e.path().filename().string());
    EXPECT_EQ(filesOf(list()), folderOrder);
}

TEST_F(ListLevels, TimesBefore1970AreZero) {
    // -86'400'000 * 365 is -31'536'000'000 ms, one 365-day year before 1970; the listing reports
    // it as 0, the same as the epoch itself.
    setModified(home.put("Old.cubrik", LEVEL), -86'400'000 * 365LL);
    setModified(home.put("Epoch.cubrik", LEVEL), 0);
    for (const auto& e : list()) EXPECT_EQ(e.modified, 0) << e.file;
}

TEST_F(ListLevels, ReadsFilesUpToTheLargestTheEditorWrites) {
    // The box's text sits in front and a "pad" string fills the rest, so the padding length alone
    // sets the file size.
    const std::string head = R"({"format":"cubrik","version":1,"level":{"rooms":[)" + ROOM + R"(]},"pad":")";
    const std::string tail = "\"}";
    // The padding is the limit minus head and tail, so Exact.cubrik is DOCUMENT_SIZE_LIMIT bytes
    // long and Over.cubrik is one byte more.
    home.put("Exact.cubrik", head + std::string(std::size_t(DOCUMENT_SIZE_LIMIT) - head.size() - tail.size(), 'x') + tail);
    home.put("Over.cubrik", head + std::string(std::size_t(DOCUMENT_SIZE_LIMIT) + 1 - head.size() - tail.size(), 'x') + tail);
    for (const auto& e : list()) {
        SCOPED_TRACE(e.file);
        const bool exact = e.file == "Exact.cubrik";
        // The size reported is the real size, even for the file that is too big.
        EXPECT_EQ(e.size, std::uint64_t(DOCUMENT_SIZE_LIMIT) + (exact ? 0 : 1));
        EXPECT_EQ(e.broken, !exact);
        EXPECT_EQ(e.rooms, exact ? 1u : 0u);
        EXPECT_EQ(e.problem, exact ? "" : "Over.cubrik is too big to be a level.");
    }
}

// The list checks what opening checks: a level it shows as whole opens, and one that can't be
// opened says why, in the words opening would use.
TEST_F(ListLevels, ALevelThatCantBeOpenedSaysWhyAsOpeningWould) {
    struct Case {
        std::string file;
        std::string text;
        std::string problem;
    };
    // 300 opening then 300 closing brackets: well-formed JSON nested 300 deep, past the 256 the
    // message names.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    // The document stops just after "x": so each case supplies the x value and the rest of the
    // box.
    const std::string box = R"({"format":"cubrik","version":1,"level":{"rooms":[{"id":"a","name":"A","x":)";
    const Case cases[] = {
        {"Deep.cubrik", deep, "It nests lists and objects more than 256 deep, which no level document does."},
        {"NaN.cubrik", box + R"(NaN,"y":0,"z":0,"w":1,"h":1,"d":1}]}})", "It isn't a .cubrik file (it can't be read as one)."},
        {"Huge.cubrik", box + R"(1e400,"y":0,"z":0,"w":1,"h":1,"d":1}]}})", "It isn't a .cubrik file (it can't be read as one)."},
        {"Text.cubrik", box + R"("12","y":0,"z":0,"w":1,"h":1,"d":1}]}})", "Box 1's x isn't a number the editor can use."},
        {"Many.cubrik", levelOf(2001), "It has more than 2000 boxes."},
        {"Empty box.cubrik", R"({"format":"cubrik","version":1,"level":{"rooms":[{}]}})", "Box 1's id isn't text."},
        {"Newer.cubrik", R"({"format":"cubrik","version":2,"level":{"rooms":[]}})",
         "It was saved by a newer editor than this one."},
        {"No level.cubrik", R"({"format":"cubrik","version":1})", "It has no level in it."},
        {"Other.cubrik", R"({"format":"other"})", "It isn't a .cubrik file."},
        {"Latin1.cubrik", "{\"format\":\"cubrik\",\"x\":\"\xE9\"}", "Couldn't read Latin1.cubrik: Not UTF-8 text"},
    };
    for (const Case& c : cases) home.put(c.file, c.text);
    home.put("Fine.cubrik", levelOf(2000));
    // A link to a file that isn't a level: said, and its text never shown.
    fs::create_directories(home.home() / "elsewhere");
    // A file outside the levels folder that isn't a level, reached through a link inside it; its
    // problem must be the generic one and must not quote its text.
    std::ofstream(home.home() / "elsewhere" / "passwd") << "root:x:0:0:root:/root:/bin/sh\n";
    fs::create_symlink(home.home() / "elsewhere" / "passwd", home.levels() / "Passwd.cubrik");

    std::map<std::string, LevelEntry> listed;
    // Keyed by file name so each case can be looked up whatever the listing order.
    for (LevelEntry& e : list()) listed[e.file] = e;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(listed.count(c.file));
        EXPECT_TRUE(listed[c.file].broken);
        EXPECT_EQ(listed[c.file].problem, c.problem);
        // Opening reads the file and the document the same way.
        auto text = levels.read(QString::fromStdString(c.file));
        // If reading fails, its message is what opening shows; otherwise the message from parsing
        // the text is. Either way it must match the listed problem.
        const std::string opened = text ? readDocument(text->toStdString(), randomIds()).message() : text.message();
        EXPECT_EQ(opened, c.problem);
    }
    EXPECT_EQ(listed["Passwd.cubrik"].problem, "It isn't a .cubrik file (it can't be read as one).");
    EXPECT_FALSE(listed["Fine.cubrik"].broken);
    EXPECT_EQ(listed["Fine.cubrik"].problem, "");
    EXPECT_EQ(listed["Fine.cubrik"].rooms, 2000u);
}

// Root reads every file whatever its permissions: the test means nothing there.
TEST_F(ListLevels, AFileThatCantBeReadSaysWhy) {
    // Root can read the file whatever its permissions, so the expected failure would not happen.
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
    const auto path = home.put("Locked.cubrik", LEVEL);
    // With every permission removed, reading fails with EACCES, whose system text ends the
    // problem.
    fs::permissions(path, fs::perms::none);
    const auto entries = list();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].broken);
    EXPECT_EQ(entries[0].problem, "Couldn't read Locked.cubrik: Permission denied");
    // Gives the owner back every permission once the checks are done.
    fs::permissions(path, fs::perms::owner_all);
}

}  // namespace
}  // namespace host::levels
}  // namespace cubrik
