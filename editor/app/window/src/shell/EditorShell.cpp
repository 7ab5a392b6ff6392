/*
 * Lays out the editor window and keeps it in step with the Editor. The window is a title bar
 * (product menu, level name, mode switch, Export menu), a middle row holding the ProjectRail and a
 * view area, and a footer. In the view area, a stack holding the edit view, fly view or a
 * placeholder sits under floating overlays. A listener registered on the Editor calls refresh with
 * a bitmask of what changed, and refresh updates only the matching widgets, apart from status,
 * footer and layout, which follow every change. User input flows back as Editor calls, commits of
 * a copied Blockout, Commands run through commands_, or calls to host-set hooks_. Keys are caught
 * by an application-wide event filter and settled by decideKey from where focus sits, while build
 * results arrive separately through setBuild.
 */
#include "cubrik/app/window/EditorShell.h"

#include "cubrik/app/window/CharLimit.h"
#include "cubrik/doc/NameRules.h"

#include "cubrik/app/window/Panels.h"
#include "cubrik/app/window/ShellStyle.h"
#include "cubrik/window/Texts.h"
#include "cubrik/app/window/TitleBar.h"
#include "cubrik/tools/ListOps.h"
#include "cubrik/tools/NewPrimitive.h"
#include "cubrik/tools/ThingEdits.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace cubrik {

namespace {

constexpr int NARROW_PX = 768;  // 48 rem: narrower windows show neither rail nor Inspector
// The level name field takes at most this many characters.
constexpr int LEVEL_NAME_MOST = 35;
// Above this vertex count, the footer flags the count.
constexpr int VERTEX_LIMIT = 3600;

// The view's explicit length is passed, so no terminating null is needed.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// Footer hints; refreshFooter picks one by mode first, then by tool.
const char* HINT_FLY = "Click the view, then W A S D to fly, R and F up and down, drag to look, X destroys the reactor";
const char* HINT_ADD =
    "Click a face to add a primitive against it, or the grid to start one · S snap · Esc to stop";
const char* HINT_THING =
    "Click a face to put the thing in front of it, or the grid to put it there · Esc to stop";
const char* HINT_EDIT =
    "Drag to pan · right- or middle-drag to orbit · wheel to zoom · click to select · M move · "
    "A turn · R resize · Ctrl+wheel on the gizmo to resize · B add · click a selected primitive's "
    "face, ← → to step, I or Insert to add a copy there · Del delete · Ctrl+C/V copy, paste "
    "beside · Ctrl+D duplicate · T look · W lines · G floor grid · [ ] grid · F frame";

// Turns a Qt key into the name decideKey works with. Letters come out lower-case whatever Shift
// does, since Shift and Ctrl travel separately in KeyPress: Qt::Key_G gives "g". Any key not
// listed gives nullopt and is never handled by the shell.
std::optional<std::string> keyName(const QKeyEvent& e) {
    int k = e.key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return std::string(1, static_cast<char>('a' + (k - Qt::Key_A)));
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return std::string(1, static_cast<char>('0' + (k - Qt::Key_0)));
    switch (k) {
    case Qt::Key_BracketLeft: return "[";
    case Qt::Key_BracketRight: return "]";
    case Qt::Key_Delete: return "Delete";
    case Qt::Key_Backspace: return "Backspace";
    case Qt::Key_Insert: return "Insert";
    case Qt::Key_Escape: return "Escape";
    // Return and the keypad's Enter give the same name.
    case Qt::Key_Return:
    case Qt::Key_Enter: return "Return";
    case Qt::Key_Left: return "ArrowLeft";
    case Qt::Key_Right: return "ArrowRight";
    case Qt::Key_F9: return "F9";
    default: return std::nullopt;
    }
}

// Walks up the parent chain, so a widget also counts as within itself.
bool isWithin(const QWidget* w, const QWidget* ancestor) {
    for (; w; w = w->parentWidget())
        if (w == ancestor) return true;
    return false;
}

QToolButton* overlayButton(const QString& text, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName("overlayButton");
    b->setAutoRaise(true);
    // Tab-only focus lets a click on an overlay button leave focus where it was, such as on the
    // view.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

}  // namespace

// The order matters: connectPanels needs the rail and every overlay built, and the first refresh
// needs the listener in place. refresh(~0u) sets every bit, so each part shows the starting state.
EditorShell::EditorShell(Host& host, std::shared_ptr<Editor> editor, QWidget* parent)
    : QWidget(parent), host_(host), editor_(std::move(editor)), commands_(*editor_) {
    setObjectName("editorShell");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    titleBar_ = new TitleBar(host_.window(), this);
    buildTitleBar();
    column->addWidget(titleBar_);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    rail_ = new ProjectRail(this);
    middle->addWidget(rail_);
    viewArea_ = new QWidget(this);
    viewArea_->setObjectName("viewArea");
    buildViewArea(viewArea_);
    middle->addWidget(viewArea_, 1);
    column->addLayout(middle, 1);

    footer_ = new Footer(this);
    column->addWidget(footer_);

    messageTimer_ = new QTimer(this);
    messageTimer_->setSingleShot(true);
    // When a message's life runs out, the message is cleared from the Editor; refresh restarts the
    // timer for each new message.
    connect(messageTimer_, &QTimer::timeout, this, [this] { editor_->clearMessage(); });

    connectPanels();
    // Watching the view area catches its resizes for placeOverlays.
    viewArea_->installEventFilter(this);
    applyShellStyle(*this);
    // The application-wide filter sees palette and theme changes and every key press; the
    // destructor removes it.
    qApp->installEventFilter(this);
    listener_ = editor_->listen([this](std::uint32_t changed) { refresh(changed); });
    refresh(~0u);
}

// The filter goes first so no event reaches the shell while it is being destroyed; unlisten stops
// the Editor calling refresh afterwards, and runs only when a listener id was registered.
EditorShell::~EditorShell() {
    qApp->removeEventFilter(this);
    if (listener_ >= 0) editor_->unlisten(listener_);
}

// ---- Building ----

void EditorShell::buildTitleBar() {
    // Builds a lead group and a trail group and hands both to the title bar.
    auto* lead = new QWidget(titleBar_);
    auto* leadRow = new QHBoxLayout(lead);
    leadRow->setContentsMargins(0, 0, 0, 0);
    leadRow->setSpacing(10);
    auto* product = new QToolButton(lead);
    product->setObjectName("productButton");
    product->setText("◆ Cubrik ▾");
    product->setAccessibleName("Cubrik menu");
    product->setPopupMode(QToolButton::InstantPopup);
    product->setAutoRaise(true);
    productMenu_ = new QMenu(product);
    productMenu_->setTitle("Cubrik");
    // The section heading is disabled so it cannot be triggered.
    QAction* heading = productMenu_->addSection("Cubrik");
    heading->setEnabled(false);
    auto addItem = [this](const QString& text, Command c) {
        QAction* a = productMenu_->addAction(text);
        // Spaces in shortcutText's text become '+' so QKeySequence can read it.
        a->setShortcut(QKeySequence(qs(shortcutText(c)).replace(' ', '+')));
        // Shown for the user; the window's one key handler takes the key itself.
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, [this, c] { run(c); });
    };
    addItem("New level", Command::NewLevel);
    addItem("Open…", Command::Open);
    productMenu_->addSeparator();
    addItem("Save", Command::Save);
    addItem("Save as…", Command::SaveAs);
    // This item has no shortcut, so it is added without addItem.
    connect(productMenu_->addAction("Show in folder"), &QAction::triggered, this,
            [this] { run(Command::ShowInFolder); });
    productMenu_->addSeparator();
    product->setMenu(productMenu_);
    leadRow->addWidget(product);

