/*
 * Tests writeFreshFile and writeFileAt against a temporary folder. writeFreshFile creates missing
 * folders and never overwrites: a taken name gets " (2)" before the extension. It also refuses
 * base names that hold separators or are dot names. writeFileAt replaces the chosen file only when
 * its flag is true, and otherwise picks a free name the same way.
 */
#include "cubrik/host/Downloads.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace cubrik {
namespace {

// Reads the whole file; if it can't be opened, readAll gives an empty string.
std::string contents(const std::string& path) {
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
}

TEST(Downloads, NeverReplacesAFileAndMakesTheFolder) {
    QTemporaryDir tmp;
    std::string folder = tmp.filePath("made/Downloads").toStdString();
    Result<std::string> first = writeFreshFile(folder, "castle", ".rdl", {'a'});
    ASSERT_TRUE(first.ok()) << first.message();
    Result<std::string> second = writeFreshFile(folder, "castle", ".rdl", {'b'});
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(*first, folder + "/castle.rdl");
    // The second write with the same base takes "castle (2).rdl", so the first file keeps 'a'.
    EXPECT_EQ(*second, folder + "/castle (2).rdl");
    EXPECT_EQ(contents(*first), "a");
    EXPECT_EQ(contents(*second), "b");
}

TEST(Downloads, RefusesNamesThatLeaveTheFolder) {
    QTemporaryDir tmp;
    for (const char* base : {"../x", "a/b", "..", ".", "", "a\\b"}) {
        // Labels any failure with the base name that caused it.
        SCOPED_TRACE(base);
        EXPECT_FALSE(writeFreshFile(tmp.path().toStdString(), base, ".zip", {}).ok());
    }
}

// "Export to…": the file the user chose, replaced only when the dialog asked about it.
TEST(Downloads, WritesTheChosenFile) {
    QTemporaryDir tmp;
    const std::string folder = tmp.path().toStdString();
    auto written = [](const Result<std::string>& r) { return r ? *r : r.message(); };
    EXPECT_EQ(written(writeFileAt(folder + "/cave.zip", true, {'a'})), folder + "/cave.zip");
    EXPECT_EQ(written(writeFileAt(folder + "/cave.zip", true, {'b'})), folder + "/cave.zip");
    EXPECT_EQ(contents(folder + "/cave.zip"), "b");
    // With the flag false, cave.zip is already taken and keeps 'b', so the write lands in "cave
    // (2).zip".
    EXPECT_EQ(written(writeFileAt(folder + "/cave.zip", false, {'c'})), folder + "/cave (2).zip");
    EXPECT_EQ(contents(folder + "/cave.zip"), "b");
    EXPECT_EQ(contents(folder + "/cave (2).zip"), "c");
    QDir(tmp.path()).mkdir("box.rdl");
    // A folder at the chosen path is refused with a message naming it, not replaced.
    EXPECT_EQ(writeFileAt(folder + "/box.rdl", true, {'d'}).message(), "box.rdl is a folder.");
    EXPECT_FALSE(writeFileAt(folder + "/missing/x.rdl", true, {'d'}).ok());
}

}  // namespace
}  // namespace cubrik
