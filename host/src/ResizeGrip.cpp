/*
 * Lets an undecorated window be resized from grips on its edges and corners, each a child widget
 * covering one edge or corner at the rectangle placeIn gives for the window's size. A press first
 * asks the platform to run the resize; only when it refuses does the grip follow the pointer,
 * passing the press-time geometry and the pointer's travel to resized.
 */
#include "cubrik/host/ResizeGrip.h"

#include <QMouseEvent>
#include <QWindow>

#include <algorithm>

namespace cubrik {
namespace {

// Both axes set means a corner: top-left and bottom-right share the falling diagonal, the other
// two corners the rising one.
Qt::CursorShape cursorFor(Qt::Edges edges) {
    bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        bool falling = edges == (Qt::TopEdge | Qt::LeftEdge) ||
                       edges == (Qt::BottomEdge | Qt::RightEdge);
        return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

}  // namespace

ResizeGrip::ResizeGrip(Qt::Edges edges, QWidget& window) : QWidget(&window), edges_(edges) {
    setCursor(cursorFor(edges));
    setAttribute(Qt::WA_NoSystemBackground);
}

QRect ResizeGrip::placeIn(QSize window) const {
    int w = window.width(), h = window.height();
    bool left = edges_ & Qt::LeftEdge, right = edges_ & Qt::RightEdge;
    bool top = edges_ & Qt::TopEdge, bottom = edges_ & Qt::BottomEdge;
    bool corner = (left || right) && (top || bottom);
    if (corner) {
        return {left ? 0 : w - CORNER, top ? 0 : h - CORNER, CORNER, CORNER};
    }
    // Side grips stop CORNER short of each end, leaving the ends to the corner grips.
    if (left || right) return {left ? 0 : w - EDGE, CORNER, EDGE, h - 2 * CORNER};
    return {CORNER, top ? 0 : h - EDGE, w - 2 * CORNER, EDGE};
}

void ResizeGrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    QWindow* handle = window()->windowHandle();
    if (handle && handle->startSystemResize(edges_)) return;
    following_ = true;
    pointerStart_ = event->globalPosition().toPoint();
    geometryStart_ = window()->geometry();
}

void ResizeGrip::mouseMoveEvent(QMouseEvent* event) {
    if (!following_) return;
    QPoint delta = event->globalPosition().toPoint() - pointerStart_;
    window()->setGeometry(resized(geometryStart_, edges_, delta, window()->minimumSize()));
}

void ResizeGrip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) following_ = false;
}

QRect resized(QRect g, Qt::Edges edges, QPoint delta, QSize smallest) {
    // Each moved edge is clamped so the size never drops below smallest: a left edge at 100 with
    // right 499, minimum width 300 and delta.x 150 gives min(250, 200) = 200, so the width is 300.
    if (edges & Qt::LeftEdge) g.setLeft(std::min(g.left() + delta.x(), g.right() + 1 - smallest.width()));
    if (edges & Qt::RightEdge) g.setRight(std::max(g.right() + delta.x(), g.left() - 1 + smallest.width()));
    if (edges & Qt::TopEdge) g.setTop(std::min(g.top() + delta.y(), g.bottom() + 1 - smallest.height()));
    if (edges & Qt::BottomEdge) g.setBottom(std::max(g.bottom() + delta.y(), g.top() - 1 + smallest.height()));
    return g;
}

}  // namespace cubrik
