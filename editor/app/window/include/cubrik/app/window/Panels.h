#pragma once
// The small panels over and under the view: the footer, the status line, the Tools panel and
// the view toolbar. They show what they are given and say what the user pressed.
#include "cubrik/window/StatusLine.h"

#include <QFrame>
#include <QFontMetrics>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QToolButton;

namespace cubrik {

// Left to right: the segment count, the grid step, a hint.
// The key hints are items between these.
inline constexpr const char* HINT_SEPARATOR = " · ";
// As many of the hint's items, from the first, as fit in `width` whole; all of it when it fits.
QString hintThatFits(const QString& hint, const QFontMetrics& metrics, int width);

class Footer : public QWidget {
    Q_OBJECT
public:
    static constexpr int HEIGHT = 32;
    explicit Footer(QWidget* parent = nullptr);

    void setCount(const QString& text, bool overLimit);
    // The vertex count beside it, in the bad colour past the game's limit.
    void setVertices(const QString& text, bool overLimit);
    void setGrid(int step);
    void setHint(const QString& hint);
    QString hint() const { return hintText_; }
    QLabel* hintLabel() const { return hint_; }
    QString countText() const;

signals:
    void gridChosen(int step);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QLabel* count_;
    QLabel* vertices_;
    QButtonGroup* grid_;
    QLabel* hint_;
    QString hintText_;
};

// The status line at the top middle of the view.
class StatusLineWidget : public QFrame {
    Q_OBJECT
public:
    explicit StatusLineWidget(QWidget* parent = nullptr);
    void show(const StatusShown& shown);
    QString text() const;

signals:
    void stopPressed();

private:
    QLabel* mark_;
    QLabel* text_;
    QPushButton* stop_;
};

// A floating panel the user drags by its grip; it reports where the drag ended.
class FloatingPanel : public QFrame {
    Q_OBJECT
public:
    FloatingPanel(const QString& name, QWidget* parent);

signals:
    void dragged(QPoint wanted);
    void dragEnded(QPoint wanted);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QWidget* grip_;

private:
    QPoint pressOffset_;
    bool dragging_ = false;
};

class ToolsPanel : public FloatingPanel {
    Q_OBJECT
public:
    explicit ToolsPanel(QWidget* parent = nullptr);
    // tool: "select", "box" or "thing"; gizmo: "move", "size" or "rotate".
    void setTool(const QString& tool, const QString& gizmo);

signals:
    void selectTool();
    void addTool();
    void shapeChosen(const QString& shapeId);
    // A kind of thing (ThingKind) and its type: the Add thing tool puts it down.
    void thingChosen(int kind, int type);
    void gizmoChosen(const QString& gizmo);

private:
    QToolButton* select_;
    QToolButton* add_;
    QToolButton* thing_;
    QToolButton* move_;
    QToolButton* turn_;
    QToolButton* resize_;
};

class ViewToolbar : public QFrame {
    Q_OBJECT
public:
    explicit ViewToolbar(QWidget* parent = nullptr);
    void setOrtho(bool on);
    void setGridShown(bool on);
    // lines: "edges", "primitives", "cubes"; look: "wire", "solid", "textured".
    void setLines(const QString& lines);
    void setLook(const QString& look);

signals:
    void orthoToggled();
    void gridToggled();
    void nextLines();
    void nextLook();
    void linesChosen(const QString& lines);
    void lookChosen(const QString& look);
    void frameSelection();

private:
    QToolButton* ortho_;
    QToolButton* grid_;
    QToolButton* lines_;
    QToolButton* look_;
    QString linesNow_;
    QString lookNow_;
};

}  // namespace cubrik
