/*
 * Checks that DesktopHost passes its commands to the levels, texture-pack and updates services,
 * and does its window work on a real MainWindow. The fake services record in the shared Calls the
 * thread each call ran on. Asynchronous commands must run on a worker thread and answer on the GUI
 * thread, while immediate ones run on the GUI thread at once. Without services every command fails
 * with a fixed message. The tests also cover answers dropped with their context, install waiting
 * for before-close actions, status events, updater start-up and window members. init and cleanup
 * give each test a fresh window and host.
 */
#include "cubrik/host/DesktopHost.h"

#include "cubrik/host/MainWindow.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

using namespace cubrik;

namespace {

// Records the thread each call runs on.
struct Calls {
    // Guards seen, because the fakes are called from worker threads while the test reads from the
    // GUI thread.
    std::mutex mutex;
    std::vector<std::pair<std::string, QThread*>> seen;
    void note(std::string what) {
        std::lock_guard lock(mutex);
        seen.emplace_back(std::move(what), QThread::currentThread());
    }
};

class FakeLevels : public LevelsService {
public:
    explicit FakeLevels(Calls& calls) : calls_(calls) {}
    Result<std::string> levelsFolder() override { calls_.note("folder"); return std::string("/levels"); }
    Result<std::vector<LevelEntry>> listLevels() override {
        calls_.note("list");
        // The single entry lets the list test check that the first file name comes through.
        return std::vector<LevelEntry>{{"A.cubrik", "A", 5, 10, 2, 7, std::nullopt, false, {}}};
    }
    Result<std::string> readLevel(const std::string& file) override { calls_.note("read"); return "text of " + file; }
    Status writeLevel(const std::string& file, const std::string&) override {
        calls_.note("write");
        // Only Full.cubrik fails, so the write test can check that a service error reaches the
        // answer as its message.
        if (file == "Full.cubrik") return Error{"Couldn't save Full.cubrik: no space"};
        return success();
    }
    Result<std::string> freeName(const std::string& name) override { calls_.note("freeName"); return name + ".cubrik"; }
    Status renameLevel(const std::string&, const std::string& to) override {
        calls_.note("rename");
        // Rename always fails, with a message that names the target file.
        return Error{"There's already a level called " + to + "."};
    }
    Result<std::string> duplicateLevel(const std::string&) override { calls_.note("duplicate"); return std::string("A copy.cubrik"); }
    Status trashLevel(const std::string&) override { calls_.note("trash"); return success(); }
    Status showInFolder(const std::optional<std::string>& file) override {
        calls_.note(file ? "show " + *file : "show folder");
        return success();
    }

private:
    Calls& calls_;
};

class FakeTextures : public TexturePackService {
public:
    explicit FakeTextures(Calls& calls) : calls_(calls) {}
    Result<std::vector<std::uint8_t>> texturePack(int version, const std::string& name) override {
        calls_.note("texturePack " + std::to_string(version) + " " + name);
        return std::vector<std::uint8_t>{1, 2, 3};
    }

private:
    Calls& calls_;
};

class FakeUpdates : public UpdatesService {
public:
    explicit FakeUpdates(Calls& calls) : calls_(calls) {}
    void start() override { calls_.note("start"); }
    // The last field is the checked count, read back as 7 by the immediate-command test.
    UpdateStatus updateStatus() override { return {UpdateState::Current, {}, {}, {}, 7}; }
    UpdateStatus checkUpdates() override {
        calls_.note("check");
        return {UpdateState::Ready, "0.2.0", {}, {}, 8};
    }
    Status installUpdate() override { calls_.note("install"); return Error{"Couldn't install 0.2.0: bad signature"}; }
    void installAtEnd() override { calls_.note("installAtEnd"); }
    Unsubscribe onStatus(std::function<void(const UpdateStatus&)> listener) override {
        listener_ = std::move(listener);
        // The returned Unsubscribe clears the stored listener, so later statuses reach no one.
        return [this] { listener_ = nullptr; };
    }
    // Sets a status the way the update thread does, from a thread of its own.
    void setFromAnotherThread(UpdateStatus status) {
        // The listener runs on a new thread, and join waits for it, so status can be captured by
        // reference.
        std::thread([&] { if (listener_) listener_(status); }).join();
    }

private:
    Calls& calls_;
    std::function<void(const UpdateStatus&)> listener_;
};

// Waits for the answer of an asynchronous member and notes the thread it came on.
template <class T>
struct Awaited {
    std::optional<Result<T>> result;
    QThread* thread = nullptr;
    // The callable captures this, so the Awaited must outlive any answer it may still receive.
    Answer<T> answer() {
        return [this](Result<T> r) { result = std::move(r); thread = QThread::currentThread(); };
    }
    // Processes events for up to 5 s and returns whether an answer arrived in that time.
    bool wait() { return QTest::qWaitFor([this] { return result.has_value(); }, 5000); }
};

}  // namespace

class DesktopHostTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<DesktopHost> host_;
    Calls calls_;

    // Returns the thread of the first call recorded under that name, or nullptr if the fakes never
    // saw such a call.
    QThread* threadOf(const std::string& what) {
        std::lock_guard lock(calls_.mutex);
        for (auto& [name, thread] : calls_.seen)
            if (name == what) return thread;
        return nullptr;
    }

    // Each call makes new fakes that all write to the same calls_, so threadOf sees every service.
    void plugAll() {
        host_->setLevels(std::make_shared<FakeLevels>(calls_));
        host_->setTextures(std::make_shared<FakeTextures>(calls_));
        host_->setUpdates(std::make_shared<FakeUpdates>(calls_));
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir_.isValid());
    }
    void init() {
        // The window keeps its state in a file in the temporary folder, so tests never read or
        // write real window settings.
        window_ = std::make_unique<MainWindow>(appConfig().window, WindowStateMemory(dir_.filePath("w.ini")));
        host_ = std::make_unique<DesktopHost>(*window_, appConfig());
        // Clears the record so each test sees only its own calls.
        calls_.seen.clear();
    }
    void cleanup() {
        // The host was built on *window_, so it is destroyed before the window.
        host_.reset();
        window_.reset();
    }

    void backgroundCommandsRunOnWorkersAndAnswerOnTheGuiThread() {
        plugAll();
        QObject context;
        Awaited<std::vector<LevelEntry>> list;
        Awaited<std::string> read;
        Awaited<Unit> write;
        Awaited<std::vector<std::uint8_t>> pack;
        Awaited<UpdateStatus> check;
        host_->list(&context, list.answer());
        host_->read("A.cubrik", &context, read.answer());
        host_->write("Full.cubrik", "{}", &context, write.answer());
        host_->texturePack(3, "d1", &context, pack.answer());
        host_->updates().check(&context, check.answer());
        // Waits for every answer; each wait is true only if its answer came in time.
        for (bool done : {list.wait(), read.wait(), write.wait(), pack.wait(), check.wait()}) QVERIFY(done);

        for (QThread* t : {list.thread, read.thread, write.thread, pack.thread, check.thread})
            QCOMPARE(t, qApp->thread());
        // Every service call behind an asynchronous command was recorded on a thread that is not
        // the GUI thread.
        for (const char* work : {"list", "read", "write", "texturePack 3 d1", "check"}) {
            QVERIFY2(threadOf(work) != nullptr, work);
            QVERIFY2(threadOf(work) != qApp->thread(), work);
        }
        QCOMPARE(list.result->value().at(0).file, std::string("A.cubrik"));
        QCOMPARE(read.result->value(), std::string("text of A.cubrik"));
        // The write to Full.cubrik fails in the fake, and that error comes back as the answer's
        // message.
        QCOMPARE(write.result->message(), std::string("Couldn't save Full.cubrik: no space"));
        QCOMPARE(pack.result->value(), (std::vector<std::uint8_t>{1, 2, 3}));
        QCOMPARE(check.result->value().version, std::string("0.2.0"));
    }

    void immediateCommandsRunAtOnceOnTheGuiThread() {
        plugAll();
        QCOMPARE(host_->folder().value(), std::string("/levels"));
        QCOMPARE(host_->freeName("Mine").value(), std::string("Mine.cubrik"));
        QCOMPARE(host_->rename("A.cubrik", "B.cubrik").message(), std::string("There's already a level called B.cubrik."));
        QCOMPARE(host_->duplicate("A.cubrik").value(), std::string("A copy.cubrik"));
        QVERIFY(host_->trash("A.cubrik").ok());
        QVERIFY(host_->show("A.cubrik").ok());
        QVERIFY(host_->show().ok());
        // status comes straight from the fake's updateStatus, whose checked count is 7.
        QCOMPARE(host_->updates().status().checked, 7);
        for (const char* work : {"folder", "freeName", "rename", "duplicate", "trash", "show A.cubrik", "show folder"})
            QVERIFY2(threadOf(work) == qApp->thread(), work);
    }

    // No services are plugged in here, so each immediate command fails with the NO_LEVELS message.
    void withoutServicesEveryCommandFailsAndSaysWhy() {
        QCOMPARE(host_->folder().message(), std::string(NO_LEVELS));
        QCOMPARE(host_->freeName("Mine").message(), std::string(NO_LEVELS));
        QCOMPARE(host_->rename("A.cubrik", "B.cubrik").message(), std::string(NO_LEVELS));
        QCOMPARE(host_->duplicate("A.cubrik").message(), std::string(NO_LEVELS));
        QCOMPARE(host_->trash("A.cubrik").message(), std::string(NO_LEVELS));
        QCOMPARE(host_->show().message(), std::string(NO_LEVELS));
        QCOMPARE(host_->updates().status(), UpdateStatus::off());
        // The version still comes from the config, "0.1.0", when there is no updates service.
        QCOMPARE(host_->updates().version(), std::string("0.1.0"));

        QObject context;
        Awaited<std::vector<LevelEntry>> list;
        Awaited<std::string> read;
        Awaited<Unit> write, install;
        Awaited<std::vector<std::uint8_t>> pack;
        Awaited<UpdateStatus> check;
        host_->list(&context, list.answer());
        host_->read("A.cubrik", &context, read.answer());
        host_->write("A.cubrik", "{}", &context, write.answer());
        host_->texturePack(3, "d1", &context, pack.answer());
        host_->updates().check(&context, check.answer());
        host_->updates().install(&context, install.answer());
        // Even failures that are known at once are not answered from inside the call; the answers
        // arrive only through the event loop.
        QVERIFY(!list.result && !read.result && !write.result && !pack.result && !check.result && !install.result);
        for (bool done : {list.wait(), read.wait(), write.wait(), pack.wait(), check.wait(), install.wait()}) QVERIFY(done);
        QCOMPARE(list.result->message(), std::string(NO_LEVELS));
        QCOMPARE(read.result->message(), std::string(NO_LEVELS));
        QCOMPARE(write.result->message(), std::string(NO_LEVELS));
        QCOMPARE(pack.result->message(), std::string(NO_TEXTURES));
        QCOMPARE(check.result->message(), std::string(NO_UPDATES));
        // Install without an updates service says no update is ready, not NO_UPDATES.
        QCOMPARE(install.result->message(), std::string("There's no update ready"));
    }

    void answersToAGoneContextAreDropped() {
        plugAll();
        auto context = std::make_unique<QObject>();
        bool answered = false;
        // Both commands get the same context, which is destroyed before either answer can be
        // delivered.
        host_->read("A.cubrik", context.get(), [&](Result<std::string>) { answered = true; });
        host_->list(context.get(), [&](Result<std::vector<LevelEntry>>) { answered = true; });
        context.reset();
        QTest::qWait(200);
        QVERIFY(!answered);
    }

    void installRunsTheBeforeCloseActionsFirst() {
        plugAll();
        // The long close wait means install cannot go ahead because the wait ran out during this
        // test.
        window_->setCloseWait(5000);
        HostWindow::Done finishSave;
        host_->window().beforeClose([&](HostWindow::Done done) { finishSave = done; });
        QObject context;
        Awaited<Unit> install;
        host_->updates().install(&context, install.answer());
        QTest::qWait(50);
        // While the before-close action has not called Done, the fake's install has not been
        // called.
        QVERIFY(!threadOf("install"));  // still saving
        finishSave();
        QVERIFY(install.wait());
        QCOMPARE(install.result->message(), std::string("Couldn't install 0.2.0: bad signature"));
    }

    void statusEventsArriveOnTheGuiThreadUntilStopped() {
        auto updates = std::make_shared<FakeUpdates>(calls_);
        host_->setUpdates(updates);
        std::vector<UpdateStatus> seen;
        QThread* thread = nullptr;
        Unsubscribe stop = host_->updates().onStatus([&](const UpdateStatus& s) {
            seen.push_back(s);
            thread = QThread::currentThread();
        });
        // The listener is called on the GUI thread even though the status was set from another
        // thread.
        updates->setFromAnotherThread({UpdateState::Checking, {}, {}, {}, 0});
        QTRY_COMPARE(seen.size(), size_t(1));
        QCOMPARE(thread, qApp->thread());
        QCOMPARE(seen[0].state, UpdateState::Checking);

        updates->setFromAnotherThread({UpdateState::Current, {}, {}, {}, 9});
        // Stopping after the event is already on its way still keeps it from reaching the
        // listener.
        stop();  // the event is on its way, but nobody listens any more
        QTest::qWait(50);
        QCOMPARE(seen.size(), size_t(1));
    }

    void setUpStartsUpdatesOnlyWithAnUpdaterSection() {
        plugAll();
        host_->setUp(60000);
        // appConfig has no updater section, so setUp does not call start.
        QVERIFY(!threadOf("start"));  // this build has none

        AppConfig withUpdater = makeConfig("0.1.0", "https://u.example/{{target}}/{{arch}}/{{current_version}}", "a2V5");
        // The second host uses a config with an updater and shares the same window.
        DesktopHost updating(*window_, withUpdater);
        updating.setUpdates(std::make_shared<FakeUpdates>(calls_));
        updating.setUp(60000);
        QCOMPARE(threadOf("start"), qApp->thread());

        updating.programEnded();
        // programEnded calls the service's installAtEnd.
        QVERIFY(threadOf("installAtEnd"));
    }

    void windowMembersReachTheWindow() {
        host_->window().setTitle("Mine - Cubrik");
        QCOMPARE(window_->windowTitle(), QString("Mine - Cubrik"));

        int resized = 0;
        Unsubscribe stop = host_->window().onResized([&] { ++resized; });
        host_->window().showMain();
        // The window must be exposed before resizes and maximizing can be checked.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QVERIFY(!host_->window().isMaximized());
        int before = resized;
        window_->resize(1000, 700);
        // A resize calls the onResized listener at least once.
        QVERIFY(resized > before);
        host_->window().toggleMaximize();
        QVERIFY(host_->window().isMaximized());
        host_->window().toggleMaximize();
        QVERIFY(!host_->window().isMaximized());
        stop();
        before = resized;
        window_->resize(1100, 700);
        // After stop, resizing no longer calls the listener.
        QCOMPARE(resized, before);

        Unsubscribe remove = host_->window().beforeClose([](HostWindow::Done) {});
        // A beforeClose added through the host is held by the window's own BeforeClose, and
        // removing it lowers that count to 0.
        QCOMPARE(window_->beforeClose().count(), 1);
        remove();
        QCOMPARE(window_->beforeClose().count(), 0);
        host_->window().close();
        // close hides the main window.
        QVERIFY(!window_->isVisible());
    }
};

QTEST_MAIN(DesktopHostTest)
#include "DesktopHostTest.moc"
