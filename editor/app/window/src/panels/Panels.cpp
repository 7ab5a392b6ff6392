/*
 * Builds the editor's Qt chrome: a footer with counts, grid-step buttons and a hint line, a status
 * line with a mark and Stop button, a draggable floating-panel base, the tools panel and the view
 * toolbar. The widgets hold no editor state of their own. Clicks go out as signals, and setters
 * such as setTool, setGrid, setLines and setLook only bring checked marks and labels in line with
 * what the owner passes in. The footer hint is split on HINT_SEPARATOR and cut to the whole items
 * that fit, and this is redone on every resize. FloatingPanel's grip reports drag positions
 * through signals; the filter never moves the panel itself.
 */
#include "cubrik/app/window/Panels.h"

#include "cubrik/builder/Blockout.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace cubrik {

namespace {

// Plain-text format is set before the text, so characters that look like markup show literally
// instead of being read as rich text.
QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

// The tooltip adds the shortcut only when key is non-empty: "Move" with "M" gives "Move (M)",
// while "Add thing" with "" gives just "Add thing". TabFocus keeps a mouse click from taking
// keyboard focus.
QToolButton* toolButton(const QString& text, const QString& name, const QString& key,
                        QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setAccessibleName(name);
    b->setToolTip(key.isEmpty() ? name : name + " (" + key + ")");
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// One entry in a view cycle: id is what setters, menu data and signals use, name is for menus and
// tooltips, and icon becomes the button text.
struct Choice {
    const char* id;
    const char* name;
    const char* icon;
};
constexpr std::array<Choice, 3> LINES = {{{"edges", "Edges", "⬚"},
                                          {"primitives", "Primitives", "▢"},
                                          {"cubes", "Cubes", "▦"}}};
constexpr std::array<Choice, 3> LOOKS = {{{"wire", "Wireframe", "◇"},
                                          {"solid", "Solid", "◆"},
                                          {"textured", "Textured", "▩"}}};

// Linear search by id. An unknown id falls back to the first entry, so setLines("bogus") shows
// Edges instead of failing.
template <size_t N>
const Choice& choiceOf(const std::array<Choice, N>& list, const QString& id) {
    for (const Choice& c : list)
        if (id == c.id) return c;
    return list[0];
}

}  // namespace

// ---- Footer ----

Footer::Footer(QWidget* parent) : QWidget(parent) {
    setObjectName("footer");
    // A plain QWidget paints a stylesheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(HEIGHT);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(10);
    // The count labels have a fixed horizontal policy; setCount and setVertices size them to their
    // text, and the hint takes whatever is left.
    count_ = plainLabel("0 segments", this);
    count_->setObjectName("segmentCount");
    count_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(count_);
    vertices_ = plainLabel({}, this);
    vertices_->setObjectName("vertexCount");
    vertices_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(vertices_);
    row->addSpacing(8);
    row->addWidget(plainLabel("Grid", this));
    // Each button's id is its step value, so grid_->button(step) finds it and idClicked emits the
    // step itself.
    grid_ = new QButtonGroup(this);
    grid_->setExclusive(true);
    auto* steps = new QWidget(this);
    steps->setAccessibleName("Grid step, in units ([ and ] to change)");
    auto* stepsRow = new QHBoxLayout(steps);
    stepsRow->setContentsMargins(0, 0, 0, 0);
    stepsRow->setSpacing(0);
    for (int step : GRID_STEPS) {
        auto* b = new QToolButton(steps);
        b->setText(QString::number(step));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setObjectName("gridStep");
        b->setFocusPolicy(Qt::TabFocus);
        grid_->addButton(b, step);
        stepsRow->addWidget(b);
    }
    row->addWidget(steps);
    row->addWidget(plainLabel("units", this));
    row->addSpacing(8);
    hint_ = plainLabel({}, this);
    hint_->setObjectName("hint");
    hint_->setMinimumWidth(0);
    // Ignored policy with zero minimum width means the hint never forces the footer wider. It
    // stretches into the spare room, and elide() cuts its text to fit.
    hint_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(hint_, 1);
    connect(grid_, &QButtonGroup::idClicked, this, &Footer::gridChosen);
    // Setting the check from code does not emit idClicked, so the initial step does not reach
    // gridChosen.
    setGrid(GRID_STEPS[0]);
}

void Footer::setCount(const QString& text, bool overLimit) {
    count_->setText(text);
    count_->setStyleSheet(overLimit ? "color: #e5484d;" : "");
    // Fixed width is the text's advance plus 8 px, so the label hugs the current text.
    count_->setFixedWidth(count_->fontMetrics().horizontalAdvance(text) + 8);
}

void Footer::setVertices(const QString& text, bool overLimit) {
    vertices_->setText(text);
    vertices_->setStyleSheet(overLimit ? "color: #e5484d;" : "");
    vertices_->setFixedWidth(vertices_->fontMetrics().horizontalAdvance(text) + 8);
}

QString Footer::countText() const { return count_->text(); }

// An unknown step gives a null button and is ignored. A programmatic check emits no idClicked, so
// this cannot echo back as gridChosen.
void Footer::setGrid(int step) {
    if (QAbstractButton* b = grid_->button(step)) b->setChecked(true);
}

void Footer::setHint(const QString& hint) {
    // The full hint is kept separately because hint_ may show only a prefix of it.
    hintText_ = hint;
    elide();
}

void Footer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new width changes what fits, so the cut is redone after the base handling.
    elide();
}

