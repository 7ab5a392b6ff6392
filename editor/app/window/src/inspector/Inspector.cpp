/*
 * Builds the side panel that edits the selection. One page holds a box's fields, which also serve
 * the new-primitive form, and another holds a thing's fields; one page shows at a time. The show
 * methods fill the controls from a value and set formMode_ and thingMode_. Each control's handler
 * copies the held value, applies one change through editRoom, editForm or editThing, and emits the
 * copy only when it differs. The panel doesn't update its held value itself; it waits for the next
 * show call. NumberField is an integer entry with step arrows that reports bounded values through
 * valueSet.
 */
#include "cubrik/app/window/Inspector.h"

#include "cubrik/app/window/CharLimit.h"
#include "cubrik/doc/Limits.h"

#include "cubrik/tools/NewPrimitive.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace cubrik {

namespace {

// Passes the length explicitly, so the view needn't end with a null character.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    // With plain text, a name that looks like markup is shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

// A titled row: the title above its controls.
QWidget* titledRow(const QString& title, QWidget* parent, QBoxLayout** content) {
    // The returned row holds a vertical column with the title label (left out when the title is
    // empty) and below it a horizontal line, which goes back through *content for the caller to
    // fill.
    auto* row = new QWidget(parent);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (!title.isEmpty()) {
        QLabel* t = plainLabel(title, row);
        t->setObjectName("fieldTitle");
        column->addWidget(t);
    }
    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    column->addLayout(line);
    *content = line;
    return row;
}

// Each button's id is its name's index, and the handlers cast ids straight to enum values or table
// indices, so the names must be listed in that order. A null `into` leaves the buttons' placement
// to the caller.
QButtonGroup* choiceGroup(const QStringList& names, QBoxLayout* into, QWidget* parent) {
    auto* group = new QButtonGroup(parent);
    group->setExclusive(true);
    for (int i = 0; i < names.size(); ++i) {
        auto* b = new QToolButton(parent);
        b->setText(names[i]);
        b->setCheckable(true);
        b->setObjectName("choice");
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        group->addButton(b, i);
        if (into) into->addWidget(b);
    }
    return group;
}

QToolButton* onOff(const QString& text, const QString& hint, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setCheckable(true);
    b->setToolTip(hint);
    b->setObjectName("choice");
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

// Turns -0.0 into 0.0 so a field reads "0" and not "-0". The comparison is true for both zeros.
double noMinusZero(double v) { return v == 0 ? 0.0 : v; }

}  // namespace

// ---- NumberField ----

NumberField::NumberField(const QString& accessibleName, FieldBounds bounds, QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), bounds_(bounds) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    edit_->setAccessibleName(accessibleName);
    edit_->setObjectName("numberField");
    edit_->setMinimumWidth(28);
    row->addWidget(edit_, 1);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    // The up arrow steps by +1 and the down arrow by -1 times step_. Auto-repeat keeps stepping
    // while an arrow is held, and each step starts from shown_.
    for (int sign : {1, -1}) {
        auto* b = new QToolButton(this);
        b->setText(sign > 0 ? "▴" : "▾");
        b->setObjectName("fieldArrow");
        b->setFixedSize(14, 12);
        b->setAutoRaise(true);
        // NoFocus keeps an arrow click from taking focus from the line edit.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        connect(b, &QToolButton::clicked, this, [this, sign] { stepBy(sign); });
        arrows->addWidget(b);
    }
    row->addLayout(arrows);
    // editingFinished comes on Return or when focus is lost; apply does nothing unless the user
    // changed the text.
    connect(edit_, &QLineEdit::editingFinished, this, &NumberField::apply);
}

void NumberField::setValue(double v) {
    // shown_ updates even when the text is left alone, so revert and stepBy use the newest value.
    shown_ = v;
    // Never rewrite a field the user is typing in.
    if (edit_->hasFocus() && edit_->isModified()) return;
    // Ten significant digits in 'g' form: 12.5 shows as "12.5", and 100000 shows as "100000".
    edit_->setText(QString::number(v, 'g', 10));
    edit_->setModified(false);
}

