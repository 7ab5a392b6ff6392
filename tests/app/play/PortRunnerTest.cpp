// Running the port, with a fake port, and the Game dialog.
#include "cubrik/app/play/PortRunner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "FakePort.h"
#include "PortOptions.h"
#include "TempFolder.h"
#include "cubrik/game/Mission.h"
#include "cubrik/app/play/GameDialog.h"
#include "cubrik/app/saving/SettingsStore.h"

namespace cubrik {
namespace {

namespace fs = std::filesystem;


// Polls done() and runs Qt's events in 20 ms slices between checks, so the runner's process
// notifications and signals can arrive while the test waits; returns false once more than ms
// milliseconds pass without done() holding.
bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Splits on '\n' with no empty last item for a trailing newline, because the loop stops when at
// reaches the end: "a\nb\n" gives {"a","b"}, "a\nb" also gives {"a","b"} through the npos branch,
// and "" gives an empty vector.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = text.find('\n', at);
        out.push_back(text.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

// Every file under a folder with its contents.
std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    // Keys are paths relative to folder, so two snapshots of the same folder compare equal only if
    // the same files exist with the same contents.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = test::readFile(e.path());
    return files;
}

bool emptyFolder(const fs::path& p) { return fs::is_empty(p); }

class Port : public ::testing::Test {
protected:
    void SetUp() override {
        // Every variable the fixture changes is saved first; TearDown puts each back, or unsets it
        // when the saved value is null, meaning it was not set before.
        for (const char* name : {"TMPDIR", "HOME", "FAKE_PORT_RECORD", "FAKE_PORT_MODE"})
            saved_[name] = qgetenv(name);
        fs::create_directories(tmp);
        // A config that names another mission in the player's home; the first test checks it is
        // never changed.
        t.write("realhome/.d1x-rebirth/descent.cfg", "LastMission=Theirs\n");
        realHomeBefore = filesUnder(t / "realhome");
        qputenv("TMPDIR", QByteArray::fromStdString(tmp.string()));
        qputenv("HOME", QByteArray::fromStdString((t / "realhome").string()));
        qputenv("FAKE_PORT_RECORD", QByteArray::fromStdString(record.string()));
        qputenv("FAKE_PORT_MODE", "run");
        // The third argument makes the file runnable; the plain program in the failure test is
        // written without it.
        settings.program = t.write("bin/port", test::FAKE_PORT, true).string();
        // The comma expression writes both game files and then yields the folder; the first test
        // shows play starts with the upper-case hog name.
        settings.data = (t.write("data/DESCENT.HOG", "h"), t.write("data/descent.pig", "p"), t / "data").string();
        // The pilot lives in the player's home; the runner is expected to pass "-pilot ace" (the
        // name without .plr) and to copy the file into the private home.
        settings.pilot = t.write("realhome/.d1x-rebirth/ace.plr", "pilot bytes").string();
        // Taken after the pilot file is written, so the final comparison covers it too.
        realHomeBefore = filesUnder(t / "realhome");
    }
    void TearDown() override {
        std::ofstream(record / "stop");  // no fake port outlives its test
        for (const auto& [name, value] : saved_) {
            if (value.isNull()) qunsetenv(name.c_str());
            else qputenv(name.c_str(), value);
        }
    }

