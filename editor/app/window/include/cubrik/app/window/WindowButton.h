#pragma once
// One of the title bar's window buttons, drawn as a thin glyph.
#include <QAbstractButton>

namespace cubrik {

class WindowButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Glyph { Minimize, Maximize, Restore, Close };

    WindowButton(Glyph glyph, QWidget* parent = nullptr);

    Glyph glyph() const { return glyph_; }
    // Changes the glyph, and the name and hint with it.
    void setGlyph(Glyph glyph);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Glyph glyph_;
    bool hovered_ = false;
};

}  // namespace cubrik