    name_ = new QLineEdit(lead);
    name_->setObjectName("levelName");
    name_->setAccessibleName("Level name");
    limitChars(name_, LEVEL_NAME_MOST);
    // The property tells handleKey that this field applies on each key, which decideKey reads as
    // fieldApplied.
    name_->setProperty(APPLIES_EACH_KEY, true);
    name_->setPlaceholderText("Untitled");
    name_->setFixedWidth(260);
    leadRow->addWidget(name_);
    // Each keystroke in the level name is one undo step.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The present Blockout is copied, only its name changes, and the copy is committed;
        // commit's result is ignored.
        auto next = std::make_shared<Blockout>(*editor_->present());
        next->name = text.toStdString();
        (void)editor_->commit(std::move(next));
    });

    auto* trail = new QWidget(titleBar_);
    auto* trailRow = new QHBoxLayout(trail);
    trailRow->setContentsMargins(0, 0, 12, 0);
    trailRow->setSpacing(8);
    restart_ = new QPushButton("Restart to update", trail);
    restart_->setObjectName("restartButton");
    // Hidden until setUpdateReady passes true.
    restart_->hide();
    connect(restart_, &QPushButton::clicked, this, [this] {
        // The action may be empty, in which case a click does nothing.
        if (restartAction_) restartAction_();
    });
    trailRow->addWidget(restart_);

    auto* mode = new QWidget(trail);
    mode->setObjectName("modeSwitch");
    mode->setAccessibleName("Mode");
    auto* modeRow = new QHBoxLayout(mode);
    modeRow->setContentsMargins(2, 2, 2, 2);
    modeRow->setSpacing(0);
    editMode_ = new QToolButton(mode);
    editMode_->setText("Edit");
    flyMode_ = new QToolButton(mode);
    flyMode_->setText("Fly");
    for (QToolButton* b : {editMode_, flyMode_}) {
        b->setCheckable(true);
        // Auto-exclusive within the mode widget: checking one button unchecks the other.
        b->setAutoExclusive(true);
        b->setObjectName("modeButton");
        modeRow->addWidget(b);
    }
    editMode_->setChecked(true);
    // A click only asks the Editor to change mode; the check marks are set back from the Editor in
    // refresh under CHANGED_MODE.
    connect(editMode_, &QToolButton::clicked, this, [this] { editor_->setMode(Mode::Edit); });
    connect(flyMode_, &QToolButton::clicked, this, [this] { editor_->setMode(Mode::Fly); });
    trailRow->addWidget(mode);

    export_ = new QToolButton(trail);
    export_->setObjectName("exportButton");
    export_->setText("Export ▾");
    export_->setPopupMode(QToolButton::InstantPopup);
    auto* exportMenu = new QMenu(export_);
    QAction* mission = exportMenu->addAction("Mission to play\n.zip with the .msn and .hog");
    QAction* level = exportMenu->addAction("Level file\n.rdl for Descent");
    connect(mission, &QAction::triggered, this, [this] { run(Command::ExportMission); });
    connect(level, &QAction::triggered, this, [this] { run(Command::ExportLevel); });
    // Export writes into the downloads folder; this asks where.
    QAction* elsewhere = exportMenu->addAction("Export to…\na folder you choose");
    elsewhere->setObjectName("exportTo");
    connect(elsewhere, &QAction::triggered, this, [this] { run(Command::ExportTo); });
    // The Play items follow a separator in the same Export menu.
    addPlayItems(exportMenu);
    export_->setMenu(exportMenu);
    trailRow->addWidget(export_);
    titleBar_->setControls(lead, trail);
}

