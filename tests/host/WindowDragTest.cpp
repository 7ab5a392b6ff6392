/*
 * Checks WindowDrag on a real MainWindow where the window system declines the move, so the window
 * follows the pointer by hand: its position is the start position plus how far the pointer has
 * gone since the drag began. Release ends the following, and pointer moves over other windows are
 * ignored; where the system takes the move itself, the tests are skipped.
 */
#include "cubrik/host/WindowDrag.h"

#include "cubrik/host/MainWindow.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace cubrik;

namespace {

// Unlike the title bar test's helper, this one takes a screen point and maps it into the widget's
// coordinates.
void sendGlobal(QWidget* w, QEvent::Type type, QPoint global, Qt::MouseButtons held) {
    Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, w->mapFromGlobal(global), global, button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

}  // namespace

class WindowDragTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir_.isValid());
    }

    // Without a window manager (as under Xvfb) the system move is declined and the window
    // follows the pointer by hand.
    void windowFollowsThePointerUntilRelease() {
        MainWindow w(appConfig().window, WindowStateMemory(dir_.filePath("window.ini")));
        auto* content = new QWidget;
        w.setContent(content);
        w.setGeometry(50, 40, 1000, 700);
        w.showMain();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The window system may place the window later, hence the retry.
        QTRY_COMPARE(w.pos(), QPoint(50, 40));

        QCursor::setPos(300, 60);
        // Setting the pointer is not immediate either; the drag measures from where it is.
        QTRY_COMPARE(QCursor::pos(), QPoint(300, 60));
        WindowDrag drag(w);
        drag.start();
        if (!drag.following()) QSKIP("The window system took the move itself.");

        sendGlobal(content, QEvent::MouseMove, {330, 100}, Qt::LeftButton);
        // The pointer has gone (30, 40) from (300, 60), so the window goes from (50, 40) to (80,
        // 80).
        QCOMPARE(w.pos(), QPoint(80, 80));
        sendGlobal(content, QEvent::MouseMove, {280, 50}, Qt::LeftButton);
        // This move is (-20, -10) from the start, not from the last move, so the window ends at
        // (30, 30).
        QCOMPARE(w.pos(), QPoint(30, 30));

        sendGlobal(content, QEvent::MouseButtonRelease, {280, 50}, Qt::NoButton);
        // The release ends the following, and later moves leave the window where it is.
        QVERIFY(!drag.following());
        sendGlobal(content, QEvent::MouseMove, {400, 400}, Qt::LeftButton);
        QCOMPARE(w.pos(), QPoint(30, 30));
    }

    void movesOfOtherWindowsAreIgnored() {
        MainWindow w(appConfig().window, WindowStateMemory(dir_.filePath("window.ini")));
        w.setGeometry(50, 40, 1000, 700);
        w.showMain();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget other;
        other.show();
        WindowDrag drag(w);
        drag.start();
        if (!drag.following()) QSKIP("The window system took the move itself.");
        QPoint before = w.pos();
        // A move delivered to the other window must not move the dragged one.
        sendGlobal(&other, QEvent::MouseMove, QCursor::pos() + QPoint(100, 100), Qt::LeftButton);
        QCOMPARE(w.pos(), before);
    }
};

QTEST_MAIN(WindowDragTest)
#include "WindowDragTest.moc"
