/*
 * Tests LevelsFolder, the file layer behind the levels list. It finds the Cubrik folder under the
 * documents location, makes it with its parents on each command, and checks every level name
 * before touching any file. Writes go through a dotted temporary file next to the target, and a
 * hook set by setBeforeReplace runs between writing that file and replacing the level. The tests
 * also cover reads capped at DOCUMENT_SIZE_LIMIT and checked as UTF-8, free name numbering,
 * renames that never overwrite, and duplicates that refuse links leading outside the folder.
 */
#include "cubrik/host/levels/LevelsFolder.h"

#include <gtest/gtest.h>

#include <QStandardPaths>
#include <fstream>
#include <functional>
#include <map>

#include "TempHome.h"

namespace cubrik::host::levels {
namespace {

namespace fs = std::filesystem;
using test::contentOf;

// Every entry under a folder with its content, to show that nothing was touched.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> all;
    // Folders map to a fixed marker, so a snapshot catches an added, removed or changed entry, but
    // not a change to a folder's times or permissions.
    for (const auto& e : fs::recursive_directory_iterator(root))
        all[e.path().string()] = e.is_regular_file() ? contentOf(e.path()) : "(folder)";
    return all;
}

// The same message checkLevelName gives, built here so each refusal can be compared exactly.
std::string nameMessage(const QString& file) {
    return "\"" + file.toStdString() + "\" isn't a name a level file can have.";
}

class LevelsFolderTest : public ::testing::Test {
protected:
    test::TempHome home;
    LevelsFolder levels = home.folder();
};

TEST_F(LevelsFolderTest, FolderIsCubrikUnderTheSystemsDocuments) {
    // A default-built LevelsFolder asks the system for the documents location, which the test
    // expects to lie under the temporary home.
    const auto folder = LevelsFolder().folder();
    ASSERT_TRUE(folder.ok()) << folder.message();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_TRUE(documents.startsWith(QString::fromStdString(home.home().string())));
    EXPECT_EQ(*folder, documents + "/Cubrik");
    EXPECT_TRUE(fs::is_directory(folder->toStdString()));
}

TEST_F(LevelsFolderTest, EveryCommandMakesTheFolderWithItsParents) {
    const std::function<bool()> commands[] = {
        [&] { return levels.folder().ok(); },
        [&] { return levels.list().ok(); },
        [&] { return levels.freeName("Mine").ok(); },
        [&] { return levels.write("Mine.cubrik", "{}").ok(); },
        [&] { return levels.pathOf("Mine.cubrik").ok(); },
    };
    for (const auto& command : commands) {
        // Removing the documents folder before each command shows that every command, not just the
        // first, makes the whole chain again.
        fs::remove_all(home.documents());
        EXPECT_TRUE(command());
        EXPECT_TRUE(fs::is_directory(home.levels()));
    }
}

TEST_F(LevelsFolderTest, AFolderThatCantBeMadeFailsTheCommand) {
    fs::create_directories(home.home());
    // A plain file where the documents folder should be makes creating the levels folder fail, and
    // the message adds the system's reason after the prefix.
    std::ofstream(home.documents()) << "a file where the folder goes";
    const auto read = levels.read("Mine.cubrik");
    ASSERT_FALSE(read.ok());
    const std::string prefix = "Couldn't make " + home.levels().string() + ": ";
    EXPECT_EQ(read.message().substr(0, prefix.size()), prefix);
    EXPECT_GT(read.message().size(), prefix.size());
}

TEST_F(LevelsFolderTest, BadNamesAreRefusedBeforeAnyFileIsTouched) {
    home.put("Mine.cubrik", "mine");
    std::ofstream(home.documents() / "Outside.cubrik") << "outside";
    std::ofstream(home.levels() / "notes.txt") << "notes";
    // Each name breaks a different rule: a path leaving the folder, a leading dot, the wrong
    // extension, double dots, a control character, one character too many, or a trailing slash.
    const QString bad[] = {"../Outside.cubrik", ".Mine.cubrik", "notes.txt", "a..b.cubrik",
                           "a\x01.cubrik", QString(114, u'a') + ".cubrik", "Mine.cubrik/"};
    const auto before = snapshot(home.home());
    for (const QString& name : bad) {
        SCOPED_TRACE(name.toStdString());
        const std::string want = nameMessage(name);
        EXPECT_EQ(levels.read(name).message(), want);
        EXPECT_EQ(levels.write(name, "x").message(), want);
        EXPECT_EQ(levels.rename(name, "Mine.cubrik").message(), want);
        EXPECT_EQ(levels.rename("Mine.cubrik", name).message(), want);
        EXPECT_EQ(levels.duplicate(name).message(), want);
        EXPECT_EQ(levels.trash(name).message(), want);
        EXPECT_EQ(levels.pathOf(name).message(), want);
    }
    // The first bad name is the one named.
    EXPECT_EQ(levels.rename("a/b.cubrik", "c/d.cubrik").message(), nameMessage("a/b.cubrik"));
    // Nothing under the home changed, including the file outside the folder and the non-level file
    // inside it.
    EXPECT_EQ(snapshot(home.home()), before);
}

TEST_F(LevelsFolderTest, ReadGivesTheTextUnchanged) {
    // The bytes before the brace, a multi-byte name and a \r\n ending all come back exactly as
    // stored.
    const std::string text = "\xEF\xBB\xBF{\"name\":\"H\xC3\xB6hle \xF0\x9F\x98\x80\"}\r\n";
    home.put("Mine.cubrik", text);
    const auto read = levels.read("Mine.cubrik");
    ASSERT_TRUE(read.ok()) << read.message();
    EXPECT_EQ(read->toStdString(), text);
}

TEST_F(LevelsFolderTest, ReadUpToTheDocumentSizeLimit) {
    // A file of exactly the limit is read; one byte more is refused for its size, with its own
    // message.
    home.put("Exact.cubrik", std::string(std::size_t(DOCUMENT_SIZE_LIMIT), 'x'));
    home.put("Over.cubrik", std::string(std::size_t(DOCUMENT_SIZE_LIMIT) + 1, 'x'));
    const auto exact = levels.read("Exact.cubrik");
    ASSERT_TRUE(exact.ok()) << exact.message();
    EXPECT_EQ(std::size_t(exact->size()), DOCUMENT_SIZE_LIMIT);
    EXPECT_EQ(levels.read("Over.cubrik").message(), "Over.cubrik is too big to be a level.");
}

TEST_F(LevelsFolderTest, ReadFailures) {
    EXPECT_EQ(levels.read("Gone.cubrik").message(), "Gone.cubrik isn't in the levels folder any more.");
    fs::create_directories(home.levels());
    // A dangling link reads as missing, the same as no file at all, while a folder with a level's
    // name reads as not a file.
    fs::create_symlink(home.levels() / "nowhere", home.levels() / "Dangling.cubrik");
    EXPECT_EQ(levels.read("Dangling.cubrik").message(),
              "Dangling.cubrik isn't in the levels folder any more.");
    fs::create_directories(home.levels() / "Folder.cubrik");
    EXPECT_EQ(levels.read("Folder.cubrik").message(), "Couldn't read Folder.cubrik: Not a file");

    // Each sequence fails UTF-8 validation, including one cut off at the end of the text, and all
    // give the same message.
    const std::string notUtf8[] = {"\xff", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                   "ok \xE2\x82", "\x80"};
    for (const std::string& bytes : notUtf8) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        home.put("Bad.cubrik", "{\"a\":\"" + bytes);
        EXPECT_EQ(levels.read("Bad.cubrik").message(), "Couldn't read Bad.cubrik: Not UTF-8 text");
    }
}

