// Saving through the real levels folder, in a private home, with Qt's timers and settings.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

#include "../FakeHost.h"
#include "../../host/levels/TempHome.h"
#include "cubrik/host/levels/NewLevelFile.h"
#include "cubrik/app/saving/LevelSession.h"
#include "cubrik/app/QtClock.h"

namespace cubrik {
namespace {

namespace fs = std::filesystem;
using host::levels::LevelsFolder;

// The host's level commands straight on a levels folder; answers come through the event loop.
class FolderHost : public Host {
public:
    // Serves the host's level commands from one levels folder; the asynchronous ones answer
    // through answerLater, so answers arrive on the event loop and not during the call.
    explicit FolderHost(LevelsFolder folder) : folder_(std::move(folder)) {}

    HostWindow& window() override { return window_; }
    HostUpdates& updates() override { return updates_; }
    // The folder's error passes through as is.
    Result<std::string> folder() override {
        auto f = folder_.folder();
        if (!f) return f.error();
        return f->toStdString();
    }
    void list(QObject* context, Answer<std::vector<LevelEntry>> answer) override {
        answerLater(context, std::move(answer), folder_.list());
    }
    void read(const std::string& file, QObject* context, Answer<std::string> answer) override {
        auto text = folder_.read(QString::fromStdString(file));
        answerLater<std::string>(context, std::move(answer),
                                 text ? Result<std::string>(text->toStdString()) : Result<std::string>(text.error()));
    }
    void write(const std::string& file, const std::string& text, QObject* context,
               Answer<Unit> answer) override {
        answerLater(context, std::move(answer), folder_.write(QString::fromStdString(file), text));
    }
    void create(const std::string& file, const std::string& text, QObject* context,
                Answer<bool> answer) override {
        answerLater(context, std::move(answer),
                    host::levels::createLevel(folder_, QString::fromStdString(file), text));
    }
    Result<FileStamp> stamp(const std::string& file) override {
        return host::levels::stampLevel(folder_, QString::fromStdString(file));
    }
    Result<std::string> freeName(const std::string& name) override {
        auto n = folder_.freeName(QString::fromStdString(name));
        if (!n) return n.error();
        return n->toStdString();
    }
    Status rename(const std::string& from, const std::string& to) override {
        return folder_.rename(QString::fromStdString(from), QString::fromStdString(to));
    }
    // Duplicating, showing and texture packs fail with "Not here."
    Result<std::string> duplicate(const std::string&) override { return Error{"Not here."}; }
    Status trash(const std::string& file) override { return folder_.trash(QString::fromStdString(file)); }
    Status show(const std::optional<std::string>&) override { return Error{"Not here."}; }
    void texturePack(int, const std::string&, QObject* context, Answer<std::vector<std::uint8_t>> answer) override {
        answerLater<std::vector<std::uint8_t>>(context, std::move(answer), Error{"Not here."});
    }

private:
    LevelsFolder folder_;
    test::FakeWindow window_;
    test::FakeUpdates updates_;
};

// Always answers at once that there is no picture.
struct NoPictures : PreviewSource {
    void picture(int, int, std::function<void(std::optional<std::string>)> done) override { done(std::nullopt); }
};

// Polls with 5 ms sleeps between rounds of events, so file writes and timers can progress.
bool waitFor(const std::function<bool()>& ready, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!ready()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Commits a copy of the present level with its first room moved 20 along x, which gives the
// session something to save.
void edit(Editor& editor) {
    auto b = std::make_shared<Blockout>(*editor.present());
    Room r = *b->rooms.at(0);
    r.x += 20;
    b->rooms[0] = std::make_shared<const Room>(r);
    ASSERT_TRUE(editor.commit(b));
}

TEST(SavingInTheLevelsFolder, SavesOpensAndNeverOverwritesAnotherProgramsFile) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    // QtClock's timers and the session's answers run on this application's event loop.
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName("CubrikTest");
    QCoreApplication::setApplicationName("Saving");
    host::levels::test::TempHome home;
    fs::create_directories(home.home() / ".local" / "share");  // for the trash
    // Standard paths, and so the settings written here, go to Qt's test locations.
    QStandardPaths::setTestModeEnabled(true);

    FolderHost host(home.folder());
    QObject context;
    QtClock clock;
    QSettingsStore settings;
    NoPictures pictures;
    // The file a new level is first saved as.
    const auto path = home.levels() / "Untitled.cubrik";
    {
        Editor editor(starterLevel("boot"));
        LevelSession session(editor, {host, clock, settings, pictures, {}, {}, {}, randomIds(), &context});
        bool started = false;
        session.startUp([&] { started = true; });
        ASSERT_TRUE(waitFor([&] { return started; }));
        EXPECT_FALSE(fs::exists(path));  // untouched, a new level isn't written

        edit(editor);
        ASSERT_TRUE(waitFor([&] { return fs::exists(path); }));
        // The saved file's name is remembered for the next start.
        EXPECT_EQ(settings.get(KEY_LAST_FILE), "Untitled.cubrik");

        // Another program writes the file: the next save goes to a new one.
        std::ofstream(path, std::ios::binary) << "someone else's";
        // Moved 5 s ahead so the file's stamp surely differs from the one the session recorded,
        // even if both writes fell within one clock tick.
        fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
        edit(editor);
        // The session saves to a free name instead of overwriting.
        ASSERT_TRUE(waitFor([&] { return session.currentFile() == "Untitled 2.cubrik"; }));
        EXPECT_EQ(host::levels::test::contentOf(path), "someone else's");
        ASSERT_TRUE(editor.message());
        EXPECT_EQ(editor.message()->text,
                  "Untitled.cubrik was changed outside the editor, so the level was saved as Untitled 2.cubrik.");
    }
    {
        // The next start opens the level where it was saved.
        Editor editor(starterLevel("boot"));
        LevelSession session(editor, {host, clock, settings, pictures, {}, {}, {}, randomIds(), &context});
        bool started = false;
        session.startUp([&] { started = true; });
        ASSERT_TRUE(waitFor([&] { return started; }));
        EXPECT_EQ(session.currentFile(), "Untitled 2.cubrik");
        // Both edits of +20 were saved, so the reopened level's first room is at 40.
        EXPECT_EQ(editor.present()->rooms[0]->x, 40);

        bool trashed = false;
        session.trashLevel([&](Status s) { trashed = s.ok(); });
        ASSERT_TRUE(waitFor([&] { return trashed; }));
        EXPECT_FALSE(fs::exists(home.levels() / "Untitled 2.cubrik"));
        EXPECT_EQ(editor.message()->text, "Untitled is in the trash.");
        // Trashing the level also clears the remembered file.
        EXPECT_FALSE(settings.get(KEY_LAST_FILE));
    }
}

}  // namespace
}  // namespace cubrik