// Returns the whole hint if it fits. Otherwise it joins items left to right and stops at the first
// that overflows: with items A, B, C where "A<sep>B" fits but adding C does not, it returns
// "A<sep>B". If the first item alone is too wide, it returns an empty string. Items after the
// overflowing one are never tried.
QString hintThatFits(const QString& hint, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(hint) <= width) return hint;
    QString out;
    for (const QString& item : hint.split(HINT_SEPARATOR)) {
        const QString next = out.isEmpty() ? item : out + HINT_SEPARATOR + item;
        if (metrics.horizontalAdvance(next) > width) break;
        out = next;
    }
    return out;
}

void Footer::elide() {
    // Whole keys only: a key cut in the middle of its words says nothing. All of them are in the
    // tooltip.
    hint_->setText(hintThatFits(hintText_, hint_->fontMetrics(), std::max(0, hint_->width())));
    // The tooltip is set only when something was cut, and then shows every item on its own line;
    // when the hint shows in full, the tooltip is cleared.
    hint_->setToolTip(hint_->text() == hintText_ ? QString() : QString(hintText_).replace(HINT_SEPARATOR, "\n"));
}

// ---- StatusLineWidget ----

StatusLineWidget::StatusLineWidget(QWidget* parent) : QFrame(parent) {
    setObjectName("statusLine");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 6, 4);
    row->setSpacing(8);
    mark_ = plainLabel({}, this);
    row->addWidget(mark_);
    text_ = plainLabel({}, this);
    text_->setObjectName("statusText");
    row->addWidget(text_);
    stop_ = new QPushButton("Stop", this);
    stop_->setObjectName("stopButton");
    row->addWidget(stop_);
    connect(stop_, &QPushButton::clicked, this, &StatusLineWidget::stopPressed);
    // Qualified because this class's own show(StatusShown) hides the base overloads. The line
    // starts hidden until show() gets text.
    QFrame::hide();
}

void StatusLineWidget::show(const StatusShown& shown) {
    // Empty text hides the whole line, and the other fields are ignored.
    if (shown.text.empty()) {
        QFrame::hide();
        return;
    }
    text_->setText(QString::fromStdString(shown.text));
    // Any mark other than Alert gets the green dot and its style. None only hides the label after
    // the same setup.
    mark_->setVisible(shown.mark != StatusMark::None);
    mark_->setText(shown.mark == StatusMark::Alert ? "⚠" : "●");
    mark_->setObjectName(shown.mark == StatusMark::Alert ? "alertMark" : "signalMark");
    mark_->setStyleSheet(shown.mark == StatusMark::Alert ? "color: #e5484d;" : "color: #3dd68c;");
    stop_->setVisible(shown.stopButton);
    adjustSize();
    QFrame::show();
    // Raised so the line paints above sibling widgets it may overlap.
    raise();
}

// Empty while hidden, so callers never read text that is no longer shown.
QString StatusLineWidget::text() const { return isVisible() ? text_->text() : QString(); }

// ---- FloatingPanel ----

FloatingPanel::FloatingPanel(const QString& name, QWidget* parent) : QFrame(parent) {
    setObjectName("floatingPanel");
    setAccessibleName(name);
    // The grip is not put into any layout here; a subclass places it, as ToolsPanel does at the
    // top of its column.
    grip_ = new QWidget(this);
    grip_->setObjectName("grip");
    grip_->setFixedHeight(10);
    grip_->setCursor(Qt::OpenHandCursor);
    grip_->setAccessibleName("Move the " + name.toLower());
    grip_->setToolTip("Drag to move");
    grip_->installEventFilter(this);
}

