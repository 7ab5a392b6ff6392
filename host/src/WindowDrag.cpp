/*
 * Moves an undecorated window by dragging. start hands the move to the platform when it accepts;
 * otherwise it records the pointer and window positions and filters every application event,
 * moving the window by the pointer's travel until stop removes the filter.
 */
#include "cubrik/host/WindowDrag.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace cubrik {

WindowDrag::WindowDrag(QWidget& window) : QObject(&window), window_(&window) {}

void WindowDrag::start() {
    // A start while already following is ignored, which keeps the recorded start positions.
    if (!window_ || following_) return;
    QWindow* handle = window_->windowHandle();
    if (!handle) return;
    if (handle->startSystemMove()) return;
    following_ = true;
    pointerStart_ = QCursor::pos();
    windowStart_ = window_->pos();
    qApp->installEventFilter(this);
}

void WindowDrag::stop() {
    following_ = false;
    qApp->removeEventFilter(this);
}

bool WindowDrag::eventFilter(QObject* watched, QEvent* event) {
    // The application's filter sees each event once for every widget it travels through;
    // only the window's own widgets count.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_) return false;
    if (event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) stop();
    } else if (event->type() == QEvent::MouseMove) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A move without the left button means its release went unseen, so the drag ends here.
        if (!(mouse->buttons() & Qt::LeftButton)) {
            stop();
            return false;
        }
        QPoint delta = mouse->globalPosition().toPoint() - pointerStart_;
        window_->move(windowStart_ + delta);
    }
    return false;
}

}  // namespace cubrik