    test::TempFolder t;
    fs::path tmp = t / "tmp";
    fs::path record = t / "record";
    GameSettings settings;
    std::map<std::string, std::string> realHomeBefore;
    // 1005 bytes of 7; the mission hog the runner writes from it is expected at 1025 bytes, 20
    // more.
    const Bytes level = Bytes(1005, 7);

private:
    // Environment values from before SetUp, by variable name.
    std::map<std::string, QByteArray> saved_;
};

TEST_F(Port, ThePortPlaysOurMissionInAPrivateHomeThatGoesWhenItEnds) {
    PortRunner runner;
    // With 0, the port's end after the stop file is not reported through quitAtOnce, as checked
    // below.
    runner.setQuickExit(0);
    QSignalSpy ended(&runner, &PortRunner::ended);
    QSignalSpy quit(&runner, &PortRunner::quitAtOnce);
    Status started = runner.play(settings, "Castle Rock Caverns", level);
    ASSERT_TRUE(started) << started.message();
    // One private folder per running game, directly under TMPDIR.
    ASSERT_EQ(runner.runningFolders().size(), 1u);
    const fs::path root = runner.runningFolders()[0].toStdString();
    EXPECT_EQ(root.parent_path(), tmp);
    // The fake port creates record/seen once it has run and copied what it found in its home.
    ASSERT_TRUE(waitFor([&] { return fs::exists(record / "seen"); })) << "the fake port never ran";

    const std::vector<std::string> args = lines(test::readFile(record / "args"));
    // The data folder goes to -hogdir, the game runs windowed without titles, and the pilot is
    // named without its extension.
    EXPECT_EQ(args, (std::vector<std::string>{"-hogdir", settings.data, "-window", "-notitles", "-pilot", "ace"}));
    EXPECT_TRUE(test::unknownOptions(args).empty());
    // HOME is the private folder's home and the working folder is the private folder itself; only
    // pwd is recorded with a trailing newline.
    EXPECT_EQ(test::readFile(record / "home"), (root / "home").string());
    EXPECT_EQ(test::readFile(record / "pwd"), root.string() + "\n");
    // The mission file name comes from the title, as here: Castle Rock Caverns becomes castlero.
    EXPECT_EQ(test::readFile(record / "seen" / "missions" / "castlero.msn"),
              missionFile("castlero", "Castle Rock Caverns"));
    EXPECT_EQ(fs::file_size(record / "seen" / "missions" / "castlero.hog"), 1025u);
    // The private config names our pilot and mission instead of the player's LastMission=Theirs.
    EXPECT_EQ(test::readFile(record / "seen" / "descent.cfg"), "LastPlayer=ace\nLastMission=Castle Rock Caverns\n");
    EXPECT_EQ(test::readFile(record / "seen" / "ace.plr"), "pilot bytes");
    // The port writes in its private home.
    EXPECT_TRUE(waitFor([&] { return fs::exists(root / "home" / "gamelog.txt"); }));

    // Creating the stop file ends the fake port; the runner must then emit ended once, remove its
    // folder and leave tmp empty.
    std::ofstream(record / "stop");
    ASSERT_TRUE(waitFor([&] { return ended.count() == 1; }));
    EXPECT_FALSE(fs::exists(root));
    EXPECT_TRUE(emptyFolder(tmp));
    EXPECT_EQ(quit.count(), 0);
    EXPECT_TRUE(runner.runningFolders().empty());
    // The player's own home is as it was.
    EXPECT_EQ(filesUnder(t / "realhome"), realHomeBefore);
}

// In quit mode the fake port exits at once after printing; the message joins its first lines with
// " / ", and ended still fires once.
TEST_F(Port, APortThatQuitsAtOnceIsShownWithItsFirstLines) {
    qputenv("FAKE_PORT_MODE", "quit");
    PortRunner runner;
    QSignalSpy ended(&runner, &PortRunner::ended);
    QSignalSpy quit(&runner, &PortRunner::quitAtOnce);
    ASSERT_TRUE(runner.play(settings, "Level", level));
    ASSERT_TRUE(waitFor([&] { return ended.count() == 1; }));
    ASSERT_EQ(quit.count(), 1);
    EXPECT_EQ(quit.at(0).at(0).toString().toStdString(),
              "The game quit at once: Unhandled argument \"-bogus\" while processing <command line> / second line");
    EXPECT_TRUE(emptyFolder(tmp));
}

// Each bad setting must fail play with a message, start no port and create no folder.
TEST_F(Port, FailuresAreMessagesAndLeaveNothingBehind) {
    const std::string plain = t.write("bin/plain", "not a program").string();
    // A file marked runnable whose contents the system can't start.
    const std::string garbage = t.write("bin/garbage", std::string("\x7f" "ELF not really", 15), true).string();
    const std::string noFiles = (t.write("nodata/readme", ""), t / "nodata").string();
    struct Case {
        const char* what;
        GameSettings s;
        std::string starts;
    } cases[] = {
        {"no program", {settings.program + "-gone", settings.data, ""}, "The game's program isn't there"},
        {"a program without the right to run", {plain, settings.data, ""}, "The game's program can't be run"},
        {"a program the system can't start", {garbage, settings.data, ""}, "Couldn't start the game: "},
        {"a data folder without the game's files", {settings.program, noFiles, ""},
         "The game data folder has no descent.hog or descent.pig"},
    };
    PortRunner runner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Status s = runner.play(c.s, "Level", level);
        ASSERT_FALSE(s);
        // rfind at position 0 is a starts-with test.
        EXPECT_EQ(s.message().rfind(c.starts, 0), 0u) << s.message();
        EXPECT_TRUE(runner.runningFolders().empty());
        EXPECT_TRUE(emptyFolder(tmp));
    }
    // No args file means the fake port never ran for any case.
    EXPECT_FALSE(fs::exists(record / "args"));
}

// Destroying the runner while the game runs must neither stop the game nor remove its folder; the
// folder goes only when the game ends.
TEST_F(Port, ClosingTheEditorFirstLeavesTheGameAndItsFolderUntilItEnds) {
    fs::path root;
    {
        PortRunner runner;
        ASSERT_TRUE(runner.play(settings, "Level", level));
        root = runner.runningFolders().at(0).toStdString();
        ASSERT_TRUE(waitFor([&] { return fs::exists(record / "seen"); }));
    }  // the editor closes
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 600) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The fake port writes stopped when it ends.
    EXPECT_FALSE(fs::exists(record / "stopped")) << "the game was ended with the editor";
    EXPECT_TRUE(fs::exists(root / "home" / "missions" / "level.hog"));
    std::ofstream(record / "stop");
    EXPECT_TRUE(waitFor([&] { return !fs::exists(root); }, 8000));
    EXPECT_TRUE(fs::exists(record / "stopped"));
}