void NumberField::revert() {
    edit_->setText(QString::number(shown_, 'g', 10));
    edit_->setModified(false);
}

// fieldValue parses the text against bounds_. Text it rejects is replaced by the last shown value.
// An accepted value is written back as a whole number and emitted only when it differs from
// shown_.
void NumberField::apply() {
    if (!edit_->isModified()) return;
    edit_->setModified(false);
    std::optional<int> v = fieldValue(edit_->text().toStdString(), bounds_);
    if (!v) {
        revert();
        return;
    }
    edit_->setText(QString::number(*v));
    if (*v != shown_) emit valueSet(*v);
}

void NumberField::stepBy(int sign) {
    double base = shown_;
    // Rounds the shown value and adds the step in long long, so the sum can't overflow int before
    // the clamp. For example, shown 37 with step 15 goes up to 52. At a bound the clamp leaves the
    // value unchanged, and nothing is emitted.
    long long next = static_cast<long long>(std::llround(base)) + sign * step_;
    int v = static_cast<int>(std::clamp<long long>(next, bounds_.least, bounds_.most));
    if (v != shown_) emit valueSet(v);
}

// ---- Inspector ----

Inspector::Inspector(QWidget* parent) : QWidget(parent) {
    setObjectName("inspector");
    setAccessibleName("Inspector");
    setFixedWidth(WIDTH);
    build();
}