void EditorShell::addPlayItems(QMenu* menu) {
    menu->addSeparator();
    auto add = [this, menu](const QString& text, Command c) {
        QAction* a = menu->addAction(text);
        a->setShortcut(QKeySequence(qs(shortcutText(c)).replace(' ', '+')));
        // Shown for the user; the window's one key handler takes the key itself.
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, [this, c] { run(c); });
    };
    add("Play\nin your Descent source port", Command::Play);
    add("Play from here\nat the camera", Command::PlayFromHere);
}

// The overlays are children of the area, not of the stack, so placeOverlays places each one by
// hand over the stack. The placeholder is the stack's first page.
void EditorShell::buildViewArea(QWidget* area) {
    stack_ = new QStackedWidget(area);
    noView_ = new QLabel(area);
    static_cast<QLabel*>(noView_)->setAlignment(Qt::AlignCenter);
    noView_->setObjectName("noView");
    stack_->addWidget(noView_);

    railToggle_ = overlayButton("◧", area);
    inspectorToggle_ = overlayButton("◨", area);
    status_ = new StatusLineWidget(area);
    tools_ = new ToolsPanel(area);
    // The Tools panel and Inspector stay hidden until refreshLayout decides.
    tools_->hide();
    viewBar_ = new ViewToolbar(area);
    inspector_ = new Inspector(area);
    inspector_->hide();
}

// The old view leaves the stack and is deleted later, so any event it is handling can finish. The
// new one goes in at index 0 and is made current. Passing null leaves no view, and refreshLayout
// then shows the placeholder.
void EditorShell::setView(QWidget* view) {
    if (view_) {
        stack_->removeWidget(view_);
        view_->deleteLater();
    }
    view_ = view;
    if (view) {
        stack_->insertWidget(0, view);
        stack_->setCurrentWidget(view);
    }
    refreshLayout();
}

// Like setView, except the fly view is appended and is shown only in Fly mode by refreshLayout.
void EditorShell::setFlyView(QWidget* fly) {
    if (fly_) {
        stack_->removeWidget(fly_);
        fly_->deleteLater();
    }
    fly_ = fly;
    if (fly) stack_->addWidget(fly);
    refreshLayout();
}

