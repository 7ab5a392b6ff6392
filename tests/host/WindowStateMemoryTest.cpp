/*
 * Checks that MainWindow, through a WindowStateMemory on one window.ini, brings back its geometry
 * and its maximized or full-screen state on the next run, but never its visibility. Each run() is
 * a new window on the same file, and each test closes the first window before making the second;
 * cleanup deletes the file after every test.
 */
#include "cubrik/host/WindowStateMemory.h"

#include "cubrik/host/MainWindow.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace cubrik;

class WindowStateMemoryTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // One run of the program's window, as far as the memory goes.
    std::unique_ptr<MainWindow> run() {
        return std::make_unique<MainWindow>(appConfig().window,
                                            WindowStateMemory(dir_.filePath("window.ini")));
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir_.isValid());
    }
    // Deleting the file makes each test start from a first run.
    void cleanup() { QFile::remove(dir_.filePath("window.ini")); }

    // With no file, the window has the configured 1360 x 860 and is neither maximized nor full
    // screen.
    void firstRunHasTheConfiguredSize() {
        auto w = run();
        QCOMPARE(w->size(), QSize(1360, 860));
        QVERIFY(!(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)));
    }

    void sizeAndPositionComeBackNextRun() {
        {
            auto first = run();
            first->showMain();
            QVERIFY(QTest::qWaitForWindowExposed(first.get()));
            first->setGeometry(120, 90, 1000, 700);
            // The window system may apply the geometry later, hence the retry.
            QTRY_COMPARE(first->geometry(), QRect(120, 90, 1000, 700));
            QVERIFY(first->close());
        }
        auto second = run();
        QVERIFY(!second->isVisible());  // visibility is never remembered
        QCOMPARE(second->geometry(), QRect(120, 90, 1000, 700));
        QVERIFY(second->windowFlags() & Qt::FramelessWindowHint);
        second->showMain();
        QVERIFY(QTest::qWaitForWindowExposed(second.get()));
        QCOMPARE(second->geometry(), QRect(120, 90, 1000, 700));
    }

    void maximizedAndFullScreenComeBack() {
        // The file is only deleted after the whole test, so the full-screen pass starts from what
        // the maximized pass left.
        const Qt::WindowState states[] = {Qt::WindowMaximized, Qt::WindowFullScreen};
        for (Qt::WindowState state : states) {
            {
                auto first = run();
                first->setGeometry(40, 30, 950, 650);
                first->showMain();
                first->setWindowState(state);
                QVERIFY(first->close());
            }
            auto second = run();
            QVERIFY(!second->isVisible());
            QVERIFY(second->windowState() & state);
            // normalGeometry is the rectangle from before the window was maximized or made full
            // screen, so it comes back as well.
            QCOMPARE(second->normalGeometry(), QRect(40, 30, 950, 650));
        }
    }

    void aSmallerRememberedSizeStillKeepsTheSmallest() {
        // A window resized below the smallest size elsewhere comes back at the smallest.
        {
            auto first = run();
            // Only this first window gets the lower minimum; the second has the configured 900 x
            // 600 again and is brought up to it.
            first->setMinimumSize(100, 100);
            first->setGeometry(0, 0, 300, 200);
            first->showMain();
            QVERIFY(first->close());
        }
        auto second = run();
        QCOMPARE(second->size(), QSize(900, 600));
    }
};

QTEST_MAIN(WindowStateMemoryTest)
#include "WindowStateMemoryTest.moc"
