#pragma once
// An invisible strip along an edge or a corner of a frameless window that resizes it.
#include <QPoint>
#include <QRect>
#include <QWidget>

namespace cubrik {

class ResizeGrip : public QWidget {
    Q_OBJECT
public:
    // Width of the edge strips, and the side of the corner squares.
    static constexpr int EDGE = 5;
    static constexpr int CORNER = 12;

    ResizeGrip(Qt::Edges edges, QWidget& window);

    Qt::Edges edges() const { return edges_; }
    // Where the grip belongs in a window of the given size.
    QRect placeIn(QSize window) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Qt::Edges edges_;
    bool following_ = false;  // resizing by hand, without the window system
    QPoint pointerStart_;
    QRect geometryStart_;
};

// The window's geometry after its `edges` were pulled by `delta`, keeping its smallest size
// and leaving the opposite edges in place.
QRect resized(QRect geometry, Qt::Edges edges, QPoint delta, QSize smallest);

}  // namespace cubrik
