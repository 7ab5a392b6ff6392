/*
 * Draws the frameless window's title bar and turns presses on it into window moves and maximize
 * toggles, with the three buttons minimizing, maximizing or closing through the HostWindow. The
 * maximize button's glyph follows the window's state: it is set again on every resize the host
 * reports and on each show. The title text is copied from the top-level window when the bar is
 * shown, and the window's title signal keeps it in step after that.
 */
#include "cubrik/app/window/TitleBar.h"

#include "cubrik/app/window/Look.h"
#include "cubrik/app/window/WindowButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace cubrik {

TitleBar::TitleBar(HostWindow& window, QWidget* parent)
    : QWidget(parent),
      window_(window),
      title_(new QLabel(this)),
      minimize_(new WindowButton(WindowButton::Glyph::Minimize, this)),
      maximize_(new WindowButton(WindowButton::Glyph::Maximize, this)),
      close_(new WindowButton(WindowButton::Glyph::Close, this)) {
    // The palette carries the Look colours. paintEvent reads Window and Mid from it, and the child
    // WindowButtons inherit it and read Highlight and WindowText.
    setFixedHeight(HEIGHT);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, look::BAR);
    palette.setColor(QPalette::Mid, look::LINE);
    palette.setColor(QPalette::WindowText, look::TEXT);
    palette.setColor(QPalette::Highlight, look::HOVER);
    setPalette(palette);
    QFont font = title_->font();
    font.setPixelSize(13);
    title_->setFont(font);

    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(16, 0, 0, 1);  // the bottom line stays visible
    row_->setSpacing(0);
    row_->addWidget(title_);
    row_->addStretch(1);
    row_->addWidget(minimize_);
    row_->addWidget(maximize_);
    row_->addWidget(close_);

    connect(minimize_, &QAbstractButton::clicked, this, [this] { window_.minimize(); });
    connect(maximize_, &QAbstractButton::clicked, this, [this] { window_.toggleMaximize(); });
    connect(close_, &QAbstractButton::clicked, this, [this] { window_.close(); });
    // The subscription is ended in the destructor, so the host can't call followMaximized on a bar
    // that no longer exists.
    stopListening_ = window_.onResized([this] { followMaximized(); });
    followMaximized();
}

TitleBar::~TitleBar() { stopListening_(); }

QString TitleBar::title() const { return title_->text(); }

void TitleBar::setControls(QWidget* lead, QWidget* trail) {
    title_->hide();
    // With controls in place of the title, the left margin shrinks from 16 to 6. lead goes at
    // index 0, before the stretch. trail goes at the minimize button's index, which puts it after
    // the stretch and just before the window buttons.
    row_->setContentsMargins(6, 0, 0, 1);
    if (lead) row_->insertWidget(0, lead);
    if (trail) row_->insertWidget(row_->indexOf(minimize_), trail);
}

void TitleBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The bar shows whatever title the editor gives the window.
    title_->setText(window()->windowTitle());
    // UniqueConnection keeps a second or later show from connecting the title signal again.
    connect(window(), &QWidget::windowTitleChanged, title_, &QLabel::setText, Qt::UniqueConnection);
    followMaximized();
}

void TitleBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.fillRect(0, height() - 1, width(), 1, palette().color(QPalette::Mid));
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    following_ = true;
    pressedAt_ = event->globalPosition().toPoint();
}

void TitleBar::mouseMoveEvent(QMouseEvent* event) {
    if (!following_) return;
    // Compares the Manhattan distance with DRAG_START. A move of 2 across and 1 down adds up to 3
    // and starts the drag; 1 and 1 adds up to 2 and doesn't. following_ is cleared so that one
    // press starts at most one drag.
    if ((event->globalPosition().toPoint() - pressedAt_).manhattanLength() < DRAG_START) return;
    following_ = false;
    window_.drag();
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) following_ = false;
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Drops any press still waiting to become a move before the window is maximized or restored.
    following_ = false;
    window_.toggleMaximize();
}

void TitleBar::followMaximized() {
    // The cast holds because the constructor creates maximize_ as a WindowButton. isMaximized is
    // read at call time, so this is right after any resize.
    static_cast<WindowButton*>(maximize_)->setGlyph(window_.isMaximized() ? WindowButton::Glyph::Restore
                                                                          : WindowButton::Glyph::Maximize);
}

}  // namespace cubrik