void EditorShell::connectPanels() {
    connect(rail_, &ProjectRail::roomClicked, this,
            [this](const QString& id) { editor_->select(id.toStdString()); });
    // Ignored while the Editor takes no input; it frames only when the id selected a room or a
    // thing.
    connect(rail_, &ProjectRail::problemClicked, this, [this](const QString& room) {
        if (!editor_->takesInput()) return;
        editor_->select(room.toStdString());
        if (editor_->selectedRoom() || editor_->selectedThing()) run(Command::Frame);
    });
    connect(rail_, &ProjectRail::takeSnapshot, this, [this] { run(Command::TakeSnapshot); });
    // The snapshot actions go to hooks; while a hook is unset, its signal does nothing.
    connect(rail_, &ProjectRail::goBack, this, [this](const QString& id) {
        if (hooks_.goBack) hooks_.goBack(id.toStdString());
    });
    connect(rail_, &ProjectRail::renameSnapshotTo, this, [this](const QString& id, const QString& name) {
        if (hooks_.renameSnapshot) hooks_.renameSnapshot(id.toStdString(), name.toStdString());
    });
    connect(rail_, &ProjectRail::deleteSnapshot, this, [this](const QString& id) {
        if (hooks_.deleteSnapshot) hooks_.deleteSnapshot(id.toStdString());
    });

    connect(tools_, &ToolsPanel::selectTool, this, [this] { run(Command::SelectTool); });
    connect(tools_, &ToolsPanel::addTool, this, [this] { run(Command::BoxTool); });
    connect(tools_, &ToolsPanel::gizmoChosen, this, [this](const QString& g) {
        // Any gizmo other than "move" or "rotate" means resize handles.
        run(g == "move" ? Command::MoveHandles : g == "rotate" ? Command::TurnHandles
                                                               : Command::ResizeHandles);
    });
    connect(tools_, &ToolsPanel::shapeChosen, this, [this](const QString& id) {
        // An unknown shape id falls back to Box; the formEdited hook, when set, stands in for
        // setForm.
        NewPrimitiveForm f =
            tools::withShape(editor_->form(), shapeFromId(id.toStdString()).value_or(Shape::Box));
        if (hooks_.formEdited) hooks_.formEdited(f);
        else editor_->setForm(f);
        editor_->setTool(Tool::Box);
    });
    connect(tools_, &ToolsPanel::thingChosen, this, [this](int kind, int type) {
        editor_->setNewThing({static_cast<ThingKind>(kind), type});
        editor_->setTool(Tool::Thing);
    });
    connect(tools_, &FloatingPanel::dragged, this, [this](QPoint p) {
        // The wanted spot is kept in view-area coordinates, and placeOverlays clamps it; the hook
        // gets the panel's clamped position after placement.
        toolsWanted_ = viewArea_->mapFromGlobal(p);
        placeOverlays();
    });
    connect(tools_, &FloatingPanel::dragEnded, this, [this](QPoint p) {
        toolsWanted_ = viewArea_->mapFromGlobal(p);
        placeOverlays();
        if (hooks_.toolsPanelMoved) hooks_.toolsPanelMoved(tools_->x(), tools_->y());
    });

    connect(viewBar_, &ViewToolbar::orthoToggled, this, [this] { run(Command::Orthographic); });
    connect(viewBar_, &ViewToolbar::gridToggled, this, [this] { run(Command::FloorGrid); });
    connect(viewBar_, &ViewToolbar::nextLines, this, [this] { run(Command::NextLines); });
    connect(viewBar_, &ViewToolbar::nextLook, this, [this] { run(Command::NextLook); });
    connect(viewBar_, &ViewToolbar::frameSelection, this, [this] { run(Command::Frame); });
    connect(viewBar_, &ViewToolbar::linesChosen, this, [this](const QString& id) {
        ViewSettings v = editor_->view();
        // An id that does not parse leaves the setting unchanged, though setView is still called.
        if (auto l = linesFromId(id.toStdString())) v.lines = *l;
        editor_->setView(v);
    });
    connect(viewBar_, &ViewToolbar::lookChosen, this, [this](const QString& id) {
        ViewSettings v = editor_->view();
        if (auto l = lookFromId(id.toStdString())) v.look = *l;
        editor_->setView(v);
    });
    connect(footer_, &Footer::gridChosen, this, [this](int step) {
        ViewSettings v = editor_->view();
        v.grid = step;
        editor_->setView(v);
    });
    connect(status_, &StatusLineWidget::stopPressed, this, [this] { run(Command::StopBuild); });
    connect(railToggle_, &QToolButton::clicked, this,
            [this] { editor_->setProjectRail(!editor_->projectRail()); });
    connect(inspectorToggle_, &QToolButton::clicked, this,
            [this] { editor_->setInspector(!editor_->inspector()); });

    connect(inspector_, &Inspector::roomEdited, this, [this](const Room& room) {
        // Only the room with the edited id is replaced in the copy; the other rooms stay shared
        // with the present state.
        auto next = std::make_shared<Blockout>(*editor_->present());
        for (RoomRef& r : next->rooms)
            if (r->id == room.id) r = std::make_shared<const Room>(room);
        (void)editor_->commit(std::move(next));
    });
    connect(inspector_, &Inspector::thingEdited, this, [this](const Thing& thing) {
        auto edit = tools::changeThing(editor_->present(), thing);
        // A failed change is shown as a bad message, and nothing is committed.
        if (!edit) editor_->say(edit.message(), true);
        else (void)editor_->commit(edit->state, edit->selection);
    });
    connect(inspector_, &Inspector::nameTyped, this, [this](const QString& name) {
        RoomRef selected = editor_->selectedRoom();
        // A typed name with no room selected is dropped.
        if (!selected) return;
        Room room = *selected;
        room.name = name.toStdString();
        auto next = std::make_shared<Blockout>(*editor_->present());
        for (RoomRef& r : next->rooms)
            if (r->id == room.id) r = std::make_shared<const Room>(room);
        (void)editor_->commit(std::move(next));
    });
    connect(inspector_, &Inspector::formEdited, this, [this](const NewPrimitiveForm& f) {
        if (hooks_.formEdited) hooks_.formEdited(f);
        else editor_->setForm(f);
    });
    connect(inspector_, &Inspector::insert, this, [this] { run(Command::Insert); });
    connect(inspector_, &Inspector::duplicate, this, [this] { run(Command::Duplicate); });
    connect(inspector_, &Inspector::remove, this, [this] { run(Command::Delete); });
    connect(inspector_, &Inspector::sendBackward, this, [this] { run(Command::SendBackward); });
    connect(inspector_, &Inspector::bringForward, this, [this] { run(Command::BringForward); });
    connect(inspector_, &Inspector::faceHovered, this, [this](std::optional<FaceId> f) {
        if (hooks_.highlightFace) hooks_.highlightFace(f);
    });
}

