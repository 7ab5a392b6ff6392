/*
 * Tests of a level's snapshots: naming, the limit of 100, going back, renaming and deleting,
 * entries the editor can't show and a file too full to take another. Each test starts with
 * A.cubrik open. take returns the new snapshot's id, or an empty string when taking failed.
 */
#include "cubrik/doc/LevelWriter.h"
#include "SessionFixture.h"

namespace cubrik::test {
namespace {

class SnapshotsTest : public SessionTest {
protected:
    void SetUp() override {
        host.put("A.cubrik", documentText("A"));
        start();
    }
    std::string take(std::optional<std::string> name = std::nullopt) {
        std::string id;
        // The id is read straight after the call, with no clock step, so the tests count on the
        // callback having run by then.
        session->takeSnapshot(std::move(name), [&](Result<std::string> r) { id = r ? *r : ""; });
        return id;
    }
};

TEST_F(SnapshotsTest, NamesAndLimit) {
    take("One");
    // After "Snapshot 7" the next unnamed one is "Snapshot 8", not a count of the list, so the
    // number follows the highest in use.
    take("Snapshot 7");
    take();
    EXPECT_EQ(session->snapshots()->front().name, "Snapshot 8");
    // A name of only spaces counts as no name and takes the next number.
    take("   ");
    EXPECT_EQ(session->snapshots()->front().name, "Snapshot 9");
    take(std::string(70, 'n'));
    EXPECT_EQ(session->snapshots()->front().name.size(), 60u);
    // Snapshot pictures are asked for at 240 by 150.
    EXPECT_EQ(pictures.sizes.back(), (std::pair{240, 150}));
    while (session->snapshots()->size() < 100) take();
    // At 100 snapshots taking fails and says why.
    EXPECT_EQ(take(), "");
    EXPECT_EQ(message(), "A level keeps up to 100 snapshots: delete one to take another.");
    EXPECT_EQ(session->snapshots()->size(), 100u);
    // The list is saved with the level.
    clock.advance(800);
    EXPECT_EQ(fileDocument("A.cubrik").snapshots->size(), 100u);
}

TEST_F(SnapshotsTest, GoingBack) {
    const std::string first = take("First");
    edit();
    // The present level is in no snapshot: one is taken before going back.
    session->goBack(first);
    ASSERT_EQ(session->snapshots()->size(), 2u);
    EXPECT_EQ(session->snapshots()->front().name, "Before going back to First");
    EXPECT_EQ(editor.present()->rooms[0]->x, 0);
    EXPECT_EQ(editor.present()->name, "A");
    EXPECT_EQ(message(), "Back to First. Undo goes back to where you were.");
    EXPECT_EQ(session->currentSnapshot(), first);
    // Now the present level equals a snapshot: no other is taken.
    const std::string before = session->snapshots()->front().id;
    // Going back to that snapshot restores x 20 without taking another; undo then returns to x 0.
    session->goBack(before);
    EXPECT_EQ(session->snapshots()->size(), 2u);
    EXPECT_EQ(editor.present()->rooms[0]->x, 20);
    EXPECT_EQ(session->currentSnapshot(), before);
    editor.undo();
    EXPECT_EQ(editor.present()->rooms[0]->x, 0);
}

// With 100 snapshots the list stays at 100 and going back still works.
TEST_F(SnapshotsTest, GoingBackWithAHundredStillGoesBack) {
    const std::string first = take("First");
    while (session->snapshots()->size() < 100) take();
    edit();
    session->goBack(first);
    EXPECT_EQ(session->snapshots()->size(), 100u);
    EXPECT_EQ(editor.present()->rooms[0]->x, 0);
    EXPECT_EQ(message(), "Back to First. Undo goes back to where you were.");
}

TEST_F(SnapshotsTest, RenameAndDelete) {
    const std::string id = take("Old");
    // Names are trimmed; an empty name is accepted but leaves the old one.
    EXPECT_TRUE(session->renameSnapshot(id, "  New  "));
    EXPECT_EQ(session->snapshots()->front().name, "New");
    EXPECT_TRUE(session->renameSnapshot(id, ""));
    EXPECT_EQ(session->snapshots()->front().name, "New");
    EXPECT_TRUE(session->deleteSnapshot(id));
    EXPECT_TRUE(session->snapshots()->empty());
    // Deleting an id already gone returns false.
    EXPECT_FALSE(session->deleteSnapshot(id));
}

TEST_F(SnapshotsTest, SnapshotsTheEditorCantShowStayInTheFile) {
    Json doc = Json::parse(documentText("K"));
    Json good = {{"id", "good"}, {"name", "Good"}, {"at", 5}, {"level", doc["level"]}};
    Json bad = good;
    bad["id"] = "far-too-long-for-an-id";
    // The list holds one entry with an id too long, then 101 good ones, s0 to s100: 102 in all, 99
    // shown and 3 kept.
    Json list = Json::array({bad});
    for (int i = 0; i < 101; ++i) {
        good["id"] = "s" + std::to_string(i);
        list.push_back(good);
    }
    doc["snapshots"] = list;
    host.put("K.cubrik", doc.dump());
    session->open("K.cubrik");
    clock.settle();
    EXPECT_EQ(session->snapshots()->size(), 99u);
    EXPECT_EQ(session->keptSnapshots(), 3u);
    EXPECT_EQ(message(), "3 snapshots in this file can't be shown; they stay in the file as they are.");
    // After deleting s0 the file holds 98 shown entries at 0 to 97 and the 3 kept ones at 98 to
    // 100, the bad one first and s100 last.
    ASSERT_TRUE(session->deleteSnapshot("s0"));
    clock.advance(800);
    Json saved = Json::parse(host.files.at("K.cubrik").text);
    ASSERT_EQ(saved["snapshots"].size(), 101u);
    EXPECT_EQ(saved["snapshots"][98], bad);  // the kept ones follow, unchanged
    EXPECT_EQ(saved["snapshots"][100]["id"], "s100");
}

TEST_F(SnapshotsTest, RefusedWhenTheFileCouldntHoldIt) {
    Json doc = Json::parse(documentText("Big"));
    // One snapshot fills nine tenths of the file limit, so the file has no room for another.
    Json huge = {{"id", 1}, {"blob", std::string(std::size_t(fileLimit * 9 / 10), 'x')}};
    doc["snapshots"] = Json::array({huge});
    host.put("Big.cubrik", doc.dump());
    session->open("Big.cubrik");
    clock.settle();
    EXPECT_EQ(take(), "");
    EXPECT_EQ(message(), "The level's file can't hold another snapshot: delete one to take another.");
}

}  // namespace
}  // namespace cubrik::test
