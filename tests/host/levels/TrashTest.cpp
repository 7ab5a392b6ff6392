// trash_level moves the file into the user's trash, where it can be restored from.
#include <gtest/gtest.h>

#include <QDir>
#include <QUrl>

#include "TempHome.h"
#include "cubrik/host/levels/LevelsFolder.h"

namespace cubrik::host::levels {
namespace {

namespace fs = std::filesystem;
using test::contentOf;

// Runs in a working folder of its own: Qt's fallback without a home trash would fill it.
class Trash : public ::testing::Test {
protected:
    // TempHome points HOME at a temporary folder and unsets XDG_DATA_HOME, so the home trash is
    // looked for under .local/share in that folder.
    test::TempHome home;
    LevelsFolder levels = home.folder();
    QString workingBefore = QDir::currentPath();
    // Made in SetUp and used as the working folder, so any files written to the working folder
    // land where the tests can check it stays empty.
    fs::path working = home.home() / "work";

    void SetUp() override {
        fs::create_directories(working);
        QDir::setCurrent(QString::fromStdString(working.string()));
    }
    // Puts back the working folder that was current before the test.
    void TearDown() override { QDir::setCurrent(workingBefore); }
};

TEST_F(Trash, MovesTheFileIntoTheHomeTrashEvenWhenItsParentIsMissing) {
    home.put("Mine.cubrik", "mine");
    // No .local folder yet, so trash must create the whole Trash tree itself.
    ASSERT_FALSE(fs::exists(home.home() / ".local"));
    const Status s = levels.trash("Mine.cubrik");
    ASSERT_TRUE(s.ok()) << s.message();
    EXPECT_FALSE(fs::exists(home.levels() / "Mine.cubrik"));
    const fs::path trash = home.home() / ".local/share/Trash";
    // The trashed file keeps its name and its text inside Trash/files.
    EXPECT_EQ(contentOf(trash / "files/Mine.cubrik"), "mine");
    // What the file manager needs to put it back.
    const std::string info = contentOf(trash / "info/Mine.cubrik.trashinfo");
    // The .trashinfo file records the original path percent-encoded with its slashes kept, which
    // is how a restore finds where the file came from.
    EXPECT_NE(info.find("Path=" + QUrl::toPercentEncoding(QString::fromStdString((home.levels() / "Mine.cubrik").string()), "/").toStdString()), std::string::npos) << info;
    EXPECT_TRUE(fs::is_empty(working));
}

TEST_F(Trash, ASecondFileOfTheSameNameIsKeptApart) {
    home.put("Mine.cubrik", "first");
    ASSERT_TRUE(levels.trash("Mine.cubrik").ok());
    home.put("Mine.cubrik", "second");
    // The second Mine.cubrik goes to the trash while the first is already there.
    ASSERT_TRUE(levels.trash("Mine.cubrik").ok());
    int inTrash = 0;
    for (const auto& e : fs::directory_iterator(home.home() / ".local/share/Trash/files")) {
        (void)e;
        ++inTrash;
    }
    // Two entries means the second file got a name of its own and didn't overwrite the first.
    EXPECT_EQ(inTrash, 2);
}

TEST_F(Trash, WithoutATrashTheFileStaysInPlace) {
    home.put("Mine.cubrik", "mine");
    // A plain file named .local stops the trash folders from being made, so the trash fails and
    // the level must stay where it is.
    std::ofstream(home.home() / ".local") << "in the way of the trash";
    EXPECT_EQ(levels.trash("Mine.cubrik").message(), "Couldn't move Mine.cubrik to the trash: There's no trash folder");
    EXPECT_EQ(contentOf(home.levels() / "Mine.cubrik"), "mine");
    EXPECT_TRUE(fs::is_empty(working));
}

TEST_F(Trash, AMissingFileFails) {
    // The message joins the file name with the system's text for ENOENT.
    EXPECT_EQ(levels.trash("Gone.cubrik").message(),
              "Couldn't move Gone.cubrik to the trash: " +
                  std::make_error_code(std::errc::no_such_file_or_directory).message());
}

}  // namespace
}  // namespace cubrik::host::levels