// Lays out a scroll area holding the heading, the box page and the thing page. Each row that some
// selection hides is kept as a member, so showForm and showRoom can switch it on or off.
void Inspector::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The panel has a fixed width, so the content is made to fit the width instead of scrolling
    // sideways.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* body = new QWidget(scroll);
    body->setObjectName("inspectorBody");
    scroll->setWidget(body);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(12);

    heading_ = plainLabel("Selection", body);
    heading_->setObjectName("inspectorHeading");
    column->addWidget(heading_);

    // A box's fields, or a thing's: one page shows at a time.
    QVBoxLayout* bodyColumn = column;
    // From here `column` is the box page's layout. bodyColumn stays the outer column, for the
    // thing page and the closing stretch.
    roomPage_ = new QWidget(body);
    column = new QVBoxLayout(roomPage_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    bodyColumn->addWidget(roomPage_);

    QBoxLayout* line = nullptr;
    // Rows are created on body, but adding them to the page's layout makes them children of
    // roomPage_.
    QWidget* kindRow = titledRow("Kind", body, &line);
    kind_ = choiceGroup({"Space", "Solid"}, line, kindRow);
    column->addWidget(kindRow);

    // Two rows of two, so that the four names fit the panel's width.
    QWidget* shapeRow = titledRow("Shape", body, &line);
    QStringList shapeNames;
    // Shape buttons take their ids from SHAPES' order, and setShape indexes SHAPES by id. The show
    // methods pick a button by the Shape's value, so the two orders are taken to agree.
    for (const ShapeRow& s : SHAPES) shapeNames << qs(s.name);
    auto* shapeGrid = new QGridLayout;
    shapeGrid->setSpacing(4);
    line->addLayout(shapeGrid, 1);
    shape_ = choiceGroup(shapeNames, nullptr, shapeRow);
    // With four shapes, i / 2 and i % 2 place the buttons at (0,0), (0,1), (1,0) and (1,1).
    for (int i = 0; i < shapeNames.size(); ++i) shapeGrid->addWidget(shape_->button(i), i / 2, i % 2);
    column->addWidget(shapeRow);

    sidesRow_ = titledRow("Sides", body, &line);
    // The bounds start at 3 to 64; the show methods raise the lower bound to what each shape's row
    // needs.
    sides_ = new NumberField("Sides", {3, 64}, sidesRow_);
    line->addWidget(sides_);
    column->addWidget(sidesRow_);

    fitRow_ = titledRow({}, body, &line);
    fit_ = onOff("Fit", "Right across the room, square to the face it's put on", fitRow_);
    line->addWidget(fit_);
    column->addWidget(fitRow_);
    snapRow_ = titledRow({}, body, &line);
    snap_ = onOff("Snap", "Line its corners, edges and middles up with the face it goes on (S)",
                  snapRow_);
    line->addWidget(snap_);
    column->addWidget(snapRow_);

    themeRow_ = titledRow("Textures", body, &line);
    theme_ = new QComboBox(themeRow_);
    theme_->setAccessibleName("Textures");
    for (const ThemeRow& t : THEMES) theme_->addItem(qs(t.name));
    line->addWidget(theme_);
    column->addWidget(themeRow_);

    energyRow_ = titledRow({}, body, &line);
    energy_ = onOff("Energy centre", "Refuels a ship's energy inside this box", energyRow_);
    line->addWidget(energy_);
    column->addWidget(energyRow_);

    insideRow_ = titledRow("Inside other boxes", body, &line);
    // In the order of SideKind; doors on a second line, as five don't fit one.
    inside_ = choiceGroup({"Open", "Grate", "Illusion", "Door", "Exit"}, nullptr, insideRow_);
    auto* doors = new QHBoxLayout;
    doors->setSpacing(4);
    // Ids 0 to 2 (Open, Grate, Illusion) go on the title line. Door and Exit go on a second line,
    // which is added to the row's vertical column from titledRow and so sits underneath.
    for (QAbstractButton* b : inside_->buttons()) (inside_->id(b) < 3 ? line : doors)->addWidget(b);
    static_cast<QBoxLayout*>(insideRow_->layout())->addLayout(doors);
    inside_->button(static_cast<int>(SideKind::Door))->setToolTip("Opens when a ship flies at it");
    inside_->button(static_cast<int>(SideKind::Exit))
        ->setToolTip("Locked until the reactor is destroyed; flying through it ends the level");
    column->addWidget(insideRow_);

    keyRow_ = titledRow("Key", body, &line);
    key_ = choiceGroup({"None", "Blue", "Red", "Gold"}, line, keyRow_);
    column->addWidget(keyRow_);

    grateRow_ = titledRow({}, body, &line);
    grate_ = new QComboBox(grateRow_);
    grate_->setAccessibleName("Grate texture");
    // Each item carries the grate's id as its data. The handler reads that id, and showRoom finds
    // the item by it, so a combo index need not match an id.
    for (const GrateRow& g : GRATES) grate_->addItem(qs(g.name), g.id);
    line->addWidget(grate_);
    column->addWidget(grateRow_);

    facesRow_ = new QWidget(body);
    auto* facesColumn = new QVBoxLayout(facesRow_);
    facesColumn->setContentsMargins(0, 0, 0, 0);
    QLabel* facesTitle = plainLabel("Faces", facesRow_);
    facesTitle->setObjectName("fieldTitle");
    facesColumn->addWidget(facesTitle);
    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    // FACE_GRID sets the on-screen order in three columns and two rows. faceCells_ is indexed by
    // the face's value, so showRoom can reach a cell by FaceId.
    for (int i = 0; i < 6; ++i) {
        FaceId f = FACE_GRID[i];
        auto* cell = new QToolButton(facesRow_);
        cell->setObjectName("faceCell");
        cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        cell->setMinimumHeight(38);
        cell->setProperty("face", static_cast<int>(f));
        // The filter lets hovering over or focusing a cell highlight that face through
        // faceHovered.
        cell->installEventFilter(this);
        connect(cell, &QToolButton::clicked, this, [this, f, cell] {
            // Cells that showRoom made uncheckable ignore clicks. For the others, isChecked
            // already holds the state after the click.
            if (!cell->isCheckable()) return;
            bool on = cell->isChecked();
            editRoom([f, on](Room& r) { r = withFaceSwitched(r, f, on); });
        });
        faceCells_[static_cast<int>(f)] = cell;
        grid->addWidget(cell, i / 3, i % 3);
    }
    facesColumn->addLayout(grid);
    column->addWidget(facesRow_);

    // Builds one row of x, y and z fields with accessible names such as "Size x". `line` is
    // captured by reference because titledRow overwrites it for each row.
    auto xyz = [&](const QString& title, FieldBounds bounds, std::array<NumberField*, 3>& fields) {
        QWidget* row = titledRow(title, body, &line);
        const char* axes[3] = {"x", "y", "z"};
        for (int k = 0; k < 3; ++k) {
            QLabel* axis = plainLabel(axes[k], row);
            axis->setObjectName("axisMark");
            line->addWidget(axis);
            fields[k] = new NumberField(title + " " + axes[k], bounds, row);
            line->addWidget(fields[k], 1);
        }
        column->addWidget(row);
        return row;
    };
    positionRow_ = xyz("Position", POSITION_FIELD, position_);
    xyz("Size", SIZE_FIELD, size_);
    turnRow_ = xyz("Turn (degrees)", TURN_FIELD, turn_);
    // The turn arrows step 15 degrees; showRoom sets the step of position and size to the grid,
    // but never the turn's.
    for (NumberField* t : turn_) t->setStep(15);
    squareUp_ = new QPushButton("Square up", body);
    column->addWidget(squareUp_);
    onlySolids_ = plainLabel("Only solids turn: make this one Solid to turn it.", body);
    onlySolids_->setWordWrap(true);
    onlySolids_->setObjectName("note");
    column->addWidget(onlySolids_);

    orderRow_ = titledRow({}, body, &line);
    backward_ = new QPushButton("Send backward", orderRow_);
    forward_ = new QPushButton("Bring forward", orderRow_);
    line->addWidget(backward_);
    line->addWidget(forward_);
    column->addWidget(orderRow_);

    faceRow_ = titledRow("Face", body, &line);
    faceName_ = plainLabel({}, faceRow_);
    faceName_->setWordWrap(true);
    line->addWidget(faceName_, 1);
    insert_ = new QPushButton("Insert", faceRow_);
    line->addWidget(insert_);
    column->addWidget(faceRow_);

    nameRow_ = titledRow("Name", body, &line);
    name_ = new QLineEdit(nameRow_);
    name_->setAccessibleName("Name");
    // The name is capped at ROOM_TEXT_CHARS characters, counted as characters rather than UTF-16
    // units.
    limitChars(name_, int(ROOM_TEXT_CHARS));
    name_->setProperty(APPLIES_EACH_KEY, true);
    line->addWidget(name_);
    column->addWidget(nameRow_);

    actionsRow_ = titledRow({}, body, &line);
    auto* duplicate = new QPushButton("Duplicate", actionsRow_);
    auto* remove = new QPushButton("Delete", actionsRow_);
    line->addWidget(duplicate);
    line->addWidget(remove);
    column->addWidget(actionsRow_);

    // The thing page goes after the box page in the outer column. The final stretch keeps
    // whichever page shows at the top.
    buildThingPage(body, bodyColumn);
    bodyColumn->addStretch(1);

    // ---- What each control sets ----
    connect(kind_, &QButtonGroup::idClicked, this, [this](int id) {
        // Id 1 is "Solid" and 0 is "Space". The same click edits the form or the room, depending
        // on the mode.
        bool solid = id == 1;
        if (formMode_) editForm([solid](NewPrimitiveForm& f) { f.solid = solid; });
        else editRoom([solid](Room& r) { r.solid = solid; });
    });
    connect(shape_, &QButtonGroup::idClicked, this,
            [this](int id) { setShape(SHAPES[static_cast<size_t>(id)].shape); });
    connect(sides_, &NumberField::valueSet, this, [this](int v) {
        if (formMode_) editForm([v](NewPrimitiveForm& f) { f.sideCount = v; });
        else editRoom([v](Room& r) { r.sideCount = v; });
    });
    connect(fit_, &QToolButton::clicked, this,
            [this](bool on) { editForm([on](NewPrimitiveForm& f) { f.fit = on; }); });
    connect(snap_, &QToolButton::clicked, this,
            [this](bool on) { editForm([on](NewPrimitiveForm& f) { f.snap = on; }); });
    connect(theme_, &QComboBox::activated, this, [this](int i) {
        editRoom([i](Room& r) { r.theme = THEMES[static_cast<size_t>(i)].theme; });
    });
    connect(inside_, &QButtonGroup::idClicked, this, [this](int id) {
        editRoom([id](Room& r) { r.sides = static_cast<SideKind>(id); });
    });
    connect(key_, &QButtonGroup::idClicked, this,
            [this](int id) { editRoom([id](Room& r) { r.key = static_cast<DoorKey>(id); }); });
    connect(energy_, &QToolButton::clicked, this, [this](bool on) { editRoom([on](Room& r) { r.energy = on; }); });
    connect(grate_, &QComboBox::activated, this, [this](int i) {
        int id = grate_->itemData(i).toInt();
        editRoom([id](Room& r) { r.grate = id; });
    });
    // Field k maps to the level's axes as x, then z, then y. For example, typing 8 in "Position y"
    // sets r.z to 8. Sizes map the same way, to w, d, h for a room and w, l, h for the form.
    for (int k = 0; k < 3; ++k) {
        // The user's y is the level's z (deep) and the user's z the level's y (up).
        connect(position_[k], &NumberField::valueSet, this, [this, k](int v) {
            editRoom([k, v](Room& r) { (k == 0 ? r.x : k == 1 ? r.z : r.y) = v; });
        });
        connect(size_[k], &NumberField::valueSet, this, [this, k](int v) {
            if (formMode_) editForm([k, v](NewPrimitiveForm& f) { (k == 0 ? f.w : k == 1 ? f.l : f.h) = v; });
            else editRoom([k, v](Room& r) { (k == 0 ? r.w : k == 1 ? r.d : r.h) = v; });
        });
        connect(turn_[k], &NumberField::valueSet, this, [this, k](int v) {
            editRoom([k, v](Room& r) {
                // Converts the stored rotation to shown degrees, replaces one axis and converts
                // back. If every axis comes back zero, the room keeps no rotation at all, as
                // Square up leaves it.
                std::array<double, 3> shown = turnShown(r.rot);
                shown[k] = v;
                std::array<double, 3> rot = turnWritten(shown);
                if (rot[0] == 0 && rot[1] == 0 && rot[2] == 0) r.rot.reset();
                else r.rot = rot;
            });
        });
    }
    connect(squareUp_, &QPushButton::clicked, this, [this] { editRoom([](Room& r) { r.rot.reset(); }); });
    connect(backward_, &QPushButton::clicked, this, &Inspector::sendBackward);
    connect(forward_, &QPushButton::clicked, this, &Inspector::bringForward);
    connect(insert_, &QPushButton::clicked, this, &Inspector::insert);
    connect(duplicate, &QPushButton::clicked, this, &Inspector::duplicate);
    connect(remove, &QPushButton::clicked, this, &Inspector::remove);
    // Every keystroke in the name is one change.
    connect(name_, &QLineEdit::textEdited, this, &Inspector::nameTyped);
}