bool FloatingPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != grip_) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return false;
        dragging_ = true;
        // The offset is the cursor's global position minus the panel's position at press. With the
        // panel at (100,50) and a press at (400,300), the offset is (300,250); moving the cursor
        // to (420,310) emits dragged((120,60)).
        pressOffset_ = e->globalPosition().toPoint() - pos();
        return true;
    }
    case QEvent::MouseMove: {
        // Moves without a left-button press pass through unconsumed.
        if (!dragging_) return false;
        auto* e = static_cast<QMouseEvent*>(event);
        emit dragged(e->globalPosition().toPoint() - pressOffset_);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Only a left release ends the drag; other buttons pass through and the drag goes on.
        if (!dragging_ || e->button() != Qt::LeftButton) return false;
        dragging_ = false;
        emit dragEnded(e->globalPosition().toPoint() - pressOffset_);
        return true;
    }
    default: return false;
    }
}

// ---- ToolsPanel ----

ToolsPanel::ToolsPanel(QWidget* parent) : FloatingPanel("Tools", parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 6);
    column->setSpacing(2);
    column->addWidget(grip_);
    select_ = toolButton("⬉", "Select", "V", this);
    add_ = toolButton("✚", "Add primitive", "B", this);
    thing_ = toolButton("◈", "Add thing", "", this);
    move_ = toolButton("✥", "Move", "M", this);
    turn_ = toolButton("⟳", "Turn (solids)", "A", this);
    resize_ = toolButton("⤡", "Resize", "R", this);
    // thing_ is left out here and made checkable below. add_ and thing_ are widened to 44
    // afterwards to make room for the menu arrow.
    for (QToolButton* b : {select_, add_, move_, turn_, resize_}) {
        b->setCheckable(true);
        b->setFixedSize(36, 36);
    }
    // The shape picker: choosing a shape takes the Add primitive tool.
    auto* shapes = new QMenu(add_);
    for (const ShapeRow& s : SHAPES) {
        // Names are converted with explicit sizes, and the id is captured by value as a QString,
        // so the lambda owns its copy.
        QString id = QString::fromUtf8(s.id.data(), static_cast<int>(s.id.size()));
        QAction* a = shapes->addAction(QString::fromUtf8(s.name.data(), static_cast<int>(s.name.size())));
        connect(a, &QAction::triggered, this, [this, id] { emit shapeChosen(id); });
    }
    add_->setMenu(shapes);
    // The button part emits clicked (addTool), and the arrow opens the shape menu.
    add_->setPopupMode(QToolButton::MenuButtonPopup);
    add_->setFixedSize(44, 36);

    // The things: choosing one takes the Add thing tool.
    auto* things = new QMenu(thing_);
    // The kind is sent as an int. type is the index into ROBOTS or POWERUPS, and 0 for the
    // single-kind things.
    auto addThing = [this](QMenu* menu, std::string_view name, ThingKind kind, int type) {
        QAction* a = menu->addAction(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
        connect(a, &QAction::triggered, this,
                [this, kind, type] { emit thingChosen(static_cast<int>(kind), type); });
    };
    addThing(things, "Reactor", ThingKind::Reactor, 0);
    addThing(things, "Player start", ThingKind::Start, 0);
    addThing(things, "Hostage", ThingKind::Hostage, 0);
    QMenu* robots = things->addMenu("Robot");
    for (std::size_t i = 0; i < ROBOTS.size(); ++i)
        addThing(robots, ROBOTS[i].name, ThingKind::Robot, static_cast<int>(i));
    QMenu* powerups = things->addMenu("Powerup");
    for (std::size_t i = 0; i < POWERUPS.size(); ++i)
        addThing(powerups, POWERUPS[i].name, ThingKind::Powerup, static_cast<int>(i));
    thing_->setMenu(things);
    // InstantPopup opens the menu on any click, and clicked is not connected, so a thing is chosen
    // only from the menu.
    thing_->setPopupMode(QToolButton::InstantPopup);
    thing_->setCheckable(true);
    thing_->setFixedSize(44, 36);

    column->addWidget(select_);
    column->addWidget(add_);
    column->addWidget(thing_);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setObjectName("separator");
    column->addWidget(line);
    column->addWidget(move_);
    column->addWidget(turn_);
    column->addWidget(resize_);
    connect(select_, &QToolButton::clicked, this, &ToolsPanel::selectTool);
    connect(add_, &QToolButton::clicked, this, &ToolsPanel::addTool);
    connect(move_, &QToolButton::clicked, this, [this] { emit gizmoChosen("move"); });
    connect(turn_, &QToolButton::clicked, this, [this] { emit gizmoChosen("rotate"); });
    connect(resize_, &QToolButton::clicked, this, [this] { emit gizmoChosen("size"); });
    adjustSize();
}

