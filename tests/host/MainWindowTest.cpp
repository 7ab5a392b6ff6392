/*
 * Checks MainWindow through Qt Test: how it is created and shown, how closing waits for its
 * before-close actions, and how it lays out its content. Each test builds a fresh window from the
 * app's window config and a WindowStateMemory on window.ini in a temporary folder, and cleanup
 * deletes that file so no remembered geometry reaches the next test. Plain actions end by calling
 * Done, checked ones report success or an Error, and the close wait bounds how long the window
 * waits for either.
 */
#include "cubrik/host/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace cubrik;

class MainWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Every window made here reads and writes the same window.ini, so within one test a second
    // window would start from the first one's geometry.
    std::unique_ptr<MainWindow> makeWindow() {
        return std::make_unique<MainWindow>(appConfig().window,
                                            WindowStateMemory(dir_.filePath("window.ini")));
    }

private slots:
    void initTestCase() {
        // Test mode points QStandardPaths at test locations, so the tests never touch the user's
        // own settings.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir_.isValid());
    }
    // Runs after every test function, so each one starts as a first run.
    void cleanup() { QFile::remove(dir_.filePath("window.ini")); }

    void isCreatedHiddenAndFrameless() {
        auto w = makeWindow();
        QVERIFY(!w->isVisible());
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w->objectName(), QString("main"));
        QCOMPARE(w->windowTitle(), QString("Cubrik"));
        QCOMPARE(w->size(), QSize(1360, 860));
        QCOMPARE(w->minimumSize(), QSize(900, 600));
        QCOMPARE(w->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        // Pinned here so a change to the configured waits shows up as a failing test.
        QCOMPARE(w->closeWait(), 4000);
        QCOMPARE(SHOW_FALLBACK_MS, 5000);

        w->showMain();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);  // showing keeps it frameless
        // The point (680, 430) is the centre of the 1360 x 860 window; with no content set, the
        // window's own background shows there.
        QCOMPARE(w->grab().toImage().pixelColor(680, 430), QColor(6, 16, 21));
    }

    void showMainRestoresAMinimizedWindowAndFocusesIt() {
        auto w = makeWindow();
        // The window starts minimized, so showMain has to restore it as well as show it.
        w->setWindowState(Qt::WindowMinimized);
        w->showMain();
        QVERIFY(w->isVisible());
        QVERIFY(!(w->windowState() & Qt::WindowMinimized));
        // Activation goes through the window system and comes later, hence the retrying compare.
        QTRY_COMPARE(QApplication::activeWindow(), w.get());
    }

    // After startShowFallback(50) the window shows itself 50 ms later if nothing has shown it by
    // then, and it does so without taking focus.
    void fallbackShowsAWindowNobodyAskedFor() {
        auto w = makeWindow();
        w->startShowFallback(50);
        // At 20 ms the fallback has not fired yet.
        QTest::qWait(20);
        QVERIFY(!w->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(w->isVisible(), 2000);
        // The attribute is cleared again after that show, so a later showMain still activates the
        // window.
        QVERIFY(!w->testAttribute(Qt::WA_ShowWithoutActivating));  // only for that one show
        QTest::qWait(100);
        // The extra 100 ms gives a late activation time to happen, which must not.
        QVERIFY(QApplication::activeWindow() != w.get());
    }

    // The window is shown and closed before the 50 ms are up; 150 ms later the fallback must not
    // have brought it back.
    void fallbackLeavesAClosedWindowClosed() {
        auto w = makeWindow();
        w->startShowFallback(50);
        w->showMain();
        QVERIFY(w->close());
        QTest::qWait(150);
        QVERIFY(!w->isVisible());
    }

    // With no before-close actions, close succeeds at once and emits closed exactly once.
    void closesAtOnceWithoutActions() {
        auto w = makeWindow();
        QSignalSpy closed(w.get(), &MainWindow::closed);
        w->showMain();
        QVERIFY(w->close());
        QVERIFY(!w->isVisible());
        QCOMPARE(closed.count(), 1);
    }

    // The action never calls Done, so only the 300 ms close wait ends the close; halfway through,
    // the window is still open.
    void waitsForAHangingActionAtMostTheCloseWait() {
        auto w = makeWindow();
        w->setCloseWait(300);
        w->beforeClose().add([](HostWindow::Done) {});
        QSignalSpy closed(w.get(), &MainWindow::closed);
        w->showMain();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!w->close());
        QVERIFY(w->closing());
        QTest::qWait(150);
        QVERIFY(w->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), 3000);
        // The clock started before close, so the window cannot have gone before the full wait.
        QVERIFY(clock.elapsed() >= 300);
        QCOMPARE(closed.count(), 1);
    }

    // Done is kept and called later, so the close ends when it is called and not when the wait
    // runs out.
    void closesAsSoonAsTheActionsHaveFinished() {
        auto w = makeWindow();
        HostWindow::Done finish;
        w->beforeClose().add([&](HostWindow::Done done) { finish = done; });
        w->showMain();
        QVERIFY(!w->close());
        QTest::qWait(50);
        QVERIFY(w->isVisible());
        finish();
        QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), 1000);  // long before the 4000 ms
    }

    // A checked action that reports an Error cancels the close: the window stays, closing() is
    // false again, and closed is not emitted.
    void aSaveThatFailedKeepsTheWindowOpenAndTheNextRequestSavesAgain() {
        auto w = makeWindow();
        int runs = 0;
        w->beforeClose().addChecked([&](HostWindow::Report report) {
            // Fails the first time (a full disk), succeeds once there is room.
            if (++runs == 1) report(Error{"disk full"});
            else report(success());
        });
        QSignalSpy closed(w.get(), &MainWindow::closed);
        w->showMain();
        QVERIFY(!w->close());
        QTest::qWait(100);
        QVERIFY(w->isVisible());
        QVERIFY(!w->closing());
        QCOMPARE(closed.count(), 0);
        // Even when the action succeeds at once, close returns false while the actions run, and
        // the window hides afterwards.
        QVERIFY(!w->close());  // never closed without the save, or the editor's question
        QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), 1000);
        QCOMPARE(runs, 2);
        QCOMPARE(closed.count(), 1);
    }

    // A close asked for while the actions run starts nothing new (runs stays 1); once the 300 ms
    // wait is over the unreported action counts as failed, so the next close runs it again.
    void aRequestWhileTheActionsRunIsIgnored() {
        auto w = makeWindow();
        w->setCloseWait(300);
        int runs = 0;
        w->beforeClose().addChecked([&](HostWindow::Report) { ++runs; });  // never reports
        QSignalSpy closed(w.get(), &MainWindow::closed);
        w->showMain();
        QVERIFY(!w->close());
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QTest::qWait(500);  // the wait is over: unreported counts as failed
        QVERIFY(w->isVisible());
        QCOMPARE(runs, 1);
        QVERIFY(!w->close());
        QCOMPARE(runs, 2);
        QCOMPARE(closed.count(), 0);
    }

    // setContent makes the window the content's parent and keeps the content over the whole
    // window, through a resize as well.
    void contentFillsTheWindow() {
        auto w = makeWindow();
        auto* content = new QWidget;
        w->setContent(content);
        QCOMPARE(content->parentWidget(), w.get());
        w->showMain();
        QCOMPARE(content->geometry(), w->rect());
        w->resize(1000, 700);
        QCOMPARE(content->geometry(), QRect(0, 0, 1000, 700));
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
