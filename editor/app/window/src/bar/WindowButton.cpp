/*
 * Paints the title bar's window buttons as thin line glyphs centred in a 46 by 48 button, with a
 * filled background while hovered or pressed. The Close button uses the alert colour for that fill
 * and draws its glyph in white. Hover state comes from enter and leave events. Each change of
 * glyph also renames the button, so its tooltip and accessible name follow what it shows.
 */
#include "cubrik/app/window/WindowButton.h"

#include "cubrik/app/window/Look.h"

#include <QPainter>

namespace cubrik {
namespace {

QString nameOf(WindowButton::Glyph glyph) {
    switch (glyph) {
    case WindowButton::Glyph::Minimize: return "Minimize";
    case WindowButton::Glyph::Maximize: return "Maximize";
    case WindowButton::Glyph::Restore: return "Restore";
    case WindowButton::Glyph::Close: return "Close";
    }
    // Reached only for a value outside the enum; it gives an empty name.
    return {};
}

void drawGlyph(QPainter& p, WindowButton::Glyph glyph, QPoint c) {
    // Glyphs span 2*R = 10 pixels around the centre. For a 46 by 48 button, rect().center() is
    // (22, 23), so Maximize draws a 10 by 10 square from (17, 18).
    constexpr int R = 5;  // half the glyph's side
    switch (glyph) {
    case WindowButton::Glyph::Minimize:
        p.drawLine(c.x() - R, c.y(), c.x() + R, c.y());
        break;
    case WindowButton::Glyph::Maximize:
        p.drawRect(c.x() - R, c.y() - R, 2 * R, 2 * R);
        break;
    case WindowButton::Glyph::Restore:
        // Restore draws a front square that is 2 pixels lower and 2 pixels smaller, plus two lines
        // for the top and right edges of a back square that it partly hides.
        p.drawRect(c.x() - R, c.y() - R + 2, 2 * R - 2, 2 * R - 2);
        p.drawLine(c.x() - R + 2, c.y() - R, c.x() + R, c.y() - R);
        p.drawLine(c.x() + R, c.y() - R, c.x() + R, c.y() + R - 2);
        break;
    case WindowButton::Glyph::Close: {
        // A thin diagonal fades when smoothed; a slightly wider pen matches the other glyphs.
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen = p.pen();
        pen.setWidthF(1.4);
        p.setPen(pen);
        // The half-pixel shift puts the antialiased diagonals on pixel centres.
        QPointF m(c.x() + 0.5, c.y() + 0.5);
        p.drawLine(m + QPointF(-R, -R), m + QPointF(R, R));
        p.drawLine(m + QPointF(-R, R), m + QPointF(R, -R));
        break;
    }
    }
}

}  // namespace

WindowButton::WindowButton(Glyph glyph, QWidget* parent) : QAbstractButton(parent) {
    // Without focus, clicking a window button doesn't take the keyboard focus from the widget that
    // had it.
    setFocusPolicy(Qt::NoFocus);
    setGlyph(glyph);
}

void WindowButton::setGlyph(Glyph glyph) {
    glyph_ = glyph;
    setAccessibleName(nameOf(glyph));
    setToolTip(nameOf(glyph));
    update();
}

QSize WindowButton::sizeHint() const { return {46, 48}; }

void WindowButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    bool alert = glyph_ == Glyph::Close;
    if (hovered_ || isDown()) {
        QColor ground = alert ? look::ALERT : palette().color(QPalette::Highlight);
        // Pressing darkens the hover fill to 1/1.2 of its brightness.
        if (isDown()) ground = ground.darker(120);
        p.fillRect(rect(), ground);
    }
    // The glyph is white only on Close while it is lit; otherwise it uses the palette's text
    // colour with a 1-pixel pen.
    p.setPen(QPen(alert && (hovered_ || isDown()) ? QColor(Qt::white)
                                                  : palette().color(QPalette::WindowText), 1));
    drawGlyph(p, glyph_, rect().center());
}

void WindowButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void WindowButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace cubrik
