/*
 * Tests of LevelSession choosing a level at start-up, opening another file, starting a new level,
 * saving as a copy and trashing the level. Each test puts files in the fake host, starts the
 * session, then moves the fake clock with settle or advance so that the host's replies and the
 * delayed saves run. It then checks the editor's level, history and message, the session's current
 * file, the remembered last file and the host's files. Failures are set up with host.behave, which
 * names a host call and the message it fails with.
 */
#include "SessionFixture.h"

namespace cubrik::test {
namespace {

// One start-up case: the files in the host, the remembered last file if any, whether listing the
// folder fails, and the file expected to be open.
struct StartCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // oldest first
    std::optional<std::string> last;
    bool listFails;
    std::string opened;  // "" for a new level
};

TEST_F(SessionTest, StartUpOpensTheLastLevelElseTheFirstReadableElseANewOne) {
    // The cases trace the choice: the remembered A wins over the newer B; with nothing remembered
    // the newest, B, opens; a broken remembered file falls back to A; nothing readable, an empty
    // folder, a failed listing or a document the reader refuses each leave a new level.
    const StartCase cases[] = {
        {"last file", {{"A.cubrik", documentText("A")}, {"B.cubrik", documentText("B")}}, "A.cubrik", false, "A.cubrik"},
        {"newest first", {{"A.cubrik", documentText("A")}, {"B.cubrik", documentText("B")}}, std::nullopt, false, "B.cubrik"},
        {"last is broken", {{"A.cubrik", documentText("A")}, {"B.cubrik", "junk"}}, "B.cubrik", false, "A.cubrik"},
        {"nothing readable", {{"B.cubrik", "junk"}}, std::nullopt, false, ""},
        {"empty folder", {}, std::nullopt, false, ""},
        {"listing fails", {{"A.cubrik", documentText("A")}}, "A.cubrik", true, ""},
        {"opening fails", {{"A.cubrik", "{\"format\": \"cubrik\", \"version\": 9}"}}, std::nullopt, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeClock clock;
        FakeHost host;
        // The host's replies are scheduled on the fake clock, so nothing finishes until the clock
        // settles or advances.
        host.setScheduler([&](int ms, std::function<void()> fire) { clock.after(ms, std::move(fire)); });
        for (const auto& [name, text] : c.files) host.put(name, text);
        // With listing failing, the remembered A is not opened either.
        if (c.listFails) host.behave("list", {0, "no folder"});
        MemorySettings settings;
        if (c.last) settings.set(KEY_LAST_FILE, *c.last);
        FakePictures pictures;
        Editor editor(starterLevel("boot"));
        // The three empty parts take the places World fills with the build source, the geometry
        // check and the view hooks, and no file limit is passed.
        LevelSession session(editor, {host, clock, settings, pictures, {}, {}, {}, randomIds(3), nullptr});
        session.startUp();
        clock.settle();
        EXPECT_TRUE(editor.ready());
        EXPECT_TRUE(editor.takesInput());
        if (c.opened.empty()) {
            EXPECT_FALSE(session.currentFile());
            EXPECT_EQ(editor.present()->name, "Untitled");
            // A new level is named Untitled, has three boxes and leaves no last file remembered.
            EXPECT_EQ(editor.present()->rooms.size(), 3u);
            EXPECT_FALSE(settings.get(KEY_LAST_FILE));
        } else {
            EXPECT_EQ(session.currentFile(), c.opened);
            EXPECT_EQ(settings.get(KEY_LAST_FILE), c.opened);
        }
        // Nothing is written by starting up.
        clock.advance(5000);
        EXPECT_EQ(host.writes, 0);
    }
}

TEST_F(SessionTest, OpeningEmptiesTheHistoryAndTakesTheFilesLevel) {
    // A gets four boxes and the id "aaa", so its level can be told apart from B's.
    host.put("A.cubrik", documentText("A", 4, "aaa"));
    host.put("B.cubrik", documentText("B", 2, "bbb"));
    start();
    // With nothing remembered, B opens because it was put last.
    ASSERT_EQ(session->currentFile(), "B.cubrik");
    edit();
    bool opened = false;
    session->open("A.cubrik", [&](Status s) { opened = s.ok(); });
    EXPECT_FALSE(editor.takesInput());  // no edit slips in while the level switches
    // The editor refuses a commit while the switch is under way.
    EXPECT_FALSE(editor.commit(editor.present()));
    clock.settle();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(editor.takesInput());
    EXPECT_EQ(editor.present()->name, "A");
    EXPECT_EQ(editor.history().pastSize(), 0u);
    // The pending edit of B was saved before A opened.
    EXPECT_EQ(fileDocument("B.cubrik").level->rooms[0]->x, 20);
    // documentText sets segments to the box count, so 4 shows the saved mark now comes from A's
    // file.
    EXPECT_EQ(session->savedMark()->segments, 4);
}

// Joins n copies of text; n of zero or less gives an empty string.
std::string repeated(const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

// Names longer than the editor keeps are cut as the file is read: said once, when it opens,
// and not again as the level is saved and edited.
TEST_F(SessionTest, OpeningSaysOnceThatLongNamesWereCut) {
    struct Case {
        const char* what;
        std::string level, box;
        bool said;
    };
    // The limits are 35 characters for the level and 60 for a box: one more than either is cut and
    // noted, exactly at both is not.
    const Case cases[] = {
        {"level name", std::string(36, 'L'), "r", true},
        {"box name", "Hall", std::string(61, 'b'), true},
        {"both at the limit", std::string(35, 'L'), std::string(60, 'b'), false},
        // Counted in characters, as the document counts: 35 two-byte letters fit.
        {"in characters", repeated("\xC3\xA9", 35), repeated("\xF0\x9F\x98\x80", 60), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own World, so a fresh host and session.
        World w;
        Json doc = Json::parse(documentText("A"));
        doc["level"]["name"] = c.level;
        doc["level"]["rooms"][0]["name"] = c.box;
        w.host.put("A.cubrik", doc.dump());
        w.start();
        ASSERT_EQ(w.session->currentFile(), "A.cubrik");
        const std::string note = "Names in this file were longer than the editor keeps (35 characters for the "
                                 "level, 60 for a box); they are cut to fit.";
        EXPECT_EQ(w.message(), c.said ? note : "");
        w.editor.clearMessage();
        // The edit is saved with the cut names, so reopening finds nothing longer than the limits.
        w.edit();
        w.clock.settle();
        w.session->open("A.cubrik");
        w.clock.settle();
        EXPECT_EQ(w.message(), "");  // the saved file holds the cut names
    }
}

// One failing open: the host call made to fail and its message, or an empty command when the
// file's text is what fails.
struct OpenFailure {
    const char* what;
    std::string command, failure;
    std::string text;  // the file's text when it is read
    std::string message;
};

TEST_F(SessionTest, AFailedOpenStaysOnTheLevelAndSaysWhy) {
    const OpenFailure cases[] = {
        {"pending save fails", "write", "disk full", documentText("A"), "Couldn't save: disk full"},
        {"read fails", "read", "Couldn't read A.cubrik: gone", documentText("A"),
         "Couldn't open A.cubrik: Couldn't read A.cubrik: gone"},
        {"not a document", "", "", "[1, 2]", "Couldn't open A.cubrik: It isn't a .cubrik file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.host.put("B.cubrik", documentText("B"));
        w.host.put("A.cubrik", c.text);
        w.settings.set(KEY_LAST_FILE, "B.cubrik");
        w.start();
        w.edit();
        // The failure is set after start and edit, so only the save or read done by open meets it.
        if (!c.command.empty()) w.host.behave(c.command, {0, c.failure, 1});
        Status result = success();
        w.session->open("A.cubrik", [&](Status s) { result = s; });
        w.clock.settle();
        // A Status converts to false when it failed.
        EXPECT_FALSE(result);
        EXPECT_EQ(w.message(), c.message);
        EXPECT_TRUE(w.badMessage());
        EXPECT_EQ(w.editor.present()->name, "B");
        EXPECT_EQ(w.session->currentFile(), "B.cubrik");
        // The edit of B is still in the history, so a failed open keeps what could be undone.
        EXPECT_EQ(w.editor.history().pastSize(), 1u);
        EXPECT_TRUE(w.editor.takesInput());
    }
}

// A new level is not written until a change or a build with segments; this test checks the build
// path.
TEST_F(SessionTest, NewLevelIsWrittenOnlyOnceChangedOrBuilt) {
    start();
    ASSERT_FALSE(session->currentFile());
    clock.advance(2000);
    EXPECT_EQ(host.writes, 0);
    // A build with no segments, then one marked failed, still writes nothing.
    built(0);  // an empty build: no segments, no geometry
    build.failed = true;
    clock.advance(2000);
    EXPECT_EQ(host.writes, 0);
    // built resets failed, so with 12 segments the write is due 800 ms later: nothing at 799, one
    // write at 800.
    built(12);
    clock.advance(799);
    EXPECT_EQ(host.writes, 0);
    clock.advance(1);
    EXPECT_EQ(host.writes, 1);
    // The file is named after the level, Untitled plus the extension.
    EXPECT_EQ(session->currentFile(), "Untitled.cubrik");
    Document doc = fileDocument("Untitled.cubrik");
    EXPECT_EQ(doc.segments, 12);
    EXPECT_TRUE(doc.geometry);
    EXPECT_EQ(settings.get(KEY_LAST_FILE), "Untitled.cubrik");
}

// The first new level needs B's edit saved first; that write fails, so B stays and the failure is
// shown.
TEST_F(SessionTest, NewLevelAfterAFailedSaveStays) {
    host.put("B.cubrik", documentText("B"));
    start();
    edit();
    host.behave("write", {0, "disk full", 1});
    Status result = success();
    session->newLevel([&](Status s) { result = s; });
    clock.settle();
    EXPECT_FALSE(result);
    EXPECT_EQ(editor.present()->name, "B");
    EXPECT_EQ(message(), "Couldn't save: disk full");

    // The second try saves B, then starts the new level, which is not remembered as the last file.
    session->newLevel([&](Status s) { result = s; });
    clock.settle();
    EXPECT_TRUE(result);
    EXPECT_EQ(editor.present()->name, "Untitled");
    EXPECT_FALSE(settings.get(KEY_LAST_FILE));
    EXPECT_EQ(fileDocument("B.cubrik").level->rooms[0]->x, 20);
}

// The name is trimmed of spaces before the extension is added, B is saved as it was, and the
// rename is a single undo step.
TEST_F(SessionTest, SaveAsWritesACopyAndGoesOnWithIt) {
    host.put("B.cubrik", documentText("B"));
    start();
    edit();
    session->saveAs("  Copy of B  ");
    clock.settle();
    EXPECT_EQ(session->currentFile(), "Copy of B.cubrik");
    EXPECT_EQ(message(), "Saved as Copy of B.cubrik.");
    EXPECT_EQ(editor.present()->name, "Copy of B");
    EXPECT_EQ(fileDocument("B.cubrik").level->name, "B");  // saved as it was, then left
    EXPECT_EQ(fileDocument("B.cubrik").level->rooms[0]->x, 20);
    editor.undo();  // the name was one step
    EXPECT_EQ(editor.present()->name, "B");
}

TEST_F(SessionTest, SaveAsFailingSaysNothingSaved) {
    host.put("B.cubrik", documentText("B"));
    start();
    // Save as creates the new file, so a failing create is reported as a failed save.
    host.behave("create", {0, "disk full"});
    session->saveAs("Other");
    clock.settle();
    EXPECT_EQ(message(), "Couldn't save: disk full");
}

// A failing trash keeps the level and saves its edit; a trash that works removes the file and
// opens a new level.
TEST_F(SessionTest, TrashStartsANewLevelOnlyAfterItSucceeded) {
    host.put("B.cubrik", documentText("Bee"));
    start();
    edit();
    host.behave("trash", {0, "Couldn't move B.cubrik to the trash: no trash here", 1});
    Status result = success();
    session->trashLevel([&](Status s) { result = s; });
    clock.settle();
    EXPECT_FALSE(result);
    EXPECT_EQ(message(), "Couldn't move B.cubrik to the trash: no trash here");
    EXPECT_EQ(editor.present()->name, "Bee");
    ASSERT_TRUE(session->savedMark());
    // The level stays and its edit is saved.
    EXPECT_EQ(fileDocument("B.cubrik").level->rooms[0]->x, 20);

    edit();
    session->trashLevel([&](Status s) { result = s; });
    // The edit before this trash is not written back after the file is gone, even with the clock
    // well past the save delay.
    clock.advance(5000);
    EXPECT_TRUE(result);
    EXPECT_EQ(host.trashed, std::vector<std::string>{"B.cubrik"});
    EXPECT_FALSE(host.files.count("B.cubrik"));  // no save wrote it again
    EXPECT_EQ(message(), "Bee is in the trash.");
    EXPECT_EQ(editor.present()->name, "Untitled");
}

}  // namespace
}  // namespace cubrik::test
