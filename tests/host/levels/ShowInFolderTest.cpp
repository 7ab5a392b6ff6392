/*
 * Tests showInFolder with a FakeManager that records each request instead of starting a file
 * manager. With no file, showInFolder makes the levels folder and opens it. With a file, it asks
 * for that file's absolute path to be revealed and opens the folder if that can't be done. A bad
 * file name gives a message before the manager is asked anything, and a manager that can do
 * neither gives a message too.
 */
#include "cubrik/host/levels/ShowInFolder.h"

#include <gtest/gtest.h>

#include <QDir>

#include "TempHome.h"

namespace cubrik::host::levels {
namespace {

// Records what the file manager was asked.
struct FakeManager {
    // These set what the reveal and open callbacks answer, so a test can make either one fail.
    bool canReveal = true;
    bool canOpen = true;
    std::vector<QString> revealed;
    std::vector<QUrl> opened;

    // The lambdas capture this, so the FakeManager must outlive every call made through the
    // FileManager they build.
    FileManager manager() {
        return {[this](const QString& file) { revealed.push_back(file); return canReveal; },
                [this](const QUrl& folder) { opened.push_back(folder); return canOpen; }};
    }
};

class ShowInFolder : public ::testing::Test {
protected:
    test::TempHome home;
    LevelsFolder levels = home.folder();
    FakeManager fake;
    // The absolute path of the levels folder, which every expected reveal or open is built from.
    QString folder = QString::fromStdString(home.levels().string());
};

TEST_F(ShowInFolder, WithoutAFileOpensTheFolderMadeFirst) {
    ASSERT_TRUE(showInFolder(levels, std::nullopt, fake.manager()).ok());
    EXPECT_TRUE(std::filesystem::is_directory(home.levels()));
    EXPECT_TRUE(fake.revealed.empty());
    EXPECT_EQ(fake.opened, std::vector<QUrl>{QUrl::fromLocalFile(folder)});
}

TEST_F(ShowInFolder, RevealsTheFileByItsAbsolutePathWithoutCheckingItExists) {
    // The LevelsFolder is given a path relative to the working folder, yet the reveal must still
    // name the file by its absolute path; "Not yet.cubrik" is never created.
    const LevelsFolder relative(QDir::current().relativeFilePath(QString::fromStdString(home.documents().string())));
    ASSERT_TRUE(showInFolder(relative, QString("Not yet.cubrik"), fake.manager()).ok());
    EXPECT_EQ(fake.revealed, std::vector<QString>{folder + "/Not yet.cubrik"});
    EXPECT_TRUE(fake.opened.empty());
}

TEST_F(ShowInFolder, OpensTheFolderWhereAFileCantBeSelected) {
    fake.canReveal = false;
    ASSERT_TRUE(showInFolder(levels, QString("Mine.cubrik"), fake.manager()).ok());
    EXPECT_EQ(fake.opened, std::vector<QUrl>{QUrl::fromLocalFile(folder)});
}

TEST_F(ShowInFolder, Failures) {
    EXPECT_EQ(showInFolder(levels, QString("../Mine.cubrik"), fake.manager()).message(),
              "\"../Mine.cubrik\" isn't a name a level file can have.");
    EXPECT_TRUE(fake.revealed.empty() && fake.opened.empty());
    // With both callbacks refusing, the reveal falls back to opening the folder, which fails too,
    // and only then comes the message.
    fake.canReveal = fake.canOpen = false;
    EXPECT_EQ(showInFolder(levels, QString("Mine.cubrik"), fake.manager()).message(),
              "Couldn't open the file manager.");
}

}  // namespace
}  // namespace cubrik::host::levels