TEST_F(LevelsFolderTest, WriteReplacesTheFileThroughADottedTemporary) {
    ASSERT_TRUE(levels.write("Mine.cubrik", "H\xC3\xB6hle").ok());
    EXPECT_EQ(contentOf(home.levels() / "Mine.cubrik"), "H\xC3\xB6hle");

    bool sawTemporary = false;
    // The hook runs after the temporary holds the new text and before it replaces the level, so
    // the test can look at the temporary at that moment.
    levels.setBeforeReplace([&] {
        sawTemporary = contentOf(home.levels() / ".Mine.cubrik.saving") == "new";
        return true;
    });
    ASSERT_TRUE(levels.write("Mine.cubrik", "new").ok());
    EXPECT_TRUE(sawTemporary);
    EXPECT_EQ(contentOf(home.levels() / "Mine.cubrik"), "new");
    EXPECT_FALSE(fs::exists(home.levels() / ".Mine.cubrik.saving"));
}

TEST_F(LevelsFolderTest, ALongNameStillSavesThroughAShortenedTemporary) {
    // 82 characters of three bytes each: the name fits a file system's 255 bytes, but
    // ".{name}.saving" would not.
    const QString name = QString(82, QChar(0x6F22)) + QStringLiteral(".cubrik");
    ASSERT_TRUE(levels.write(name, "new").ok());
    ASSERT_TRUE(levels.write(name, "newer").ok());
    EXPECT_EQ(*levels.read(name), "newer");
    ASSERT_EQ(levels.list()->size(), 1u);
    // Only the level itself is in the folder after two writes, so no temporary was left behind
    // either time.
    EXPECT_EQ(std::distance(fs::directory_iterator(home.levels()), fs::directory_iterator()), 1);
}