TEST(GameDialog, ShowsWhatIsMissingAndGivesTheSettings) {
    test::TempFolder t;
    const GameSettings good{t.write("port", "#!/bin/sh\n", true).string(),
                            (t.write("data/descent.hog", ""), t.write("data/descent.pig", ""), t / "data").string(), ""};
    // The second argument is shown in the label named gameNote.
    GameDialog dialog(good, "Choose the game's program first.");
    EXPECT_EQ(dialog.checkLabel()->text(), "Ready to play.");
    EXPECT_EQ(dialog.findChild<QLabel*>("gameNote")->text(), "Choose the game's program first.");
    // Each edit of a field rechecks at once; an appended x names a folder that does not exist.
    dialog.dataField()->setText(QString::fromStdString(good.data + "x"));
    EXPECT_EQ(dialog.checkLabel()->text().toStdString(), "The game data folder isn't there: " + good.data + "x.");
    // Surrounding spaces are trimmed by settings(), so the result equals good.
    dialog.dataField()->setText(QString::fromStdString("  " + good.data + " "));
    EXPECT_EQ(dialog.settings(), good);

    // Offered because nothing is set: what is missing is said once, until the fields change it.
    const std::string missing = *missingForPlay({});
    GameDialog empty({}, QString::fromStdString(missing));
    const auto saying = [&empty](const std::string& text) {
        int n = 0;
        for (const QLabel* l : empty.findChildren<QLabel*>())
            if (!l->isHidden() && l->text().toStdString() == text) ++n;
        return n;
    };
    // The note already says it, so among visible labels it appears exactly once, not in the check
    // label as well.
    EXPECT_EQ(saying(missing), 1);
    empty.programField()->setText(QString::fromStdString(good.program));
    // The note keeps saying why the dialog was offered, while the check label now shows what is
    // still missing with a program set.
    EXPECT_EQ(saying(missing), 1);  // the note, why it was offered
    EXPECT_FALSE(empty.checkLabel()->isHidden());
    EXPECT_EQ(saying(*missingForPlay({good.program, "", ""})), 1);

    // Settings round-trip through a store in memory; an empty pilot removes its key instead of
    // storing an empty value, and an empty store gives default settings.
    MemorySettings store;
    storeGameSettings(store, {"/p", "/d", "/x/ace.plr"});
    EXPECT_EQ(storedGameSettings(store), (GameSettings{"/p", "/d", "/x/ace.plr"}));
    storeGameSettings(store, {"/p", "/d", ""});
    EXPECT_FALSE(store.get(KEY_GAME_PILOT));
    EXPECT_EQ(storedGameSettings(MemorySettings{}), GameSettings{});
}

}  // namespace
}  // namespace cubrik

int main(int argc, char** argv) {
    // A QApplication, not only a core one, is needed for the GameDialog widgets, and it exists
    // before any test runs.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