// ---- Commands and keys ----

void EditorShell::run(Command c) { (void)commands_.run(c); }

// Sorts the focus widget into a Focus kind, in order. Anything inside the view counts as View
// first. A line edit whose parent is a NumberField counts as a number. Focus on the shell, its
// view area or the window counts as Nothing, and any other widget counts as a button.
Focus EditorShell::focusKind() const {
    QWidget* f = QApplication::focusWidget();
    if (!f) return Focus::Nothing;
    if (view_ && isWithin(f, view_)) return Focus::View;
    if (qobject_cast<QLineEdit*>(f)) {
        return qobject_cast<NumberField*>(f->parentWidget()) ? Focus::NumberField : Focus::TextField;
    }
    if (qobject_cast<QAbstractSpinBox*>(f)) return Focus::NumberField;
    if (qobject_cast<QComboBox*>(f)) return Focus::DropDown;
    if (qobject_cast<QTextEdit*>(f) || qobject_cast<QPlainTextEdit*>(f)) return Focus::EditableText;
    if (f == this || f == viewArea_ || f == window()) return Focus::Nothing;
    return Focus::Button;
}

bool EditorShell::handleKey(const KeyPress& key) {
    // Without the hook, stepping faces counts as unavailable.
    bool canStep = hooks_.canStepFace ? hooks_.canStepFace() : false;
    KeyContext context = keyContext(*editor_, focusKind(), canStep);
    QWidget* focus = QApplication::focusWidget();
    auto* line = qobject_cast<QLineEdit*>(focus);
    auto* number = line ? qobject_cast<NumberField*>(line->parentWidget()) : nullptr;
    if (line) {
        // Number fields report whether they are applied; plain line edits read the
        // APPLIES_EACH_KEY property, which is false when unset.
        context.fieldApplied = number ? number->applied() : line->property(APPLIES_EACH_KEY).toBool();
        context.inspectorField = isWithin(line, inspector_);
    }
    KeyDecision d = decideKey(key, context);
    // When the decision concerns the field, a number field applies or reverts first, then focus
    // leaves the field.
    if (d.field != FieldKey::None) {
        if (number) {
            if (d.field == FieldKey::Apply) number->apply();
            else number->revert();
        }
        // The view takes the keys back; without one, the field still lets go of them.
        if (view_ && view_->isVisible()) view_->setFocus(Qt::OtherFocusReason);
        else if (focus) focus->clearFocus();
    }
    // The command runs after focus has moved.
    if (d.command) run(*d.command);
    // True tells eventFilter to swallow the key.
    return d.taken;
}

// Handles view-area resizes, palette or theme changes, and key presses for the shell's window. A
// mouse press clears keyboardUsed_.
bool EditorShell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewArea_ && event->type() == QEvent::Resize) {
        placeOverlays();
    } else if (watched == qApp && (event->type() == QEvent::ApplicationPaletteChange ||
                                   event->type() == QEvent::ThemeChange)) {
        applyShellStyle(*this);
    } else if (event->type() == QEvent::KeyPress && isVisible()) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Each key press reaches the filter once for each widget it passes through; answer
        // it only where Qt first delivers it, to the focus widget or a window of this shell.
        if (w && w->window() == window() && (w == QApplication::focusWidget() || w->isWindow())) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Tab, Backtab and the arrow keys (Left through Down, Up included) mark the keyboard
            // as in use.
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
                (key->key() >= Qt::Key_Left && key->key() <= Qt::Key_Down))
                keyboardUsed_ = true;
            std::optional<std::string> name = keyName(*key);
            // Auto-repeats are never passed to handleKey, so a held key acts once and its repeats
            // go on to normal delivery.
            if (name && !key->isAutoRepeat()) {
                KeyPress press{*name, (key->modifiers() & Qt::ControlModifier) != 0,
                               (key->modifiers() & Qt::ShiftModifier) != 0};
                if (handleKey(press)) return true;
            }
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        keyboardUsed_ = false;
    }
    // Every event that was not swallowed continues to its target.
    return QWidget::eventFilter(watched, event);
}

