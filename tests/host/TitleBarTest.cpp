/*
 * Checks TitleBar against FakeWindow, a HostWindow that only counts the calls made to it: the
 * three buttons, the maximize button's label following the window's resizes, the subscription
 * ending with the bar, the three-pixel threshold before a press becomes a window drag, double
 * clicks, and the title mirrored from the top-level widget.
 */
#include "cubrik/app/window/TitleBar.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTest>

using namespace cubrik;

namespace {

// The window as the title bar sees it: counts the calls.
class FakeWindow : public HostWindow {
public:
    // One counter for each call the bar can make on the window.
    int minimized = 0, toggled = 0, closed = 0, drags = 0;
    bool maximized = false;
    // Holds the one listener the bar subscribes; the returned Unsubscribe clears it, which lets a
    // test see whether the bar let go.
    std::function<void()> resizedListener;

    void showMain() override {}
    void minimize() override { ++minimized; }
    void toggleMaximize() override { ++toggled; }
    void close() override { ++closed; }
    bool isMaximized() const override { return maximized; }
    Unsubscribe onResized(std::function<void()> listener) override {
        resizedListener = std::move(listener);
        // The Unsubscribe captures this, so it must be called while the FakeWindow still exists.
        return [this] { resizedListener = nullptr; };
    }
    void drag() override { ++drags; }
    Unsubscribe beforeClose(BeforeCloseAction) override { return [] {}; }
    void setTitle(const std::string&) override {}
};

// Sends a mouse event at a point in the widget's coordinates: moves carry no button of their own,
// presses and releases the left one, and `held` gives the buttons down during the event.
void send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons held) {
    Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

}  // namespace

class TitleBarTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void buttonsWorkTheWindow() {
        FakeWindow window;
        TitleBar bar(window);
        bar.resize(800, TitleBar::HEIGHT);
        QTest::mouseClick(bar.minimizeButton(), Qt::LeftButton);
        QTest::mouseClick(bar.maximizeButton(), Qt::LeftButton);
        QTest::mouseClick(bar.closeButton(), Qt::LeftButton);
        QCOMPARE(window.minimized, 1);
        QCOMPARE(window.toggled, 1);
        QCOMPARE(window.closed, 1);
        QCOMPARE(window.drags, 0);
    }

    void maximizeReadsRestoreWhileMaximized() {
        FakeWindow window;
        TitleBar bar(window);
        QCOMPARE(bar.maximizeButton()->accessibleName(), QString("Maximize"));
        window.maximized = true;
        // Calling the listener by hand plays the part of the window having been resized.
        window.resizedListener();
        QCOMPARE(bar.maximizeButton()->accessibleName(), QString("Restore"));
        QCOMPARE(bar.maximizeButton()->toolTip(), QString("Restore"));
    }

    void stopsListeningWhenGone() {
        FakeWindow window;
        { TitleBar bar(window); }
        // The bar's destructor must have called the Unsubscribe it got.
        QVERIFY(!window.resizedListener);
    }

    void aPressMovesTheWindowOnceItHasMovedThreePixels() {
        struct Case {
            const char* name;
            QPoint move;
            int drags;
        };
        // Distance counts as across plus up or down: (2, 1) adds up to 3 and starts the drag,
        // while (1, -1) adds up to only 2.
        const Case cases[] = {
            {"2 across", {2, 0}, 0},
            {"1 across, 1 up", {1, -1}, 0},
            {"2 across, 1 down", {2, 1}, 1},
            {"3 up", {0, -3}, 1},
        };
        for (const Case& c : cases) {
            FakeWindow window;
            TitleBar bar(window);
            bar.resize(800, TitleBar::HEIGHT);
            const QPoint at(300, 20);
            send(&bar, QEvent::MouseButtonPress, at, Qt::LeftButton);
            send(&bar, QEvent::MouseMove, at + c.move, Qt::LeftButton);
            QVERIFY2(window.drags == c.drags, c.name);
            send(&bar, QEvent::MouseMove, at + c.move + QPoint(40, 0), Qt::LeftButton);
            send(&bar, QEvent::MouseMove, at + c.move + QPoint(80, 0), Qt::LeftButton);
            // Once the drag has been handed to the window, further moves do not call drag again.
            QVERIFY2(window.drags == 1, c.name);  // handed over once, however far it goes
        }
    }

    // The release at 2 pixels ends the press, so the 20-pixel move after it, with no button held,
    // drags nothing.
    void releasingBeforeThreePixelsEndsThePress() {
        FakeWindow window;
        TitleBar bar(window);
        bar.resize(800, TitleBar::HEIGHT);
        send(&bar, QEvent::MouseButtonPress, {300, 20}, Qt::LeftButton);
        send(&bar, QEvent::MouseMove, {302, 20}, Qt::LeftButton);
        send(&bar, QEvent::MouseButtonRelease, {302, 20}, Qt::NoButton);
        send(&bar, QEvent::MouseMove, {320, 20}, Qt::NoButton);
        QCOMPARE(window.drags, 0);
    }

    // A double click toggles maximize and is not taken as the start of a drag.
    void doubleClickMaximizes() {
        FakeWindow window;
        TitleBar bar(window);
        bar.resize(800, TitleBar::HEIGHT);
        QTest::mouseDClick(&bar, Qt::LeftButton, {}, {300, 20});
        QCOMPARE(window.toggled, 1);
        QCOMPARE(window.drags, 0);
    }

    void showsTheWindowsTitle() {
        FakeWindow window;
        QWidget top;
        // Owned by top, which deletes it; the bar shows the title of the widget it sits in and
        // follows its changes.
        auto* bar = new TitleBar(window, &top);
        top.setWindowTitle("Cubrik");
        top.show();
        QCOMPARE(bar->title(), QString("Cubrik"));
        top.setWindowTitle("Mine - Cubrik");
        QCOMPARE(bar->title(), QString("Mine - Cubrik"));
    }
};

QTEST_MAIN(TitleBarTest)
#include "TitleBarTest.moc"
