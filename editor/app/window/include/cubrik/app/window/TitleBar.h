#pragma once
// A plain title bar for the frameless window: the title, and Minimize, Maximize (Restore) and
// Close. Pressing on it and moving 3 pixels moves the window; a double click maximizes it.
#include "cubrik/app/Host.h"

#include <QPoint>
#include <QWidget>

class QAbstractButton;
class QHBoxLayout;
class QLabel;

namespace cubrik {

class TitleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int HEIGHT = 48;
    // How far (across plus down, in screen pixels) a press must move before the window moves.
    static constexpr int DRAG_START = 3;

    explicit TitleBar(HostWindow& window, QWidget* parent = nullptr);
    ~TitleBar() override;

    QString title() const;
    // Puts the editor's controls in the bar in place of the plain title: `lead` at the left,
    // `trail` just before the window buttons. The bar owns them.
    void setControls(QWidget* lead, QWidget* trail);
    QAbstractButton* minimizeButton() const { return minimize_; }
    QAbstractButton* maximizeButton() const { return maximize_; }
    QAbstractButton* closeButton() const { return close_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void followMaximized();

    HostWindow& window_;
    Unsubscribe stopListening_;
    QLabel* title_;
    QHBoxLayout* row_;
    QAbstractButton* minimize_;
    QAbstractButton* maximize_;
    QAbstractButton* close_;
    bool following_ = false;  // a press waits to become a move
    QPoint pressedAt_;
};

}  // namespace cubrik
