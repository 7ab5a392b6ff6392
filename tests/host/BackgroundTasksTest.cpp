/*
 * Checks that BackgroundTasks::run<T> runs the work callable on a thread other than the GUI thread
 * and delivers its Result to the answer callable on the GUI thread. It also checks that a returned
 * Error and a thrown exception both reach the answer as a message, that an answer is dropped once
 * its context QObject is destroyed, and that two tasks can run at the same time. Each test makes
 * its own BackgroundTasks and context, and waits by spinning the event loop until answers arrive.
 */
#include "cubrik/host/BackgroundTasks.h"

#include <QSemaphore>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

using namespace cubrik;

class BackgroundTasksTest : public QObject {
    Q_OBJECT
private slots:
    // Test mode points QStandardPaths at test locations, so nothing here touches the user's real
    // folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void workRunsOffTheGuiThreadAndAnswersOnIt() {
        BackgroundTasks tasks;
        QObject context;
        QThread* workThread = nullptr;
        QThread* answerThread = nullptr;
        std::optional<Result<int>> got;
        // The work notes the thread it runs on and the answer notes its own, so the checks below
        // can tell the two threads apart.
        tasks.run<int>([&]() -> Result<int> { workThread = QThread::currentThread(); return 42; },
                       &context, [&](Result<int> r) { answerThread = QThread::currentThread(); got = r; });
        // QTRY_VERIFY keeps processing events until the answer has come back, which is how the
        // queued answer reaches the GUI thread.
        QTRY_VERIFY(got.has_value());
        QVERIFY(workThread != nullptr);
        QVERIFY(workThread != qApp->thread());
        QCOMPARE(answerThread, qApp->thread());
        QVERIFY(got->ok());
        QCOMPARE(got->value(), 42);
    }

    void failuresAndExceptionsBecomeErrors() {
        BackgroundTasks tasks;
        QObject context;
        std::vector<std::string> messages;
        tasks.run<int>([]() -> Result<int> { return Error{"Couldn't read A.cubrik: gone"}; }, &context,
                       [&](Result<int> r) { messages.push_back(r.message()); });
        // A thrown std::runtime_error comes back as an error Result whose message is the
        // exception's text.
        tasks.run<int>([]() -> Result<int> { throw std::runtime_error("disk on fire"); }, &context,
                       [&](Result<int> r) { messages.push_back(r.message()); });
        QTRY_COMPARE(messages.size(), size_t(2));
        // The two tasks may finish in either order, so the messages are sorted before they are
        // compared.
        std::sort(messages.begin(), messages.end());
        QCOMPARE(messages[0], std::string("Couldn't read A.cubrik: gone"));
        QCOMPARE(messages[1], std::string("disk on fire"));
    }

    void answerIsDroppedWhenTheContextIsGone() {
        BackgroundTasks tasks;
        auto context = std::make_unique<QObject>();
        QSemaphore release;
        bool answered = false;
        // The work blocks on the semaphore, so the context is destroyed while the work is still
        // running and before any answer exists.
        tasks.run<int>([&]() -> Result<int> { release.acquire(); return 1; }, context.get(),
                       [&](Result<int>) { answered = true; });
        context.reset();
        release.release();
        // waitForDone lets the work finish, then qWait gives any queued answer 50 ms to be
        // delivered, so a missing answer really means it was dropped.
        QVERIFY(tasks.waitForDone(5000));
        QTest::qWait(50);
        QVERIFY(!answered);
    }

    void severalRunAtOnce() {
        BackgroundTasks tasks;
        QObject context;
        // Each task waits until the other has started too; run one at a time they would stall.
        QSemaphore started;
        int answers = 0;
        for (int i = 0; i < 2; ++i) {
            tasks.run<bool>(
                [&]() -> Result<bool> {
                    started.release();
                    // Each task adds one to the count and then waits up to 5 s for it to reach 2,
                    // which happens only once both have started; the winner puts both back so the
                    // other task also succeeds. If the tasks ran one after another, the first
                    // would time out and answer false.
                    return started.tryAcquire(2, 5000) ? (started.release(2), true) : false;
                },
                &context, [&](Result<bool> r) { answers += r.value() ? 1 : 0; });
        }
        // Both answers must be true, so the sum reaches 2 only when the tasks overlapped.
        QTRY_COMPARE(answers, 2);
    }
};

QTEST_MAIN(BackgroundTasksTest)
#include "BackgroundTasksTest.moc"
