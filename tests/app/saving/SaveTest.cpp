#include "SessionFixture.h"

namespace cubrik::test {
namespace {

class SaveTest : public SessionTest {
protected:
    void SetUp() override {
        host.put("hall 2.cubrik", documentText("Hall"));
        start();
        ASSERT_EQ(session->currentFile(), "hall 2.cubrik");
    }
};

TEST_F(SaveTest, SavesEightHundredMillisecondsAfterTheLastChange) {
    edit();
    clock.advance(500);
    edit();
    clock.advance(799);
    EXPECT_EQ(host.writes, 0);
    clock.advance(1);
    EXPECT_EQ(host.writes, 1);
    EXPECT_EQ(fileDocument("hall 2.cubrik").level->rooms[0]->x, 40);
    EXPECT_EQ(pictures.sizes.back(), (std::pair{480, 300}));
}

TEST_F(SaveTest, WritesNothingWhenNothingChanged) {
    edit();
    edit();
    editor.undo();
    editor.undo();  // back to the state last written
    clock.advance(2000);
    EXPECT_EQ(host.writes, 0);
    session->flush({});
    clock.settle();
    EXPECT_EQ(host.writes, 0);
    // A forced save writes all the same.
    session->save();
    clock.settle();
    EXPECT_EQ(host.writes, 1);
    EXPECT_EQ(message(), "Saved to hall 2.cubrik.");
}

TEST_F(SaveTest, RenamesTheFileOnlyWhenItsNameNoLongerFits) {
    rename("Hall");  // the same name: no step, no rename
    edit();
    clock.advance(1000);
    EXPECT_EQ(host.calls["rename"], 0);
    EXPECT_EQ(session->currentFile(), "hall 2.cubrik");

    rename("Cave");
    clock.advance(1000);
    EXPECT_EQ(host.calls["rename"], 1);
    EXPECT_EQ(session->currentFile(), "Cave.cubrik");
    EXPECT_FALSE(host.files.count("hall 2.cubrik"));
    EXPECT_EQ(fileDocument("Cave.cubrik").level->name, "Cave");
    EXPECT_EQ(settings.get(KEY_LAST_FILE), "Cave.cubrik");
}

TEST_F(SaveTest, AFailedSaveSaysSoAndTriesAgainLater) {
    edit();
    host.behave("write", {0, "Couldn't save hall 2.cubrik: disk full", 1});
    clock.advance(800);
    EXPECT_EQ(message(), "Couldn't save: Couldn't save hall 2.cubrik: disk full");
    EXPECT_TRUE(badMessage());
    // Ctrl S after a failure: "Saved to" shows only for a save that succeeded.
    host.behave("write", {0, "still full", 1});
    session->save();
    clock.settle();
    EXPECT_EQ(message(), "Couldn't save: still full");
    edit();
    clock.advance(800);
    EXPECT_EQ(fileDocument("hall 2.cubrik").level->rooms[0]->x, 40);
}

TEST_F(SaveTest, SavesInOrderOneAtATime) {
    host.behave("write", {300, std::nullopt});
    edit();
    session->flush({});
    edit();
    session->flush({});
    clock.advance(100);
    EXPECT_EQ(host.calls["write"], 1);  // the second waits for the first
    clock.advance(1000);
    EXPECT_EQ(host.calls["write"], 2);
    EXPECT_EQ(fileDocument("hall 2.cubrik").level->rooms[0]->x, 40);
}

TEST_F(SaveTest, NeverOverwritesAFileChangedOutsideTheEditor) {
    host.put("hall 2.cubrik", documentText("Hall", 7));  // another program wrote it
    edit();
    clock.advance(800);
    EXPECT_EQ(fileDocument("hall 2.cubrik").level->rooms.size(), 7u);
    EXPECT_EQ(session->currentFile(), "Hall.cubrik");
    EXPECT_EQ(fileDocument("Hall.cubrik").level->rooms[0]->x, 20);
    EXPECT_EQ(message(), "hall 2.cubrik was changed outside the editor, so the level was saved as Hall.cubrik.");
    // From now on the new file is the level's, and replaced as usual.
    edit();
    clock.advance(800);
    EXPECT_EQ(fileDocument("Hall.cubrik").level->rooms[0]->x, 40);
}

TEST_F(SaveTest, ANewFilesFirstWriteTakesANameNobodyTookMeanwhile) {
    session->newLevel();
    clock.settle();
    int taken = 0;
    host.afterFreeName = [&](const std::string& name) {
        if (taken++ == 0) host.put(name, "another program's file");
    };
    edit();
    clock.advance(800);
    EXPECT_EQ(host.files.at("Untitled.cubrik").text, "another program's file");
    EXPECT_EQ(session->currentFile(), "Untitled 2.cubrik");
    EXPECT_EQ(host.calls["freeName"], 2);
}

TEST_F(SaveTest, APictureThatCantBeDrawnKeepsTheStoredOne) {
    edit();
    clock.advance(800);
    ASSERT_EQ(fileDocument("hall 2.cubrik").preview, "data:image/jpeg;base64,AAAA");
    pictures.next.reset();
    edit();
    clock.advance(800);
    EXPECT_EQ(fileDocument("hall 2.cubrik").preview, "data:image/jpeg;base64,AAAA");
}

TEST_F(SaveTest, GeometryIsLeftOutWhenTheFileWouldBeTooBigToOpen) {
    build.b = editor.present();
    edit();
    build.b = editor.present();
    build.segments = 3;
    build.geometry = [limit = fileLimit] {
        return std::make_shared<const Json>(Json{{"key", std::string(std::size_t(limit), 'g')}});
    };
    session->buildChanged();
    clock.advance(800);
    Document doc = fileDocument("hall 2.cubrik");
    EXPECT_FALSE(doc.geometry);
    EXPECT_EQ(doc.segments, 3);
    EXPECT_FALSE(session->savedMark()->geometry);
}

TEST_F(SaveTest, RefusesToWriteWhatTheReaderCouldntOpen) {
    Json doc = Json::parse(documentText("Hall"));
    doc["snapshots"] = Json::array({Json{{"blob", std::string(std::size_t(fileLimit), 'x')}}});
    host.put("hall 2.cubrik", doc.dump());
    session->open("hall 2.cubrik");
    clock.settle();
    edit();
    clock.advance(800);
    EXPECT_EQ(message(), "Couldn't save: The file would be too big to open again. Delete some snapshots.");
    EXPECT_EQ(host.writes, 0);
}

}  // namespace
}  // namespace cubrik::test
