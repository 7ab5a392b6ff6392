#include "cubrik/host/BeforeClose.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>

using namespace cubrik;

namespace {

// An action that never says it has finished.
void hang(HostWindow::Done) {}

// An action that finishes `ms` from now.
BeforeClose::Action finishAfter(int ms, int* started = nullptr) {
    return [ms, started](HostWindow::Done done) {
        if (started) ++*started;
        QTimer::singleShot(ms, [done] { done(true); });
    };
}

}  // namespace

class BeforeCloseTest : public QObject {
    Q_OBJECT
    bool lastOk = false;
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void withoutActionsEndsInTheNextTurn() {
        BeforeClose actions;
        int ended = 0;
        actions.run(10000, [&](bool ok) { ++ended; lastOk = ok; });
        QCOMPARE(ended, 0);  // never from inside run()
        QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 1000);
    }

    void endsWhenEveryActionHasFinished() {
        BeforeClose actions;
        int started = 0;
        actions.add(finishAfter(20, &started));
        actions.add(finishAfter(60, &started));
        actions.add([](HostWindow::Done done) { done(true); });  // finished at once
        int ended = 0;
        QElapsedTimer clock;
        clock.start();
        actions.run(10000, [&](bool ok) { ++ended; lastOk = ok; });
        QCOMPARE(started, 2);
        QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 5000);
        QVERIFY(clock.elapsed() >= 60);
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(lastOk);
    }

    void aHangingActionIsWaitedForAtMostTheWait() {
        BeforeClose actions;
        actions.add(hang);
        actions.add(finishAfter(10));
        int ended = 0;
        QElapsedTimer clock;
        clock.start();
        actions.run(300, [&](bool ok) { ++ended; lastOk = ok; });
        QTest::qWait(150);
        QCOMPARE(ended, 0);
        QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 3000);
        QVERIFY(clock.elapsed() >= 300);
        QVERIFY(!lastOk);  // the time ran out
    }

    void aFailedActionEndsTheWaitAsFailed() {
        BeforeClose actions;
        actions.add([](HostWindow::Done done) { done(false); });
        actions.add(finishAfter(10));
        int ended = 0;
        actions.run(10000, [&](bool ok) { ++ended; lastOk = ok; });
        QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 3000);
        QVERIFY(!lastOk);
    }

    void doneTwiceCountsOnce() {
        BeforeClose actions;
        actions.add([](HostWindow::Done done) { done(true); done(true); done(true); });
        actions.add(hang);
        int ended = 0;
        actions.run(300, [&](bool ok) { ++ended; lastOk = ok; });
        QTest::qWait(100);
        QCOMPARE(ended, 0);  // the hanging action is still waited for
        QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 3000);
    }

    void aThrowingActionCountsAsFinished() {
        BeforeClose actions;
        actions.add([](HostWindow::Done) { throw std::runtime_error("save failed"); });
        int ended = 0;
        actions.run(10000, [&](bool ok) { ++ended; lastOk = ok; });
        QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 1000);
    }

    void lateFinishesAfterTheWaitEndNothing() {
        BeforeClose actions;
        HostWindow::Done late;
        actions.add([&](HostWindow::Done done) { late = done; });
        int ended = 0;
        actions.run(50, [&](bool ok) { ++ended; lastOk = ok; });
        QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 2000);
        late(true);
        QTest::qWait(20);
        QCOMPARE(ended, 1);
    }

    void removedActionsDoNotRun() {
        BeforeClose actions;
        int started = 0;
        Unsubscribe remove = actions.add(finishAfter(0, &started));
        actions.add(finishAfter(0, &started));
        remove();
        remove();  // harmless twice
        QCOMPARE(actions.count(), 1);
        int ended = 0;
        actions.run(1000, [&](bool ok) { ++ended; lastOk = ok; });
        QCOMPARE(started, 1);
        QTRY_COMPARE(ended, 1);
    }

    void nothingEndsOnceTheOwnerIsGone() {
        auto actions = std::make_unique<BeforeClose>();
        HostWindow::Done later;
        actions->add([&](HostWindow::Done done) { later = done; });
        int ended = 0;
        actions->run(50, [&](bool ok) { ++ended; lastOk = ok; });
        actions.reset();
        later(true);
        QTest::qWait(100);
        QCOMPARE(ended, 0);
    }
};

QTEST_MAIN(BeforeCloseTest)
#include "BeforeCloseTest.moc"