TEST_F(LevelsFolderTest, AnInterruptedWriteLeavesTheOldFileWholeAndUnlisted) {
    ASSERT_TRUE(levels.write("Mine.cubrik", "old").ok());
    // A hook that returns false stops the write before the replace, as an interruption would.
    levels.setBeforeReplace([] { return false; });
    const Status s = levels.write("Mine.cubrik", "new");
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.message().rfind("Couldn't save Mine.cubrik: ", 0), 0u);
    EXPECT_EQ(*levels.read("Mine.cubrik"), "old");
    const auto list = levels.list();
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].file, "Mine.cubrik");

    // An empty hook clears it, and the next write succeeds over the old file.
    levels.setBeforeReplace({});
    ASSERT_TRUE(levels.write("Mine.cubrik", "new").ok());
    EXPECT_EQ(*levels.read("Mine.cubrik"), "new");
}

TEST_F(LevelsFolderTest, WriteElsewhereSavesAtAPathOutsideTheFolder) {
    const fs::path stick = home.home() / "Stick";
    fs::create_directories(stick / "Dir.cubrik");
    const auto at = [&](const char* name) { return QString::fromStdString((stick / name).string()); };
    ASSERT_TRUE(levels.writeElsewhere(at("Hall.cubrik"), "first").ok());
    ASSERT_TRUE(levels.writeElsewhere(at("Hall.cubrik"), "second").ok());
    EXPECT_EQ(test::contentOf(stick / "Hall.cubrik"), "second");
    EXPECT_FALSE(fs::exists(stick / ".Hall.cubrik.saving"));
    // A folder at the target path fails with its own reason instead of being replaced.
    EXPECT_EQ(levels.writeElsewhere(at("Dir.cubrik"), "x").message(), "Couldn't save Dir.cubrik: It is a folder");
    EXPECT_TRUE(levels.writable("Mine.cubrik"));
}

TEST_F(LevelsFolderTest, WriteFailuresNameTheFile) {
    fs::create_directories(home.levels() / "Mine.cubrik" / "inside");
    const Status s = levels.write("Mine.cubrik", "new");
    // A folder with content at the level's name fails with the system's message for a directory,
    // and no temporary is left behind.
    EXPECT_EQ(s.message(), "Couldn't save Mine.cubrik: " + std::make_error_code(std::errc::is_a_directory).message());
    EXPECT_FALSE(fs::exists(home.levels() / ".Mine.cubrik.saving"));
}

