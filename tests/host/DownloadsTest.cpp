#include "cubrik/host/Downloads.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace cubrik {
namespace {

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
    EXPECT_EQ(*second, folder + "/castle (2).rdl");
    EXPECT_EQ(contents(*first), "a");
    EXPECT_EQ(contents(*second), "b");
}

TEST(Downloads, RefusesNamesThatLeaveTheFolder) {
    QTemporaryDir tmp;
    for (const char* base : {"../x", "a/b", "..", ".", "", "a\\b"}) {
        SCOPED_TRACE(base);
        EXPECT_FALSE(writeFreshFile(tmp.path().toStdString(), base, ".zip", {}).ok());
    }
}

}  // namespace
}  // namespace cubrik
