#pragma once
// Moves a frameless window with the pointer, as if its system title bar were dragged.
#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

namespace cubrik {

class WindowDrag : public QObject {
    Q_OBJECT
public:
    explicit WindowDrag(QWidget& window);

    // Hands the move to the window system; when it declines (no window manager), the window
    // follows the pointer's movement from here until the left button is released.
    void start();
    // Whether the window is being moved by hand.
    bool following() const { return following_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stop();

    QPointer<QWidget> window_;
    bool following_ = false;
    QPoint pointerStart_;
    QPoint windowStart_;
};

}  // namespace cubrik