// Tool names are "select", "box" (the Add primitive button) and "thing"; any other name unchecks
// all three. A click flips a checkable button by itself, and this setter is what brings the marks
// back in line with the given tool.
void ToolsPanel::setTool(const QString& tool, const QString& gizmo) {
    bool select = tool == "select";
    select_->setChecked(select);
    add_->setChecked(tool == "box");
    thing_->setChecked(tool == "thing");
    // The handles show as chosen only while the Select tool is active.
    move_->setChecked(select && gizmo == "move");
    turn_->setChecked(select && gizmo == "rotate");
    resize_->setChecked(select && gizmo == "size");
}

// ---- ViewToolbar ----

ViewToolbar::ViewToolbar(QWidget* parent) : QFrame(parent) {
    setObjectName("viewToolbar");
    setAccessibleName("View");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(2);
    ortho_ = toolButton("⊡", "Orthographic", "5", this);
    grid_ = toolButton("#", "Floor grid", "G", this);
    ortho_->setCheckable(true);
    grid_->setCheckable(true);
    // Text starts empty; setLines and setLook fill in the current icon.
    lines_ = toolButton({}, "Lines", "W", this);
    look_ = toolButton({}, "Look", "T", this);
    auto* frame = toolButton("◎", "Frame selection", "F", this);
    auto separator = [this] {
        auto* s = new QFrame(this);
        s->setFrameShape(QFrame::VLine);
        s->setObjectName("separator");
        return s;
    };
    row->addWidget(ortho_);
    row->addWidget(grid_);
    row->addWidget(separator());
    row->addWidget(lines_);
    row->addWidget(look_);
    row->addWidget(separator());
    row->addWidget(frame);

    // Generic over the choice list. chosen is a pointer to a signal member, emitted through
    // this->*chosen with the action's id. Each action stores its id in data() so the setters can
    // tick the matching one. Clicking the button part emits nextLines or nextLook instead.
    auto choiceMenu = [this](QToolButton* button, const auto& list, auto chosen) {
        auto* menu = new QMenu(button);
        for (const Choice& c : list) {
            QString id = c.id;
            QAction* a = menu->addAction(QString(c.icon) + "  " + c.name);
            a->setCheckable(true);
            a->setData(id);
            connect(a, &QAction::triggered, this, [this, id, chosen] { emit(this->*chosen)(id); });
        }
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    };
    choiceMenu(lines_, LINES, &ViewToolbar::linesChosen);
    choiceMenu(look_, LOOKS, &ViewToolbar::lookChosen);

    connect(ortho_, &QToolButton::clicked, this, &ViewToolbar::orthoToggled);
    connect(grid_, &QToolButton::clicked, this, &ViewToolbar::gridToggled);
    connect(lines_, &QToolButton::clicked, this, &ViewToolbar::nextLines);
    connect(look_, &QToolButton::clicked, this, &ViewToolbar::nextLook);
    connect(frame, &QToolButton::clicked, this, &ViewToolbar::frameSelection);
    // These must run after choiceMenu, since the setters walk lines_->menu() and look_->menu().
    setLines("primitives");
    setLook("wire");
}

void ViewToolbar::setOrtho(bool on) { ortho_->setChecked(on); }
void ViewToolbar::setGridShown(bool on) { grid_->setChecked(on); }

// An unknown id falls back to Edges. linesNow_ keeps the matched id, so exactly one action is
// ticked. For example, setLines("cubes") shows ▦ with the tooltip "Lines: Cubes · W for the next".
void ViewToolbar::setLines(const QString& lines) {
    const Choice& c = choiceOf(LINES, lines);
    linesNow_ = c.id;
    lines_->setText(c.icon);
    lines_->setAccessibleName(QString("Lines: ") + c.name + " (W for the next)");
    lines_->setToolTip(QString("Lines: ") + c.name + " · W for the next");
    for (QAction* a : lines_->menu()->actions()) a->setChecked(a->data().toString() == linesNow_);
}

// Same steps as setLines; an unknown id falls back to Wireframe.
void ViewToolbar::setLook(const QString& look) {
    const Choice& c = choiceOf(LOOKS, look);
    lookNow_ = c.id;
    look_->setText(c.icon);
    look_->setAccessibleName(QString("Look: ") + c.name + " (T for the next)");
    look_->setToolTip(QString("Look: ") + c.name + " · T for the next");
    for (QAction* a : look_->menu()->actions()) a->setChecked(a->data().toString() == lookNow_);
}

}  // namespace cubrik
