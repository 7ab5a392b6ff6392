/*
 * Checks BeforeClose, a list of actions that each get a Done callable and must call it when they
 * have finished. run(wait, end) starts every action and calls end once, in a later event-loop
 * turn, when all have finished or when wait ms have passed. runChecked reports with a bool whether
 * every checked action reported success in time. add returns an Unsubscribe that removes its
 * action. hang never finishes and finishAfter finishes after a timer, so the tests can place
 * finishes in time.
 */
#include "cubrik/host/BeforeClose.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>
#include <stdexcept>

using namespace cubrik;

namespace {

// An action that never says it has finished.
void hang(HostWindow::Done) {}

// An action that finishes `ms` from now.
BeforeClose::Action finishAfter(int ms, int* started = nullptr) {
    // The action optionally counts that it was started and then finishes through a single-shot
    // timer, so it only finishes while the event loop runs.
    return [ms, started](HostWindow::Done done) {
        if (started) ++*started;
        QTimer::singleShot(ms, done);
    };
}

}  // namespace

class BeforeCloseTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void checkedActionsTellWhetherTheySucceeded() {
        struct Case {
            const char* what;
            std::function<void(BeforeClose&)> add;
            bool succeeded;
        };
        // With a 100 ms wait, a checked action fails if it reports an error, never reports, or
        // throws. A plain action that never finishes still lets runChecked report true.
        const Case cases[] = {
            {"reported success", [](BeforeClose& b) { b.addChecked([](HostWindow::Report r) { r(success()); }); }, true},
            {"reported failure", [](BeforeClose& b) { b.addChecked([](HostWindow::Report r) { r(Error{"disk full"}); }); }, false},
            {"no report in time", [](BeforeClose& b) { b.addChecked([](HostWindow::Report) {}); }, false},
            {"threw", [](BeforeClose& b) { b.addChecked([](HostWindow::Report) { throw std::runtime_error("x"); }); }, false},
            {"a plain action that hangs", [](BeforeClose& b) { b.add(hang); }, true},
        };
        for (const auto& c : cases) {
            BeforeClose actions;
            c.add(actions);
            std::optional<bool> result;
            actions.runChecked(100, [&](bool ok) { result = ok; });
            // The 2000 ms limit is far above the 100 ms wait, so a result that never arrives fails
            // here instead of hanging the test.
            QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 2000);
            QVERIFY2(*result == c.succeeded, c.what);
        }
    }

    void withoutActionsEndsInTheNextTurn() {
        BeforeClose actions;
        int ended = 0;
        actions.run(10000, [&] { ++ended; });
        // end is never called from inside run, even with no actions; it comes in the next
        // event-loop turn.
        QCOMPARE(ended, 0);  // never from inside run()
        QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 1000);
    }

    void endsWhenEveryActionHasFinished() {
        BeforeClose actions;
        int started = 0;
        actions.add(finishAfter(20, &started));
        actions.add(finishAfter(60, &started));
        actions.add([](HostWindow::Done done) { done(); });  // finished at once
        int ended = 0;
        QElapsedTimer clock;
        clock.start();
        actions.run(10000, [&] { ++ended; });
        // Only the two finishAfter actions count starts, and both are counted right after run
        // returns, so run starts every action before it returns.
        QCOMPARE(started, 2);
        QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 5000);
        // The end cannot come before the slowest action, which finishes after 60 ms.
        QVERIFY(clock.elapsed() >= 60);
        QVERIFY(clock.elapsed() < 5000);
    }

    void aHangingActionIsWaitedForAtMostTheWait() {
        BeforeClose actions;
        actions.add(hang);
        actions.add(finishAfter(10));
        int ended = 0;
        QElapsedTimer clock;
        clock.start();
        actions.run(300, [&] { ++ended; });
        // At 150 ms the hanging action is still being waited for, so end has not been called; it
        // comes only once the 300 ms wait runs out.
        QTest::qWait(150);
        QCOMPARE(ended, 0);
        QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 3000);
        QVERIFY(clock.elapsed() >= 300);
    }

    void doneTwiceCountsOnce() {
        BeforeClose actions;
        // Repeated calls to the same Done count as one finish. Otherwise these three calls could
        // look like every action had finished while hang is still pending.
        actions.add([](HostWindow::Done done) { done(); done(); done(); });
        actions.add(hang);
        int ended = 0;
        actions.run(300, [&] { ++ended; });
        QTest::qWait(100);
        QCOMPARE(ended, 0);  // the hanging action is still waited for
        QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 3000);
    }

    void aThrowingActionCountsAsFinished() {
        BeforeClose actions;
        // An exception from an action counts as that action finishing, so end still comes well
        // before the 10000 ms wait.
        actions.add([](HostWindow::Done) { throw std::runtime_error("save failed"); });
        int ended = 0;
        actions.run(10000, [&] { ++ended; });
        QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 1000);
    }

    void lateFinishesAfterTheWaitEndNothing() {
        BeforeClose actions;
        HostWindow::Done late;
        // The action keeps its Done, so it can be called after the 50 ms wait has already ended
        // the run; that late call must not call end a second time.
        actions.add([&](HostWindow::Done done) { late = done; });
        int ended = 0;
        actions.run(50, [&] { ++ended; });
        QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 2000);
        late();
        QTest::qWait(20);
        QCOMPARE(ended, 1);
    }

    void removedActionsDoNotRun() {
        BeforeClose actions;
        int started = 0;
        Unsubscribe remove = actions.add(finishAfter(0, &started));
        actions.add(finishAfter(0, &started));
        remove();
        // Calling the same Unsubscribe again after the action is gone does nothing.
        remove();  // harmless twice
        QCOMPARE(actions.count(), 1);
        int ended = 0;
        actions.run(1000, [&] { ++ended; });
        // Only the action that was not removed was started.
        QCOMPARE(started, 1);
        QTRY_COMPARE(ended, 1);
    }

    void nothingEndsOnceTheOwnerIsGone() {
        auto actions = std::make_unique<BeforeClose>();
        HostWindow::Done later;
        actions->add([&](HostWindow::Done done) { later = done; });
        int ended = 0;
        actions->run(50, [&] { ++ended; });
        // The BeforeClose is destroyed before its action finishes. Calling that Done afterwards
        // must neither crash nor call end.
        actions.reset();
        later();
        QTest::qWait(100);
        QCOMPARE(ended, 0);
    }
};

QTEST_MAIN(BeforeCloseTest)
#include "BeforeCloseTest.moc"
