/*
 * Exercises DesktopLevels, which joins the levels folder commands to two desktop callbacks, one
 * revealing a file and one opening a URL. The fixture records what each callback receives, so the
 * tests can check both the files and the desktop requests. The tests cover one pass through every
 * command, the refusal of names that aren't UTF-8, and that reads and lists running beside writes
 * see only whole files.
 */
#include "cubrik/host/levels/DesktopLevels.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TempHome.h"

namespace cubrik::host::levels {
namespace {

namespace fs = std::filesystem;
using test::contentOf;

class DesktopLevelsTest : public ::testing::Test {
protected:
    test::TempHome home;
    std::vector<QString> revealed;
    std::vector<QUrl> opened;
    // Both callbacks record their argument and report success.
    DesktopLevels levels{home.folder(),
                         {[this](const QString& f) { revealed.push_back(f); return true; },
                          [this](const QUrl& u) { opened.push_back(u); return true; }}};
};

TEST_F(DesktopLevelsTest, CommandsReachTheFolder) {
    const std::string name = "H\xC3\xB6hle.cubrik";
    EXPECT_EQ(*levels.levelsFolder(), home.levels().string());
    EXPECT_EQ(*levels.freeName("H\xC3\xB6hle"), name);
    // The text holds a non-ASCII level name and one room, which the list later reports for both
    // the original and its copy.
    const std::string text = R"({"format":"cubrik","level":{"name":"Gro)" "\xC3\x9F" R"(","rooms":[1]}})";
    ASSERT_TRUE(levels.writeLevel(name, text).ok());
    EXPECT_EQ(*levels.readLevel(name), text);
    EXPECT_EQ(contentOf(home.levels() / name), text);

    // A first copy gets " copy" before the extension, with no number.
    EXPECT_EQ(*levels.duplicateLevel(name), "H\xC3\xB6hle copy.cubrik");
    ASSERT_TRUE(levels.renameLevel("H\xC3\xB6hle copy.cubrik", "Other.cubrik").ok());
    // After the duplicate and the rename, the folder holds the original and Other.cubrik with the
    // same text, so each entry shows the same level name and one room.
    const auto list = levels.listLevels();
    ASSERT_TRUE(list.ok());
    ASSERT_EQ(list->size(), 2u);
    for (const auto& e : *list) {
        EXPECT_EQ(e.name, "Gro\xC3\x9F");
        EXPECT_EQ(e.rooms, 1u);
    }
    ASSERT_TRUE(levels.trashLevel("Other.cubrik").ok());
    EXPECT_FALSE(fs::exists(home.levels() / "Other.cubrik"));

    ASSERT_TRUE(levels.showInFolder(name).ok());
    // With a name, the file is revealed; with no name, the folder itself is opened as a local-file
    // URL, so each callback runs exactly once.
    ASSERT_TRUE(levels.showInFolder(std::nullopt).ok());
    EXPECT_EQ(revealed, std::vector<QString>{QString::fromStdString((home.levels() / name).string())});
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl::fromLocalFile(QString::fromStdString(home.levels().string()))});
}

TEST_F(DesktopLevelsTest, NamesThatArentUtf8AreRefusedInTheirOrder) {
    home.put("Mine.cubrik", "mine");
    const std::string bad = "Mine\xff.cubrik";
    // The bad byte appears replaced in the message, the same way freeName replaces it in the name
    // it returns.
    const std::string message = "\"Mine\xEF\xBF\xBD.cubrik\" isn't a name a level file can have.";
    EXPECT_EQ(levels.readLevel(bad).message(), message);
    EXPECT_EQ(levels.writeLevel(bad, "x").message(), message);
    EXPECT_EQ(levels.renameLevel(bad, "a/b").message(), message);
    EXPECT_EQ(levels.renameLevel("Mine.cubrik", bad).message(), message);
    EXPECT_EQ(levels.duplicateLevel(bad).message(), message);
    EXPECT_EQ(levels.trashLevel(bad).message(), message);
    EXPECT_EQ(levels.showInFolder(bad).message(), message);
    EXPECT_EQ(*levels.freeName("Mine\xff"), "Mine\xEF\xBF\xBD.cubrik");
    // Only Mine.cubrik remains, so no refused command made or changed a file, and neither desktop
    // callback ran.
    EXPECT_EQ(std::distance(fs::directory_iterator(home.levels()), fs::directory_iterator()), 1);
    EXPECT_TRUE(revealed.empty() && opened.empty());
}

// The host runs list, read and write on worker threads at once; a list or a read taken
// during a write sees the old file or the new one, never a part.
TEST_F(DesktopLevelsTest, ListsAndReadsDuringWritesSeeWholeFiles) {
    // Levels the editor opens: the list checks them as opening does.
    std::string big = R"({"format":"cubrik","version":1,"level":{"rooms":[)";
    // About 2000 rooms plus 600,000 bytes of padding make each big write take long enough for
    // reads and lists to overlap it.
    for (int i = 0; i < 2000; ++i)
        big += std::string(i ? "," : "") + R"({"id":"r)" + std::to_string(i) + R"(","name":"","x":0,"y":0,"z":0,"w":20,"h":20,"d":20})";
    big += R"(]},"pad":")" + std::string(600'000, 'x') + R"("})";
    const std::string small = R"({"format":"cubrik","version":1,"level":{"rooms":[]}})";
    ASSERT_TRUE(levels.writeLevel("Mine.cubrik", small).ok());

    std::atomic<bool> writing = true;
    std::atomic<int> bad = 0;
    std::thread writer([&] {
        // Even turns write the big text and odd turns the small one, so the file's size keeps
        // changing under the reader and the lister.
        for (int i = 0; i < 40; ++i)
            if (!levels.writeLevel("Mine.cubrik", i % 2 ? small : big).ok()) ++bad;
        writing = false;
    });
    std::thread reader([&] {
        while (writing) {
            const auto text = levels.readLevel("Mine.cubrik");
            if (!text.ok() || (*text != big && *text != small)) ++bad;
        }
    });
    std::thread lister([&] {
        while (writing) {
            const auto list = levels.listLevels();
            // A listed entry must not be broken, and its size must equal one of the two texts,
            // which a half-written file would not.
            if (!list.ok() || list->size() != 1 || list->front().broken ||
                (list->front().size != big.size() && list->front().size != small.size()))
                ++bad;
        }
    });
    writer.join();
    reader.join();
    lister.join();
    EXPECT_EQ(bad, 0);
}

}  // namespace
}  // namespace cubrik::host::levels