// ---- Showing the state ----

void EditorShell::setBuild(ShellBuild build) {
    // The build is told again for every change of the worker's state: the rows follow only
    // what they show.
    const bool listed = build.ofPresent != build_.ofPresent || build.error != build_.error ||
                        build.problems != build_.problems;
    // build_ is replaced only after the comparison above.
    build_ = std::move(build);
    if (listed) refreshRooms();
    refreshInspector();
    refreshStatus();
    refreshFooter();
    // Export is allowed only when the build is of the present state and has bytes.
    export_->setEnabled(build_.ofPresent && build_.hasBytes);
}

void EditorShell::setSnapshots(const std::vector<RailSnapshot>& snapshots) {
    rail_->setSnapshots(snapshots);
}

// nullopt sends the Tools panel back to its default spot, 12 by 60.
void EditorShell::setToolsPlace(std::optional<QPoint> place) {
    toolsWanted_ = place;
    placeOverlays();
}

// The restart action is stored even when the button is hidden.
void EditorShell::setUpdateReady(bool ready, std::function<void()> restart) {
    restartAction_ = std::move(restart);
    restart_->setVisible(ready);
}

void EditorShell::refresh(std::uint32_t changed) {
    const Blockout& b = *editor_->present();
    if (changed & CHANGED_STATE) {
        // A name from a file may hold controls: they are shown, never obeyed.
        QString name = QString::fromStdString(shownName(b.name));
        // setText only runs when the text differs, because each keystroke commits and comes back
        // here, and setting the same text would move the cursor while typing.
        if (name_->text() != name) name_->setText(name);
        // An empty name gives "Untitled" in the title.
        host_.window().setTitle((b.name.empty() ? std::string("Untitled") : shownName(b.name)) + " - Cubrik");
        refreshRooms();
        export_->setEnabled(build_.ofPresent && build_.hasBytes);
    }
    if (changed & (CHANGED_SELECTION | CHANGED_STATE)) {
        RoomRef selected = editor_->selectedRoom();
        // A selected room takes priority; a thing is asked for only when no room is selected.
        const Thing* thing = selected ? nullptr : editor_->selectedThing();
        rail_->setSelected(selected ? QString::fromStdString(selected->id)
                           : thing  ? QString::fromStdString(thing->id)
                                    : QString());
    }
    if (changed & CHANGED_TOOL)
        tools_->setTool(qs(idOf(editor_->tool())), qs(idOf(editor_->view().gizmo)));
    if (changed & CHANGED_VIEW) {
        const ViewSettings& v = editor_->view();
        viewBar_->setOrtho(v.ortho);
        viewBar_->setGridShown(v.floor);
        viewBar_->setLines(qs(idOf(v.lines)));
        viewBar_->setLook(qs(idOf(v.look)));
        footer_->setGrid(v.grid);
        tools_->setTool(qs(idOf(editor_->tool())), qs(idOf(v.gizmo)));
    }
    if (changed & CHANGED_MESSAGE) {
        messageTimer_->stop();
        // A new message restarts the timer with its own life; without a message, the timer stays
        // stopped.
        if (const auto& m = editor_->message())
            messageTimer_->start(messageLife(ShownMessage{m->text, m->bad}));
    }
    if (changed & CHANGED_MODE) {
        bool fly = editor_->mode() == Mode::Fly;
        editMode_->setChecked(!fly);
        flyMode_->setChecked(fly);
        if (hooks_.modeChanged) hooks_.modeChanged(fly);
    }
    if (changed & (CHANGED_STATE | CHANGED_SELECTION | CHANGED_TOOL | CHANGED_FORM |
                   CHANGED_FACE | CHANGED_VIEW | CHANGED_MODE))
        refreshInspector();
    // Status, footer and layout follow every change, whatever bits are set.
    refreshStatus();
    refreshFooter();
    refreshLayout();
}

