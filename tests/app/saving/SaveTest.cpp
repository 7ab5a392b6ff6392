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

TEST_F(SaveTest, AFullDiskIsSaidOnceAndTheSaveTriedAgainByItselfUntilItSucceeds) {
    const std::string full = "Couldn't save hall 2.cubrik: The disk is full.";
    edit();
    host.behave("write", {0, full});
    clock.advance(800);
    EXPECT_EQ(message(), full);  // as the host says it, not inside a second "Couldn't save"
    EXPECT_TRUE(badMessage());
    EXPECT_TRUE(session->unsaved());
    EXPECT_EQ(session->saveFailure(), full);
    editor.clearMessage();
    clock.advance(3 * SAVE_RETRY_MS);
    EXPECT_EQ(host.calls["write"], 4);  // tried again every few seconds, without an edit
    EXPECT_EQ(message(), "");           // and without saying it again
    // Room was made: the next try saves the level, and says so.
    host.behave("write", {});
    clock.advance(SAVE_RETRY_MS);
    EXPECT_EQ(fileDocument("hall 2.cubrik").level->rooms[0]->x, 20);
    EXPECT_FALSE(session->unsaved());
    EXPECT_FALSE(session->saveFailure());
    EXPECT_EQ(message(), "Saved to hall 2.cubrik.");
    clock.advance(3 * SAVE_RETRY_MS);
    EXPECT_EQ(host.calls["write"], 5);  // nothing more to try
}

TEST_F(SaveTest, TheUserActingTriesAFailedSaveAtOnce) {
    edit();
    host.behave("write", {0, "Couldn't save hall 2.cubrik: The disk is full."});
    clock.advance(800);
    session->userActed();  // the save has only just failed
    clock.settle();
    EXPECT_EQ(host.calls["write"], 1);
    clock.advance(USER_RETRY_MS);
    host.behave("write", {});
    session->userActed();
    clock.settle();
    EXPECT_EQ(host.calls["write"], 2);
    EXPECT_FALSE(session->unsaved());
    session->userActed();  // nothing waits: nothing is written
    clock.advance(USER_RETRY_MS + SAVE_RETRY_MS);
    EXPECT_EQ(host.calls["write"], 2);
}