// Builds the thing page the same way as the box page: type, position with the same axis swap and
// bounds, facing in 45-degree steps, then Duplicate and Delete. The page starts hidden.
void Inspector::buildThingPage(QWidget* body, QVBoxLayout* bodyColumn) {
    thingPage_ = new QWidget(body);
    auto* column = new QVBoxLayout(thingPage_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    bodyColumn->addWidget(thingPage_);
    QBoxLayout* line = nullptr;

    thingTypeRow_ = titledRow("Type", thingPage_, &line);
    thingType_ = new QComboBox(thingTypeRow_);
    thingType_->setAccessibleName("Type");
    line->addWidget(thingType_);
    column->addWidget(thingTypeRow_);

    QWidget* at = titledRow("Position", thingPage_, &line);
    const char* axes[3] = {"x", "y", "z"};
    for (int k = 0; k < 3; ++k) {
        QLabel* axis = plainLabel(axes[k], at);
        axis->setObjectName("axisMark");
        line->addWidget(axis);
        thingAt_[k] = new NumberField(QStringLiteral("Position ") + axes[k], POSITION_FIELD, at);
        line->addWidget(thingAt_[k], 1);
    }
    column->addWidget(at);

    QWidget* facingRow = titledRow("Facing (degrees)", thingPage_, &line);
    facing_ = new NumberField("Facing", TURN_FIELD, facingRow);
    facing_->setStep(45);
    line->addWidget(facing_, 1);
    column->addWidget(facingRow);

    QWidget* actions = titledRow({}, thingPage_, &line);
    auto* duplicate = new QPushButton("Duplicate", actions);
    auto* remove = new QPushButton("Delete", actions);
    line->addWidget(duplicate);
    line->addWidget(remove);
    column->addWidget(actions);
    thingPage_->hide();

    // The index is a row of ROBOTS or POWERUPS, whichever list showThing last put in the combo.
    connect(thingType_, &QComboBox::activated, this,
            [this](int i) { editThing([i](Thing& t) { t.type = i; }); });
    for (int k = 0; k < 3; ++k) {
        // As for boxes: the user's y is the level's z (deep) and the user's z the level's y (up).
        connect(thingAt_[k], &NumberField::valueSet, this, [this, k](int v) {
            editThing([k, v](Thing& t) { (k == 0 ? t.at.x : k == 1 ? t.at.z : t.at.y) = v; });
        });
    }
    connect(facing_, &NumberField::valueSet, this, [this](int v) { editThing([v](Thing& t) { t.facing = v; }); });
    connect(duplicate, &QPushButton::clicked, this, &Inspector::duplicate);
    connect(remove, &QPushButton::clicked, this, &Inspector::remove);
}

// Works only while a thing is shown. It emits a changed copy and never the unchanged one.
void Inspector::editThing(const std::function<void(Thing&)>& change) {
    if (!thingMode_) return;
    Thing next = thing_;
    change(next);
    if (next == thing_) return;
    emit thingEdited(next);
}

// Switches to the thing page, leaving form and room mode, and fills it from `t`. The grid step
// becomes the position arrows' step.
void Inspector::showThing(const Thing& t, int gridStep) {
    formMode_ = false;
    thingMode_ = true;
    thing_ = t;
    roomPage_->hide();
    thingPage_->show();
    heading_->setText(QString::fromStdString(thingName(t)));
    // Only robots and powerups have a type list. thingTypesOf_ remembers which list the combo
    // holds, so it is refilled only when the kind changes; for example, showing two robots in turn
    // keeps the list.
    const bool typed = t.kind == ThingKind::Robot || t.kind == ThingKind::Powerup;
    thingTypeRow_->setVisible(typed);
    if (typed && thingTypesOf_ != t.kind) {
        thingType_->clear();
        if (t.kind == ThingKind::Robot)
            for (const RobotRow& r : ROBOTS) thingType_->addItem(qs(r.name));
        else
            for (const PowerupRow& p : POWERUPS) thingType_->addItem(qs(p.name));
        thingTypesOf_ = t.kind;
    }
    // setCurrentIndex doesn't send activated, so filling the combo edits nothing.
    if (typed) thingType_->setCurrentIndex(t.type);
    // The fields show x, z, y, the same swap as the handlers.
    const double at[3] = {t.at.x, t.at.z, t.at.y};
    for (int k = 0; k < 3; ++k) {
        thingAt_[k]->setStep(gridStep);
        thingAt_[k]->setValue(at[k]);
    }
    facing_->setValue(noMinusZero(t.facing));
}

// Ignored in form mode. Because of the equality check, clicking a choice that is already checked
// emits nothing.
void Inspector::editRoom(const std::function<void(Room&)>& change) {
    if (formMode_) return;
    Room next = current_.room;
    change(next);
    if (next == current_.room) return;
    emit roomEdited(next);
}

// The form's mirror of editRoom: ignored outside form mode, and emits only a changed form.
void Inspector::editForm(const std::function<void(NewPrimitiveForm&)>& change) {
    if (!formMode_) return;
    NewPrimitiveForm next = form_;
    change(next);
    if (next == form_) return;
    emit formEdited(next);
}

void Inspector::setShape(Shape shape) {
    if (formMode_) {
        // In form mode, tools::withShape decides how the rest of the form follows the new shape.
        editForm([shape](NewPrimitiveForm& f) { f = tools::withShape(f, shape); });
    } else {
        // "Cube" takes the shape away; the side count stays, unused.
        editRoom([shape](Room& r) {
            r.shape = shape;
            // For a shaped result, sidesKeptFor fits the old count to the new shape.
            if (shape != Shape::Box) r.sideCount = tools::sidesKeptFor(shape, r.sideCount);
        });
    }
}

// Form mode shows only kind, shape, sides, fit, snap and size; the loop below hides every other
// row. Fit shows only for a solid.
void Inspector::showForm(const NewPrimitiveForm& form, int gridStep) {
    formMode_ = true;
    form_ = form;
    heading_->setText("New primitive");
    thingMode_ = false;
    thingPage_->hide();
    roomPage_->show();
    bool solid = form.solid;
    kind_->button(solid ? 1 : 0)->setChecked(true);
    Shape shape = form.shape.value_or(Shape::Box);
    // Polygon has no button of its own and checks Cylinder's; a form with no shape counts as Box.
    shape_->button(static_cast<int>(shape == Shape::Polygon ? Shape::Cylinder : shape))->setChecked(true);
    bool isShaped = shape != Shape::Box;
    sidesRow_->setVisible(isShaped);
    if (isShaped) {
        // A probe Room lets sidesOf work out the count to show for the form's shape and side
        // count.
        Room probe;
        probe.shape = shape;
        probe.sideCount = form.sideCount;
        sides_->setBounds({shapeRow(shape).least, 64});
        sides_->setValue(sidesOf(probe));
    }
    fitRow_->setVisible(solid);
    fit_->setChecked(form.fit);
    snapRow_->setVisible(true);
    snap_->setChecked(form.snap);
    for (QWidget* w : {themeRow_, insideRow_, keyRow_, energyRow_, grateRow_, facesRow_, positionRow_, turnRow_,
                       static_cast<QWidget*>(squareUp_), static_cast<QWidget*>(onlySolids_),
                       orderRow_, faceRow_, nameRow_, actionsRow_})
        w->hide();
    const int sizes[3] = {form.w, form.l, form.h};
    for (int k = 0; k < 3; ++k) {
        size_[k]->setStep(gridStep);
        size_[k]->setValue(sizes[k]);
    }
}

// Fills every box control from `shown`. Which rows show depends on kind and sides. A Space with
// Door sides shows Inside, Key, Energy and Faces but not Turn; a Solid hides those four and shows
// Turn.
void Inspector::showRoom(const InspectorRoom& shown, const QString& gizmo, int gridStep) {
    formMode_ = false;
    current_ = shown;
    const Room& r = shown.room;
    heading_->setText("Selection");
    thingMode_ = false;
    thingPage_->hide();
    roomPage_->show();
    kind_->button(r.solid ? 1 : 0)->setChecked(true);
    Shape shape = r.shape == Shape::Polygon ? Shape::Cylinder : r.shape;
    shape_->button(static_cast<int>(shape))->setChecked(true);
    bool isShaped = shaped(r);
    sidesRow_->setVisible(isShaped);
    if (isShaped) {
        sides_->setBounds({shapeRow(r.shape).least, 64});
        sides_->setValue(sidesOf(r));
    }
    fitRow_->hide();
    snapRow_->hide();
    themeRow_->show();
    theme_->setCurrentIndex(static_cast<int>(r.theme));
    insideRow_->setVisible(!r.solid);
    inside_->button(static_cast<int>(r.sides))->setChecked(true);
    keyRow_->setVisible(!r.solid && r.sides == SideKind::Door);
    key_->button(static_cast<int>(r.key))->setChecked(true);
    energyRow_->setVisible(!r.solid);
    energy_->setChecked(r.energy);
    grateRow_->setVisible(!r.solid && r.sides == SideKind::Grate);
    // When findData finds no item it returns -1, and max picks the first item instead.
    grate_->setCurrentIndex(std::max(0, grate_->findData(grateOf(r))));
    facesRow_->setVisible(!r.solid && r.sides != SideKind::Open);
    for (int i = 0; i < 6; ++i) {
        auto f = static_cast<FaceId>(i);
        // faceCell works out each cell's text, whether it toggles, its state, hint and accessible
        // name from the room and that face's entry in shown.faces.
        FaceCell cell = faceCell(r, f, shown.faces[static_cast<size_t>(i)]);
        QToolButton* b = faceCells_[static_cast<size_t>(i)];
        b->setText(qs(BOX_FACES[static_cast<size_t>(i)].name) + "\n" + QString::fromStdString(cell.shown));
        b->setCheckable(cell.toggle);
        b->setChecked(cell.toggle && cell.on);
        b->setToolTip(QString::fromStdString(cell.hint));
        b->setAccessibleName(QString::fromStdString(cell.accessibleName));
    }
    positionRow_->show();
    // Shown in x, z, y order, matching the handlers' swap; sizes use w, d, h.
    const int position[3] = {r.x, r.z, r.y};
    const int sizes[3] = {r.w, r.d, r.h};
    std::array<double, 3> turn = turnShown(r.rot);
    for (int k = 0; k < 3; ++k) {
        position_[k]->setStep(gridStep);
        position_[k]->setValue(position[k]);
        size_[k]->setStep(gridStep);
        size_[k]->setValue(sizes[k]);
        turn_[k]->setValue(noMinusZero(turn[k]));
    }
    turnRow_->setVisible(r.solid);
    squareUp_->setVisible(turned(r));
    onlySolids_->setVisible(!r.solid && gizmo == "rotate");
    orderRow_->show();
    backward_->setEnabled(shown.canSendBackward);
    forward_->setEnabled(shown.canBringForward);
    // A turned box hides the face row and its Insert button.
    faceRow_->setVisible(!turned(r));
    faceName_->setText(shown.face ? qs(BOX_FACES[static_cast<size_t>(*shown.face)].name)
                                  : "Click one in the view, or ← →");
    insert_->setEnabled(shown.face.has_value());
    insert_->setToolTip(shown.face ? "Add a copy against this face (I)"
                                   : "Pick a face to add a copy against it (I)");
    nameRow_->show();
    QString name = QString::fromStdString(r.name);
    // setText would move the caret to the end. Skipping it when the names match keeps the echo of
    // the user's own typing from disturbing their edit.
    if (name_->text() != name) name_->setText(name);
    actionsRow_->show();
}

// Hovering or focusing a face cell emits its face, read from the "face" property set in build;
// leaving or losing focus emits no face. The event always goes on to the base class.
bool Inspector::eventFilter(QObject* watched, QEvent* event) {
    auto* cell = qobject_cast<QToolButton*>(watched);
    if (cell && cell->objectName() == "faceCell") {
        auto face = static_cast<FaceId>(cell->property("face").toInt());
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::FocusIn: emit faceHovered(face); break;
        case QEvent::Leave:
        case QEvent::FocusOut: emit faceHovered(std::nullopt); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace cubrik