void EditorShell::refreshRooms() {
    const Blockout& b = *editor_->present();
    // Problems are grouped by room id only when the build is of the present state; the keys view
    // strings inside build_.problems, which stays unchanged during this call.
    std::unordered_map<std::string_view, std::vector<const ShellProblem*>> byRoom;
    if (build_.ofPresent)
        for (const ShellProblem& p : build_.problems)
            if (p.room) byRoom[*p.room].push_back(&p);
    // Rows are looked up by place first (an edit changes a box or two), else by the box.
    std::unordered_map<const Room*, const RailRoom*> byBox;
    // The cache for the next call: each room pointer with its row, built without problems.
    std::vector<std::pair<RoomRef, RailRoom>> made;
    made.reserve(b.rooms.size());
    std::vector<RailRoom> rooms;
    rooms.reserve(b.rooms.size());
    // A row's mark and the problems shown on hover over it.
    auto markProblems = [&byRoom](RailRoom& row, const std::string& id) {
        auto found = byRoom.find(id);
        if (found == byRoom.end()) return;
        bool anyProblem = false;
        for (const ShellProblem* p : found->second) {
            row.problems << QString::fromStdString(shownName(p->text));
            anyProblem = anyProblem || !p->note;
        }
        // Any non-note makes the mark an Alert, and only notes give a Note; a row with no problems
        // keeps its default mark.
        row.mark = anyProblem ? ProblemMark::Alert : ProblemMark::Note;
    };
    for (std::size_t i = 0; i < b.rooms.size(); ++i) {
        const RoomRef& r = b.rooms[i];
        const RailRoom* kept = nullptr;
        // Rooms are shared const objects, and an edit replaces the pointer, so the same pointer
        // means the same content. The same index is tried first; otherwise a pointer index over
        // the old rows is built once and finds a room that moved.
        if (i < roomRows_.size() && roomRows_[i].first == r) {
            kept = &roomRows_[i].second;
        } else {
            if (byBox.empty())
                for (const auto& [room, row] : roomRows_) byBox.emplace(room.get(), &row);
            auto found = byBox.find(r.get());
            if (found != byBox.end()) kept = found->second;
        }
        RailRoom row;
        if (kept) {
            row = *kept;
        } else {
            row.id = QString::fromStdString(r->id);
            row.name = QString::fromStdString(shownName(r->name));  // one line, controls shown
            if (r->solid) row.badge = "Solid";
            else if (r->sides == SideKind::Grate) row.badge = "Grate";
            else if (r->sides == SideKind::Illusion) row.badge = "Illusion";
            else if (r->sides == SideKind::Door) row.badge = "Door";
            else if (r->sides == SideKind::Exit) row.badge = "Exit";
            if (shaped(*r)) {
                const ShapeRow& s = shapeRow(r->shape);
                // A name that already holds the shape's id, compared in lower case, gets no shape
                // badge.
                if (!row.name.toLower().contains(qs(s.id))) row.shapeBadge = qs(s.name);
            }
        }
        // Cached before the problems are added, so the problems are always read fresh from the
        // build.
        made.emplace_back(r, row);
        markProblems(row, r->id);
        rooms.push_back(std::move(row));
    }
    roomRows_ = std::move(made);
    // Things follow the boxes, named by their type or kind.
    for (const Thing& t : b.things) {
        // Things of unknown kind are left out of the rail.
        if (t.kind == ThingKind::Unknown) continue;
        RailRoom row;
        row.id = QString::fromStdString(t.id);
        row.name = QString::fromStdString(thingName(t));
        row.badge = qs(THING_KINDS[static_cast<std::size_t>(t.kind)].name);
        // A badge equal to the name is dropped, so it does not show twice.
        if (row.badge == row.name) row.badge.clear();
        markProblems(row, t.id);
        rooms.push_back(std::move(row));
    }
    rail_->setRooms(std::move(rooms));
    // The level file's error comes first, unless a problem of the present build carries the same
    // text; setProblems later moves notes after the others.
    std::vector<RailProblem> listed;
    listed.reserve(build_.problems.size() + 1);
    // The level file's refusal is listed once: the problems hold the ones the checks know.
    if (build_.error &&
        !(build_.ofPresent && std::any_of(build_.problems.begin(), build_.problems.end(),
                                          [&](const ShellProblem& p) { return p.text == *build_.error; })))
        listed.push_back({QString::fromStdString(*build_.error), false, {}});
    if (build_.ofPresent)
        for (const ShellProblem& p : build_.problems)
            listed.push_back({QString::fromStdString(shownName(p.text)), p.note,
                              p.room ? QString::fromStdString(*p.room) : QString()});
    rail_->setProblems(std::move(listed));
}

// The Box tool shows the new-primitive form. Without a selected room, a selected thing is shown;
// with neither, the Inspector keeps its last content and refreshLayout hides it.
void EditorShell::refreshInspector() {
    int grid = editor_->view().grid;
    if (editor_->tool() == Tool::Box) {
        inspector_->showForm(editor_->form(), grid);
        return;
    }
    RoomRef selected = editor_->selectedRoom();
    if (!selected) {
        if (const Thing* t = editor_->selectedThing()) inspector_->showThing(*t, grid);
        return;
    }
    InspectorRoom shown;
    shown.room = *selected;
    shown.face = editor_->face();
    const Blockout& b = *editor_->present();
    // Send backward and bring forward are offered only when the tools find a target.
    shown.canSendBackward = tools::backwardTarget(b, selected->id).has_value();
    shown.canBringForward = tools::forwardTarget(b, selected->id).has_value();
    inspector_->showRoom(shown, qs(idOf(editor_->view().gizmo)), grid);
}

void EditorShell::refreshStatus() {
    StatusInput in;
    in.fly = editor_->mode() == Mode::Fly;
    in.calculating = build_.calculating;
    in.stopped = build_.stopped;
    if (const auto& m = editor_->message()) in.message = ShownMessage{shownName(m->text), m->bad};
    // The status line's size follows its text, so the overlays are placed again to keep it
    // centred.
    status_->show(cubrik::statusLine(in));
    placeOverlays();
}