TEST_F(SaveTest, AFailureIsSaidOnceInPlainWordsAndAgainWhenAskedFor) {
    const struct {
        const char* host;
        const char* shown;
    } cases[] = {
        {"Couldn't save hall 2.cubrik: The folder is read-only.", "Couldn't save hall 2.cubrik: The folder is read-only."},
        {"There's no levels folder here.", "Couldn't save: There's no levels folder here."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        edit();
        host.behave("write", {0, c.host});
        clock.advance(800);
        EXPECT_EQ(message(), c.shown);
        editor.clearMessage();
        edit();  // the same failure, from the next save: not said again
        clock.advance(800);
        EXPECT_EQ(message(), "");
        // Ctrl S: said again, and "Saved to" only for a save that succeeded.
        session->save();
        clock.settle();
        EXPECT_EQ(message(), c.shown);
        host.behave("write", {});
        clock.advance(SAVE_RETRY_MS);
        EXPECT_EQ(message(), "Saved to hall 2.cubrik.");
    }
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

// The levels folder and cubrik-cli refuse a document over the limit: the geometry goes first,
// then the picture, and a level still too big is not written at all.
TEST_F(SaveTest, NeverWritesADocumentOverTheLimitItsReadersKeepTo) {
    const std::size_t limit = std::size_t(fileLimit);
    const struct {
        const char* what;
        std::size_t geometry, picture, snapshot;  // sizes of what they hold
        bool geometryKept, pictureKept, written;
    } cases[] = {
        {"room for all", 1000, 1000, 0, true, true, true},
        {"geometry goes first", limit / 2, limit / 3, limit / 3, false, true, true},
        {"then the picture", limit / 10, limit * 6 / 10, limit / 2, false, false, true},
        {"too big all the same", 10, 10, limit, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.fileLimit = fileLimit;
        Json doc = Json::parse(documentText("Hall"));
        if (c.snapshot)
            doc["snapshots"] = Json::array({Json{{"blob", std::string(c.snapshot, 's')}}});
        w.host.put("hall.cubrik", doc.dump());
        w.start();
        w.pictures.next = "data:image/jpeg;base64," + std::string(c.picture, 'p');
        w.edit();
        w.build.b = w.editor.present();
        w.build.segments = 3;
        w.build.geometry = [n = c.geometry] {
            return std::make_shared<const Json>(Json{{"key", std::string(n, 'g')}});
        };
        w.session->buildChanged();
        w.clock.advance(800);
        if (!c.written) {
            EXPECT_EQ(w.message(),
                      "Couldn't save: hall.cubrik is too big to be a level. Delete some snapshots to save it.");
            EXPECT_EQ(w.host.writes, 0);
            EXPECT_TRUE(w.session->unsaved());
            w.clock.advance(10 * SAVE_RETRY_MS);  // trying again can't help
            EXPECT_EQ(w.host.calls["write"], 0);
            continue;
        }
        ASSERT_EQ(w.host.writes, 1);
        EXPECT_LE(w.host.files.at("hall.cubrik").text.size(), limit);
        Document saved = w.fileDocument("hall.cubrik");
        EXPECT_EQ(bool(saved.geometry), c.geometryKept);
        EXPECT_EQ(bool(saved.preview), c.pictureKept);
        EXPECT_EQ(saved.segments, 3);
        // What was left out isn't written again at every build.
        w.session->buildChanged();
        w.clock.advance(800);
        EXPECT_EQ(w.host.writes, 1);
    }
}

TEST(ReadOnlyFolder, OpeningSaysOnceThatChangesCantBeSavedAndSaveAsKeepsThemElsewhere) {
    World w;
    w.host.put("hall.cubrik", documentText("Hall"));
    w.host.readOnly = true;
    const std::string readOnly = "Couldn't save hall.cubrik: The folder is read-only.";
    w.host.behave("write", {0, readOnly});
    w.start();
    EXPECT_EQ(w.message(),
              "hall.cubrik is in a read-only folder, so changes to it can't be saved there. Use Save "
              "as… to keep them elsewhere.");
    EXPECT_TRUE(w.session->readOnly());
    // The picture and the segments the editor adds are not a change of the user's: no write,
    // no save error.
    w.built(2);
    w.clock.advance(10 * SAVE_RETRY_MS);
    EXPECT_EQ(w.host.calls["write"], 0);
    EXPECT_FALSE(w.badMessage() && w.message() == readOnly);
    EXPECT_FALSE(w.session->unsaved());
    // A change is saved, fails, and stays unsaved until it is kept elsewhere.
    w.edit();
    w.clock.advance(800);
    EXPECT_EQ(w.message(), readOnly);
    EXPECT_TRUE(w.session->unsaved());
    w.session->saveElsewhere("/home/me/Hall.cubrik");
    w.clock.settle();
    EXPECT_EQ(w.message(), "Saved a copy as /home/me/Hall.cubrik.");
    auto copy = readDocument(w.host.elsewhere.at("/home/me/Hall.cubrik"), randomIds(3));
    ASSERT_TRUE(copy) << copy.message();
    EXPECT_EQ(copy->level->rooms[0]->x, 20);
    EXPECT_FALSE(w.session->unsaved());
    w.edit();  // a later change is unsaved again
    EXPECT_TRUE(w.session->unsaved());
}

TEST(ReadOnlyFolder, SaveAsElsewhereSaysWhyItFailed) {
    World w;
    w.start();
    w.host.behave("writeElsewhere", {0, "Couldn't save Hall.cubrik: The disk is full."});
    Status saved = success();
    w.session->saveElsewhere("/media/stick/Hall.cubrik", [&](Status s) { saved = s; });
    w.clock.settle();
    EXPECT_FALSE(saved);
    EXPECT_EQ(w.message(), "Couldn't save Hall.cubrik: The disk is full.");
}

}  // namespace
}  // namespace cubrik::test