// A level file that is a link to a file elsewhere is saved there: the link stays, and the
// file it links to takes the text (it used to be replaced by a plain file, the linked one
// keeping its old text). Its permissions are kept.
TEST_F(LevelsFolderTest, WriteSavesThroughALinkAndKeepsPermissions) {
    const fs::path elsewhere = home.documents() / "elsewhere";
    fs::create_directories(elsewhere);
    {
        std::ofstream(elsewhere / "Real.cubrik") << "old";
    }
    fs::permissions(elsewhere / "Real.cubrik", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(home.levels());
    // The level is a link to a file outside the folder, readable and writable by its owner only.
    fs::create_symlink(elsewhere / "Real.cubrik", home.levels() / "Mine.cubrik");

    ASSERT_TRUE(levels.write("Mine.cubrik", "new").ok());
    EXPECT_TRUE(fs::is_symlink(home.levels() / "Mine.cubrik"));
    EXPECT_EQ(contentOf(elsewhere / "Real.cubrik"), "new");
    // Masking with perms::all compares just the permission bits, showing the write kept the
    // target's owner-only mode.
    EXPECT_EQ(fs::status(elsewhere / "Real.cubrik").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(elsewhere / ".Real.cubrik.saving"));
    EXPECT_EQ(*levels.read("Mine.cubrik"), "new");

    // A plain file keeps its permissions too.
    home.put("Plain.cubrik", "old");
    fs::permissions(home.levels() / "Plain.cubrik", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(levels.write("Plain.cubrik", "new").ok());
    EXPECT_EQ(fs::status(home.levels() / "Plain.cubrik").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(LevelsFolderTest, AFolderInTheTemporarysWayIsNamed) {
    home.put("Mine.cubrik", "old");
    // A folder at the temporary's name is left in place with its contents, and the level keeps its
    // old text.
    fs::create_directories(home.levels() / ".Mine.cubrik.saving" / "inside");
    const Status s = levels.write("Mine.cubrik", "new");
    EXPECT_EQ(s.message(), "Couldn't save Mine.cubrik: a folder called .Mine.cubrik.saving is in "
                           "the way; move it or delete it");
    EXPECT_EQ(contentOf(home.levels() / "Mine.cubrik"), "old");
    EXPECT_TRUE(fs::exists(home.levels() / ".Mine.cubrik.saving" / "inside"));
}

TEST_F(LevelsFolderTest, WriteMakesAFolderRemovedMeanwhile) {
    ASSERT_TRUE(levels.write("Mine.cubrik", "one").ok());
    // Removing the documents folder between writes shows that write makes the folder again rather
    // than relying on an earlier command.
    fs::remove_all(home.documents());
    ASSERT_TRUE(levels.write("Mine.cubrik", "two").ok());
    EXPECT_EQ(contentOf(home.levels() / "Mine.cubrik"), "two");
}

TEST_F(LevelsFolderTest, FreeNameCountsUpPastTakenNames) {
    home.put("Mine.cubrik", "");
    home.put("Mine 2.cubrik", "");
    fs::create_directories(home.levels() / "Mine 3.cubrik");                               // a folder
    fs::create_symlink(home.levels() / "nowhere", home.levels() / "Mine 4.cubrik");         // a dangling link
    home.put("Untitled.cubrik", "");
    struct Case { QString name; QString want; };
    // Mine and Mine 2 to Mine 4 are all taken, by files, a folder and a dangling link, so counting
    // starts at 2 after the bare name and reaches Mine 5. The other names are cleaned first, and
    // Con and lpt1 count up because the bare name would be a device name.
    const Case cases[] = {
        {"Mine", "Mine 5.cubrik"},
        {"mine", "mine.cubrik"},  // letter case tells names apart here
        {"  ..a/b  ", "a b.cubrik"},
        {"", "Untitled 2.cubrik"},
        {"...", "Untitled 2.cubrik"},
        {"a\tb", "a b.cubrik"},
        {QString(55, u'a') + "     " + QString(10, u'b'), QString(55, u'a') + ".cubrik"},
        {"Hall..", "Hall.cubrik"},
        {"a...b.", "a.b.cubrik"},
        {"Con", "Con 2.cubrik"},  // "Con.cubrik" names a device on Windows
        {"lpt1", "lpt1 2.cubrik"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const auto name = levels.freeName(c.name);
        ASSERT_TRUE(name.ok()) << name.message();
        EXPECT_EQ(*name, c.want);
    }
}

TEST_F(LevelsFolderTest, RenameMovesTheFile) {
    home.put("Mine.cubrik", "mine");
    ASSERT_TRUE(levels.rename("Mine.cubrik", "Hall.cubrik").ok());
    EXPECT_FALSE(fs::exists(home.levels() / "Mine.cubrik"));
    EXPECT_EQ(contentOf(home.levels() / "Hall.cubrik"), "mine");
    // Another letter case of the same name.
    ASSERT_TRUE(levels.rename("Hall.cubrik", "HALL.cubrik").ok());
    EXPECT_EQ(contentOf(home.levels() / "HALL.cubrik"), "mine");
    // Renaming a level to its own name also succeeds and keeps the text.
    ASSERT_TRUE(levels.rename("HALL.cubrik", "HALL.cubrik").ok());
    EXPECT_EQ(contentOf(home.levels() / "HALL.cubrik"), "mine");
}

TEST_F(LevelsFolderTest, RenameNeverReplacesAnotherLevel) {
    home.put("Mine.cubrik", "mine");
    home.put("Other.cubrik", "other");
    home.put("MINE.cubrik", "another level, here where letter case tells names apart");
    // A rename onto any existing level, including one differing only in letter case, is refused
    // with a message naming the target, and both files keep their text.
    EXPECT_EQ(levels.rename("Mine.cubrik", "Other.cubrik").message(), "There's already a level called Other.cubrik.");
    EXPECT_EQ(levels.rename("Mine.cubrik", "MINE.cubrik").message(), "There's already a level called MINE.cubrik.");
    EXPECT_EQ(contentOf(home.levels() / "Mine.cubrik"), "mine");
    EXPECT_EQ(contentOf(home.levels() / "Other.cubrik"), "other");
    // A missing source fails with the system's message for a missing file.
    EXPECT_EQ(levels.rename("Gone.cubrik", "New.cubrik").message(),
              "Couldn't rename Gone.cubrik: " + std::make_error_code(std::errc::no_such_file_or_directory).message());
}

TEST_F(LevelsFolderTest, DuplicateCopiesToAFreeCopyName) {
    home.put("Mine.cubrik", "mine");
    home.put("LEVEL.CUBRIK", "level");
    EXPECT_EQ(*levels.duplicate("Mine.cubrik"), "Mine copy.cubrik");
    // A second duplicate finds "Mine copy" taken and counts up to 2; an upper-case extension is
    // written as .cubrik in the copy's name.
    EXPECT_EQ(*levels.duplicate("Mine.cubrik"), "Mine copy 2.cubrik");
    EXPECT_EQ(*levels.duplicate("LEVEL.CUBRIK"), "LEVEL copy.cubrik");
    EXPECT_EQ(contentOf(home.levels() / "Mine copy 2.cubrik"), "mine");
    EXPECT_EQ(contentOf(home.levels() / "LEVEL copy.cubrik"), "level");

    const auto before = snapshot(home.levels());
    // A failed copy leaves the folder exactly as before.
    EXPECT_EQ(levels.duplicate("Gone.cubrik").message(),
              "Couldn't copy Gone.cubrik: " + std::make_error_code(std::errc::no_such_file_or_directory).message());
    EXPECT_EQ(snapshot(home.levels()), before);
}

// A level file that links elsewhere is never copied into the folder: its target could be any
// file the user can read. A link to another level in the folder copies as that level does.
TEST_F(LevelsFolderTest, DuplicateRefusesALinkToAFileOutsideTheFolder) {
    const fs::path elsewhere = home.home() / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "passwd") << "root:x:0:0";
    home.put("Real.cubrik", "real");
    fs::create_symlink(elsewhere / "passwd", home.levels() / "Passwd.cubrik");
    // The relative link winds through the folder's own name before climbing out of it, so the
    // check must follow where the link leads, not just its text.
    fs::create_symlink("../Cubrik/../Cubrik/../../elsewhere/passwd", home.levels() / "Winding.cubrik");
    fs::create_symlink(home.levels(), elsewhere / "loop");
    // Round.cubrik leaves the folder by its path but comes back through the loop link, so its real
    // target is Real.cubrik in the folder, and it copies.
    fs::create_symlink(elsewhere / "loop" / "Real.cubrik", home.levels() / "Round.cubrik");
    fs::create_symlink("Real.cubrik", home.levels() / "Near.cubrik");

    const auto before = snapshot(home.levels());
    for (const char* file : {"Passwd.cubrik", "Winding.cubrik"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(levels.duplicate(file).message(),
                  std::string("Couldn't copy ") + file + ": it is a link to a file outside the levels folder");
    }
    EXPECT_EQ(snapshot(home.levels()), before);

    EXPECT_EQ(*levels.duplicate("Near.cubrik"), "Near copy.cubrik");
    EXPECT_EQ(*levels.duplicate("Round.cubrik"), "Round copy.cubrik");
    EXPECT_EQ(contentOf(home.levels() / "Near copy.cubrik"), "real");
    // The copy is a plain file holding the linked level's text, not another link.
    EXPECT_FALSE(fs::is_symlink(home.levels() / "Near copy.cubrik"));
}

}  // namespace
}  // namespace cubrik::host::levels