void EditorShell::refreshFooter() {
    bool fly = editor_->mode() == Mode::Fly;
    // The count is flagged above GAME_SEGMENT_LIMIT; the vertex text is empty when there are no
    // vertices.
    footer_->setCount(QString::fromStdString(footerCount(build_.segments, build_.calculating,
                                                         build_.stopped != StopShown::No)),
                      build_.segments > GAME_SEGMENT_LIMIT);
    footer_->setVertices(build_.vertices > 0
                             ? QString::fromStdString(groupedNumber(build_.vertices) + " vertices")
                             : QString(),
                         build_.vertices > VERTEX_LIMIT);
    footer_->setHint(fly                                ? HINT_FLY
                     : editor_->tool() == Tool::Box     ? HINT_ADD
                     : editor_->tool() == Tool::Thing   ? HINT_THING
                                                        : HINT_EDIT);
}

void EditorShell::refreshLayout() {
    bool fly = editor_->mode() == Mode::Fly;
    // Below 768 px wide, the rail, the Inspector and both toggles hide: a 700 px window shows only
    // the view, the Tools panel and the toolbar.
    bool wide = width() >= NARROW_PX;
    rail_->setVisible(wide && editor_->projectRail() && !fly);
    // The Inspector has something to show with the Box tool or any selection.
    bool inspectable = editor_->tool() == Tool::Box || editor_->selectedRoom() != nullptr ||
                       editor_->selectedThing() != nullptr;
    inspector_->setVisible(wide && !fly && inspectable && editor_->inspector());
    railToggle_->setVisible(wide && !fly);
    railToggle_->setToolTip(editor_->projectRail() ? "Hide Project rail" : "Show Project rail");
    railToggle_->setAccessibleName(railToggle_->toolTip());
    inspectorToggle_->setVisible(wide && !fly && inspectable);
    inspectorToggle_->setToolTip(editor_->inspector() ? "Hide Inspector" : "Show Inspector");
    inspectorToggle_->setAccessibleName(inspectorToggle_->toolTip());
    tools_->setVisible(!fly);
    viewBar_->setVisible(!fly);
    // The fly view shows only in Fly mode and only when one is set; otherwise the edit view is
    // shown, then the placeholder.
    if (fly && fly_) stack_->setCurrentWidget(fly_);
    else if (view_) stack_->setCurrentWidget(view_);
    else stack_->setCurrentWidget(noView_);
    placeOverlays();
}

void EditorShell::placeOverlays() {
    if (!viewArea_) return;
    QRect area = viewArea_->rect();
    // The stack fills the area, and every overlay is placed on top of it.
    stack_->setGeometry(area);
    railToggle_->move(8, 8);
    int right = area.width() - 8;
    if (inspector_->isVisible()) {
        // The Inspector is the area's height less 8 px margins, but never under 120 px.
        int h = std::max(120, area.height() - 16);
        inspector_->setGeometry(area.width() - Inspector::WIDTH - 8, 8, Inspector::WIDTH, h);
        right = inspector_->x() - 8;
    }
    inspectorToggle_->adjustSize();
    inspectorToggle_->move(right - inspectorToggle_->width(), 8);
    status_->adjustSize();
    status_->move((area.width() - status_->width()) / 2, 8);
    viewBar_->adjustSize();
    viewBar_->move((area.width() - viewBar_->width()) / 2, area.height() - viewBar_->height() - 12);
    // The Tools panel stays inside the view and off the Inspector.
    tools_->adjustSize();
    QPoint wanted = toolsWanted_.value_or(QPoint(12, 60));
    // With a 1000 px area, the Inspector at x 700 and a 200 px panel, x can go up to 496, so a
    // wanted 600 becomes 496; when the limit falls under 4, the panel sits at 4.
    int most = (inspector_->isVisible() ? inspector_->x() : area.width()) - tools_->width() - 4;
    int x = std::clamp(wanted.x(), 4, std::max(4, most));
    int y = std::clamp(wanted.y(), 4, std::max(4, area.height() - tools_->height() - 4));
    tools_->move(x, y);
    // Over the view, in this order; raised only when the order changed, as raising repaints.
    if (viewArea_->children() != stackedOrder_) {
        QWidget* const order[] = {railToggle_, inspector_, inspectorToggle_, status_, viewBar_, tools_};
        for (QWidget* w : order) w->raise();
        // The children list is stored after raising, so the next call finds it unchanged and
        // raises nothing.
        stackedOrder_ = viewArea_->children();
    }
}

void EditorShell::resizeEvent(QResizeEvent* event) {
    // A width change can cross NARROW_PX, so visibility is decided again.
    QWidget::resizeEvent(event);
    refreshLayout();
}

}  // namespace cubrik
