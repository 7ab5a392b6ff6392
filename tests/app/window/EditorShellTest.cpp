// The editor window around the editor's state, under a real display.
#include "../FakeHost.h"

#include "cubrik/app/window/EditorShell.h"
#include "cubrik/app/window/Panels.h"
#include "cubrik/app/window/TitleBar.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace cubrik;

namespace {

// Makes a shared const box with the given id, name, corner and size; a solid box carries the Solid
// badge in the rail.
RoomRef room(std::string id, std::string name, int x, int y, int z, int w, int h, int d,
             bool solid = false) {
    Room r;
    r.id = std::move(id);
    r.name = std::move(name);
    r.x = x, r.y = y, r.z = z, r.w = w, r.h = h, r.d = d;
    r.solid = solid;
    return std::make_shared<const Room>(r);
}

// Three boxes: Hall, Tunnel starting at x 120 where Hall's width ends, and the solid Pillar within
// Hall's span.
BlockoutRef starter() {
    auto b = std::make_shared<Blockout>();
    b->id = "abc1234";
    b->name = "Hall of pipes";
    b->rooms = {room("r1", "Hall", 0, 0, 0, 120, 60, 120), room("r2", "Tunnel", 120, 20, 40, 120, 20, 40),
                room("r3", "Pillar", 40, 0, 40, 20, 60, 20, true)};
    return b;
}

// 2000 boxes in a row, the first far from the rest: every other box is cut off from it.
BlockoutRef firstBoxAway() {
    auto b = std::make_shared<Blockout>();
    b->name = "Long row";
    // Box 0 sits at x -5000, and box i > 0 sits at 40 i with width 40, so boxes 1 to 1999 meet end
    // to end and only box 0 stands apart.
    for (int i = 0; i < 2000; ++i)
        b->rooms.push_back(room("r" + std::to_string(i), "Box " + std::to_string(i + 1),
                                i == 0 ? -5000 : 40 * i, 0, 0, 40, 40, 40));
    return b;
}

// A build as though every box but the first failed to connect: 1999 problems, each naming its box,
// then one note flagged true with no box, for 2000 rows in all.
ShellBuild unconnected(const Blockout& b) {
    ShellBuild built;
    built.ofPresent = true;
    built.segments = 2000;
    built.hasBytes = true;
    for (std::size_t i = 1; i < b.rooms.size(); ++i)
        built.problems.push_back({b.rooms[i]->name + " doesn't connect to Box 1.", false, b.rooms[i]->id});
    built.problems.push_back({"2,000 segments: Descent and Descent II load up to 900, so this needs "
                              "a source port that allows more.", true, std::nullopt});
    return built;
}

// Where screenshots go when asked for: CUBRIK_SHOTS names a folder.
void shoot(QWidget& w, const QString& name) {
    QString dir = qEnvironmentVariable("CUBRIK_SHOTS");
    if (dir.isEmpty()) return;
    // The folder is made first, because QImage::save fails when the folder doesn't exist.
    QDir().mkpath(dir);
    w.grab().save(dir + "/" + name + ".png");
}

}  // namespace

class EditorShellTest : public QObject {
    Q_OBJECT

    test::FakeHost host_;
    // Shared, because the shell is given the same editor the test drives.
    std::shared_ptr<Editor> editor_;
    std::unique_ptr<EditorShell> shell_;

    void press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(w, key, mods);
    }

private slots:
    // Each test gets a fresh ready editor on starter() and a shell shown at 1360 by 860; the
    // footer hint test is written for this width.
    void init() {
        editor_ = std::make_shared<Editor>(starter());
        editor_->setReady();
        shell_ = std::make_unique<EditorShell>(host_, editor_);
        shell_->resize(1360, 860);
        shell_->show();
        QVERIFY(QTest::qWaitForWindowExposed(shell_.get()));
        // Activated so that key clicks reach the shell's focus widget.
        shell_->activateWindow();
    }

    void cleanup() { shell_.reset(); }

    void showsTheLevel() {
        QCOMPARE(shell_->nameField()->text(), QString("Hall of pipes"));
        // The window title is the level name followed by " - Cubrik".
        QCOMPARE(host_.fakeWindow().title, std::string("Hall of pipes - Cubrik"));
        QCOMPARE(shell_->rail()->rooms()->rowCount(), 3);
        QCOMPARE(shell_->rail()->rooms()->index(2).data(RoomListModel::BadgeRole).toString(),
                 QString("Solid"));
        // No build has been set yet, so export stays disabled.
        QVERIFY(!shell_->exportButton()->isEnabled());
        // Nothing is selected at start, so the inspector stays hidden.
        QVERIFY(!shell_->inspector()->isVisible());
        shoot(*shell_, "shell-idle");
    }

    void nameKeystrokesAreStepsAndTypingIsNotACommand() {
        shell_->nameField()->setFocus();
        shell_->nameField()->selectAll();
        // selectAll makes the first letter typed replace the whole name.
        QTest::keyClicks(shell_->nameField(), "Mm");
        // M in a text field types an m: no gizmo change, two undo steps.
        QCOMPARE(shell_->nameField()->text(), QString("Mm"));
        QCOMPARE(editor_->present()->name, std::string("Mm"));
        // Each keystroke commits its own step: "M" and then "Mm" make two.
        QCOMPARE(editor_->history().pastSize(), size_t(2));
        QCOMPARE(host_.fakeWindow().title, std::string("Mm - Cubrik"));
    }

    // Names from a file with controls in them: shown with visible marks, each on one line, in
    // the title, the level name, the Project rail and messages.
    void hostileNamesAreShownNotObeyed() {
        // A copy of the present level is changed and committed as one step.
        auto next = std::make_shared<Blockout>(*editor_->present());
        next->name = "Level\u202Egnp.exe";
        next->rooms[0] = room("r1", "Hall\nTunnel", 0, 0, 0, 120, 60, 120);
        next->rooms[1] = room("r2", "a\u2066b\tc", 120, 20, 40, 120, 20, 40);
        QVERIFY(editor_->commit(next).ok());
        // Controls are shown as ‹U+XXXX› marks, so U+202E appears as the mark ‹U+202E› inside the
        // text.
        const std::string shownLevel = "Level\u2039U+202E\u203Agnp.exe";
        QCOMPARE(host_.fakeWindow().title, shownLevel + " - Cubrik");
        QCOMPARE(shell_->nameField()->text().toStdString(), shownLevel);
        auto* rooms = shell_->rail()->rooms();
        // The newline becomes ‹U+000A›, keeping the name on one row.
        QCOMPARE(rooms->index(0).data(Qt::DisplayRole).toString().toStdString(),
                 std::string("Hall\u2039U+000A\u203ATunnel"));
        QCOMPARE(rooms->index(1).data(Qt::DisplayRole).toString().toStdString(),
                 std::string("a\u2039U+2066\u203Ab\u2039U+0009\u203Ac"));
        // The rows keep one height: a name never spills onto the next.
        auto* list = shell_->rail()->findChild<QListView*>();
        QVERIFY(list);
        // Row 0, which holds the newline, and the plain row 2 have the same height.
        QCOMPARE(list->visualRect(rooms->index(0)).height(), list->visualRect(rooms->index(2)).height());
        // Messages given to say() go through the same marking.
        editor_->say("Couldn't open Level\u202Egnp.exe.cubrik: It isn't a .cubrik file.", true);
        QCOMPARE(shell_->statusLine()->text().toStdString(),
                 "Couldn't open " + shownLevel + ".cubrik: It isn't a .cubrik file.");
        // No label anywhere in the shell holds the raw U+202E.
        for (QLabel* l : shell_->findChildren<QLabel*>()) QVERIFY(!l->text().contains(QChar(0x202E)));
        shoot(*shell_, "shell-hostile-names");
    }

    // Name fields take no more than the document keeps, in characters as it counts them.
    void nameFieldsTakeNoMoreThanTheDocumentKeeps() {
        const QString emoji = QString::fromUtf8("\U0001F600");
        QLineEdit* level = shell_->nameField();
        level->setFocus();
        level->selectAll();
        // Forty emoji are offered; the level name keeps 35 of them, in the field and in the
        // document alike.
        for (int i = 0; i < 40; ++i) level->insert(emoji);
        QCOMPARE(level->text(), emoji.repeated(35));
        QCOMPARE(editor_->present()->name, emoji.repeated(35).toStdString());
        editor_->select(std::string("r1"));
        QLineEdit* box = nullptr;
        for (QLineEdit* f : shell_->inspector()->findChildren<QLineEdit*>())
            if (f->accessibleName() == "Name") box = f;
        QVERIFY(box);
        box->setFocus();
        box->selectAll();
        // Seventy letters typed into the box's name stop at 60.
        QTest::keyClicks(box, QString(70, 'b'));
        QCOMPARE(box->text(), QString(60, 'b'));
        QCOMPARE(editor_->present()->rooms[0]->name, std::string(60, 'b'));
    }

    void keysRunCommandsWhenTheFocusAllows() {
        // The shell itself has focus, so letters reach the command keys rather than a text field.
        shell_->setFocus();
        editor_->select(std::string("r3"));
        QVERIFY(shell_->inspector()->isVisible());
        // Although selecting r3 shows the inspector, keys still act at once on the editor's view
        // settings.
        press(shell_.get(), Qt::Key_A);
        QCOMPARE(editor_->view().gizmo, Gizmo::Rotate);
        press(shell_.get(), Qt::Key_T);
        QCOMPARE(editor_->view().look, Look::Solid);
        press(shell_.get(), Qt::Key_BracketRight);
        // ] steps the grid up from 10 to 20, and [ steps it back to 10.
        QCOMPARE(editor_->view().grid, 20);
        press(shell_.get(), Qt::Key_BracketLeft);
        QCOMPARE(editor_->view().grid, 10);
        // The footer's second grid step button follows the grid and is checked at 10.
        QCOMPARE(shell_->footer()->findChildren<QToolButton*>("gridStep")[1]->isChecked(), true);
        press(shell_.get(), Qt::Key_Delete);
        // Delete removes the selected Pillar and clears the selection; Ctrl Z then brings it back.
        QCOMPARE(editor_->present()->rooms.size(), size_t(2));
        QVERIFY(!editor_->selection());
        press(shell_.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor_->present()->rooms.size(), size_t(3));
        shoot(*shell_, "shell-selected");
    }

    void inspectorWritesOneStepPerValue() {
        editor_->select(std::string("r1"));
        auto fields = shell_->inspector()->findChildren<NumberField*>();
        NumberField* positionX = nullptr;
        for (NumberField* f : fields)
            if (f->edit()->accessibleName() == "Position x" && f->isVisible()) positionX = f;
        QVERIFY(positionX);
        positionX->edit()->setFocus();
        positionX->edit()->selectAll();
        QTest::keyClicks(positionX->edit(), "12.6");
        QTest::keyClick(positionX->edit(), Qt::Key_Return);
        // On Return, 12.6 is rounded to 13 as a single undo step.
        QCOMPARE(editor_->present()->rooms[0]->x, 13);
        QCOMPARE(editor_->history().pastSize(), size_t(1));
        positionX->edit()->selectAll();
        QTest::keyClicks(positionX->edit(), "abc");
        QTest::keyClick(positionX->edit(), Qt::Key_Return);
        // Text that isn't a number changes nothing, and the field shows the current value again.
        QCOMPARE(editor_->present()->rooms[0]->x, 13);
        QCOMPARE(positionX->edit()->text(), QString("13"));
    }

    // Returns the first visible inspector button with this text, or nullptr; hidden rows are
    // skipped, so a choice that isn't shown reads as null.
    QToolButton* choice(const QString& text) {
        for (QToolButton* b : shell_->inspector()->findChildren<QToolButton*>())
            if (b->text() == text && b->isVisible()) return b;
        return nullptr;
    }

    void inspectorMakesDoorsExitsKeysAndEnergyCentres() {
        editor_->select(std::string("r1"));
        // Gold is not shown until the box is a door.
        QVERIFY(!choice("Gold"));  // the key row is a door's only
        QVERIFY(choice("Door"));
        QTest::mouseClick(choice("Door"), Qt::LeftButton);
        QCOMPARE(editor_->present()->rooms[0]->sides, SideKind::Door);
        // The key row appears only after the inspector rebuilds, so QTRY waits for it.
        QTRY_VERIFY(choice("Gold"));
        QTest::mouseClick(choice("Gold"), Qt::LeftButton);
        QCOMPARE(editor_->present()->rooms[0]->key, DoorKey::Gold);
        QTest::mouseClick(choice("Energy centre"), Qt::LeftButton);
        QVERIFY(editor_->present()->rooms[0]->energy);
        // Door, Gold and Energy centre made three steps.
        QCOMPARE(editor_->history().pastSize(), size_t(3));
        QTest::qWait(100);
        shoot(*shell_, "inspector-door");
        QTest::mouseClick(choice("Exit"), Qt::LeftButton);
        QCOMPARE(editor_->present()->rooms[0]->sides, SideKind::Exit);
        // Turning the door into an exit hides the key row again.
        QTRY_VERIFY(!choice("Gold"));
    }

    void thingsAreListedAndInspected() {
        auto b = std::make_shared<Blockout>(*editor_->present());
        Thing reactor;
        reactor.id = "t1";
        reactor.kind = ThingKind::Reactor;
        reactor.at = {60, 30, 60};
        // The robot starts as a copy of the reactor, so only its id, kind and type differ.
        Thing robot = reactor;
        robot.id = "t2";
        robot.kind = ThingKind::Robot;
        robot.type = 2;  // Spider
        b->things = {reactor, robot};
        QVERIFY(editor_->commit(b));
        RoomListModel* rows = shell_->rail()->rooms();
        // Three boxes, then two things: the things follow the boxes in the rail.
        QCOMPARE(rows->rowCount(), 5);
        QCOMPARE(rows->index(3).data(Qt::DisplayRole).toString(), QString("Reactor"));
        QCOMPARE(rows->index(4).data(Qt::DisplayRole).toString(), QString("Spider"));
        // A robot row shows its type as the name and Robot as the badge.
        QCOMPARE(rows->index(4).data(RoomListModel::BadgeRole).toString(), QString("Robot"));

        // Emitting the rail's signal directly acts as a click on the row.
        emit shell_->rail()->roomClicked("t2");
        QCOMPARE(editor_->selection(), std::optional<std::string>("t2"));
        QTRY_VERIFY(shell_->inspector()->isVisible());
        QComboBox* typeList = nullptr;
        for (QComboBox* c : shell_->inspector()->findChildren<QComboBox*>())
            if (c->accessibleName() == "Type") typeList = c;
        QVERIFY(typeList && typeList->isVisible());
        QCOMPARE(typeList->currentText(), QString("Spider"));
        const std::size_t steps = editor_->history().pastSize();
        typeList->setCurrentIndex(0);
        // setCurrentIndex doesn't emit activated, which only a user's choice does, so the test
        // emits it itself.
        emit typeList->activated(0);
        QCOMPARE(editor_->present()->things[1].type, 0);
        NumberField* up = nullptr;
        for (NumberField* f : shell_->inspector()->findChildren<NumberField*>())
            if (f->edit()->accessibleName() == "Position z" && f->isVisible()) up = f;
        QVERIFY(up);
        up->edit()->setFocus();
        up->edit()->selectAll();
        QTest::keyClicks(up->edit(), "45");
        QTest::keyClick(up->edit(), Qt::Key_Return);
        QCOMPARE(editor_->present()->things[1].at.y, 45.0);  // the user's z is the level's height
        // The type change and the position change made one step each.
        QCOMPARE(editor_->history().pastSize(), steps + 2);
        QTest::qWait(100);
        shoot(*shell_, "inspector-thing");

        emit shell_->rail()->roomClicked("t1");
        // Selecting the reactor hides the Type list.
        QTRY_VERIFY(!typeList->isVisible());  // a reactor has no type
        QPushButton* remove = nullptr;
        for (QPushButton* b : shell_->inspector()->findChildren<QPushButton*>())
            if (b->text() == "Delete" && b->isVisible()) remove = b;
        QVERIFY(remove);
        QTest::mouseClick(remove, Qt::LeftButton);
        // Deleting the reactor leaves the robot, and the rail drops to four rows.
        QCOMPARE(editor_->present()->things.size(), std::size_t(1));
        QCOMPARE(rows->rowCount(), 4);
    }

    // Returns the visible inspector NumberField with this accessible name, or nullptr.
    NumberField* field(const QString& name) {
        for (NumberField* f : shell_->inspector()->findChildren<NumberField*>())
            if (f->edit()->accessibleName() == name && f->isVisible()) return f;
        return nullptr;
    }

    // The 3D view's stand-in: it takes the keyboard focus as the view does.
    QWidget* standInView() {
        // A plain widget with strong focus, so it takes keyboard focus the way the view does.
        auto* view = new QWidget;
        view->setFocusPolicy(Qt::StrongFocus);
        shell_->setView(view);
        return view;
    }

    void inspectorReturnAppliesAndGivesTheKeysBackToTheView() {
        QWidget* view = standInView();
        editor_->select(std::string("r1"));
        NumberField* x = field("Position x");
        x->edit()->setFocus();
        // Focus changes arrive through events, so QTRY waits for them.
        QTRY_VERIFY(x->edit()->hasFocus());
        x->edit()->selectAll();
        QTest::keyClicks(x->edit(), "40");
        // Return applies the text as one step and hands focus back to the view.
        press(x->edit(), Qt::Key_Return);
        QCOMPARE(editor_->present()->rooms[0]->x, 40);
        QCOMPARE(editor_->history().pastSize(), size_t(1));
        QTRY_VERIFY(view->hasFocus());
        // Keys are the view's again: F frames, typing nothing into the field; Ctrl Z undoes.
        press(QApplication::focusWidget(), Qt::Key_F);
        // F goes to whatever has focus; the field still shows 40.
        QCOMPARE(x->edit()->text(), QString("40"));
        press(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        // Ctrl Z from the view undoes the level, and the field follows the level back to 0.
        QCOMPARE(editor_->present()->rooms[0]->x, 0);
        QCOMPARE(x->edit()->text(), QString("0"));
        // The keypad's Enter does the same.
        x->edit()->setFocus();
        QTRY_VERIFY(x->edit()->hasFocus());
        x->edit()->selectAll();
        QTest::keyClicks(x->edit(), "-20");
        // Enter on the keypad arrives with KeypadModifier and applies just as Return does.
        press(x->edit(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(editor_->present()->rooms[0]->x, -20);
        QTRY_VERIFY(view->hasFocus());
    }

    void inspectorEscapeLeavesTheFieldAsItWas() {
        QWidget* view = standInView();
        editor_->select(std::string("r2"));
        NumberField* w = field("Size x");
        w->edit()->setFocus();
        QTRY_VERIFY(w->edit()->hasFocus());
        w->edit()->selectAll();
        // 77 is typed but never applied.
        QTest::keyClicks(w->edit(), "77");
        press(w->edit(), Qt::Key_Escape);
        // Escape puts back the value the box has, 120.
        QCOMPARE(w->edit()->text(), QString("120"));
        QTRY_VERIFY(view->hasFocus());
        QCOMPARE(editor_->present()->rooms[1]->w, 120);
        // Nothing was applied, so there is no step.
        QCOMPARE(editor_->history().pastSize(), size_t(0));
        // Escape is the field's: the selection stays.
        QCOMPARE(editor_->selection(), std::optional<std::string>("r2"));
    }

    void ctrlZInAFieldUndoesTheLevelOnceItsTextIsApplied() {
        standInView();
        editor_->select(std::string("r1"));
        NumberField* x = field("Position x");
        NumberField* y = field("Position y");
        x->edit()->setFocus();
        QTRY_VERIFY(x->edit()->hasFocus());
        x->edit()->selectAll();
        QTest::keyClicks(x->edit(), "60");
        // Typed text waiting: Ctrl Z is the field's own undo.
        press(x->edit(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor_->history().pastSize(), size_t(0));
        // The field no longer holds the typed 60.
        QVERIFY(x->edit()->text() != QString("60"));
        x->edit()->selectAll();
        QTest::keyClicks(x->edit(), "60");
        // Tab applies it and goes on to the next field, which holds nothing typed.
        press(x->edit(), Qt::Key_Tab);
        // Tab applied the text as the field lost focus, so x is now 60.
        QCOMPARE(editor_->present()->rooms[0]->x, 60);
        QTRY_VERIFY(QApplication::focusWidget() != x->edit());
        QWidget* next = QApplication::focusWidget();
        // Tab order runs from Position x to Position y.
        QCOMPARE(next, static_cast<QWidget*>(y->edit()));
        // With nothing typed in y, Ctrl Z goes to the level and undoes the x change.
        press(next, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor_->present()->rooms[0]->x, 0);
        QCOMPARE(x->edit()->text(), QString("0"));
        // Ctrl Y redoes it.
        press(next, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(editor_->present()->rooms[0]->x, 60);
        // Ctrl Shift Z finds nothing left to redo: x stays 60 and focus doesn't move.
        press(next, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(editor_->present()->rooms[0]->x, 60);  // nothing more to redo
        QCOMPARE(next, QApplication::focusWidget());
    }

    void statusAndFooterFollowTheBuild() {
        ShellBuild b;
        b.ofPresent = true;
        b.segments = 1234;
        b.vertices = 3700;
        b.hasBytes = true;
        // The first problem names r2 and is not a note; the second is a note with no box.
        b.problems = {{"Tunnel doesn't connect to Hall.", false, std::string("r2")},
                      {"1234 segments: Descent and Descent II load up to 900, so this needs a source port that allows more.", true, std::nullopt}};
        shell_->setBuild(b);
        // Counts are shown with a thousands separator: 1234 becomes "1,234".
        QCOMPARE(shell_->footer()->countText(), QString("1,234 segments"));
        // hasBytes enables export.
        QVERIFY(shell_->exportButton()->isEnabled());
        // r2 is row 1 and gets the Alert mark from its problem.
        QCOMPARE(shell_->rail()->rooms()->index(1).data(RoomListModel::MarkRole).toInt(),
                 int(ProblemMark::Alert));
        b.calculating = true;
        shell_->setBuild(b);
        // While calculating, the status line says so and the footer count is marked as
        // calculating.
        QCOMPARE(shell_->statusLine()->text(), QString("Calculating geometry…"));
        QCOMPARE(shell_->footer()->countText(), QString("1,234 segments (calculating…)"));
        shoot(*shell_, "shell-problems");
        b.calculating = false;
        b.stopped = StopShown::Stop;
        shell_->setBuild(b);
        // A stop takes over the status line.
        QCOMPARE(shell_->statusLine()->text(), QString("Stopped. Change anything to try again."));
        editor_->say("Saved to hall.cubrik.");
        // A message given during the stop doesn't replace it.
        QCOMPARE(shell_->statusLine()->text(), QString("Stopped. Change anything to try again."));
        b.stopped = StopShown::No;
        shell_->setBuild(b);
        // Once the stop is cleared, the last message given is shown.
        QCOMPARE(shell_->statusLine()->text(), QString("Saved to hall.cubrik."));
    }

    // At 1360 px the key hints show as many whole keys as fit, never one cut in its words, and
    // all of them in the tooltip.
    void footerHintsShowWholeKeys() {
        // Both the Select and Box tools are tried, each with its own hint text.
        for (const bool adding : {false, true}) {
            editor_->setTool(adding ? Tool::Box : Tool::Select);
            // Lets the footer lay out the new hint before it is measured.
            QApplication::processEvents();
            const QString hint = shell_->footer()->hint();
            const QLabel* label = shell_->footer()->hintLabel();
            const QString shown = label->text();
            QVERIFY(!shown.isEmpty());
            // No ellipsis: a key that doesn't fit is left out whole, not cut.
            QVERIFY(!shown.contains(QChar(0x2026)));
            QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->width());
            QVERIFY(label->geometry().right() <= shell_->footer()->width());
            // What shows is either the whole hint or a run of leading keys ending just before a
            // separator.
            QVERIFY2(hint == shown || hint.startsWith(shown + HINT_SEPARATOR), qPrintable(shown));
            // A tooltip appears only when something was left out, and it lists every key, one per
            // line.
            QCOMPARE(label->toolTip().isEmpty(), hint == shown);
            if (hint != shown) QCOMPARE(label->toolTip(), QString(hint).replace(HINT_SEPARATOR, "\n"));
            shoot(*shell_, adding ? "shell-footer-1360-add" : "shell-footer-1360-edit");
        }
        const QFontMetrics m = shell_->footer()->hintLabel()->fontMetrics();
        const QString hint = "Drag to pan · wheel to zoom · F frame";
        // Given the full width, the whole hint fits.
        QCOMPARE(hintThatFits(hint, m, m.horizontalAdvance(hint)), hint);
        // With room for the first two keys plus 5 px, the third key, F frame, is dropped along
        // with its separator.
        QCOMPARE(hintThatFits(hint, m, m.horizontalAdvance("Drag to pan · wheel to zoom") + 5), QString("Drag to pan · wheel to zoom"));
        // 3 px fit no key, so nothing is shown.
        QCOMPARE(hintThatFits(hint, m, 3), QString());
    }

    // The level file's refusal that the problems hold already is listed once.
    void aRefusalIsListedOnce() {
        ShellBuild b;
        b.ofPresent = true;
        b.error = "320 walls: a level file can't hold more than 255.";
        // The error is also among the problems.
        b.problems = {{*b.error, false, std::nullopt}};
        ProblemListModel* problems = shell_->rail()->problems();
        shell_->setBuild(b);
        // It is listed once, not twice.
        QCOMPARE(problems->rowCount(), 1);
        QCOMPARE(problems->index(0).data().toString(), QString::fromStdString(*b.error));
        b.problems.clear();  // a failure the checks don't know is listed all the same
        shell_->setBuild(b);
        // An error that isn't among the problems gets a row of its own.
        QCOMPARE(problems->rowCount(), 1);
        QCOMPARE(problems->index(0).data().toString(), QString::fromStdString(*b.error));
    }

    void thousandsOfProblemsAreOneScrollingListOfRows() {
        editor_->replaceLevel(firstBoxAway());
        ProjectRail* rail = shell_->rail();
        QListView* list = rail->problemList();
        // The widget count before the build, to show that the rows add no widgets.
        const int widgets = int(rail->findChildren<QWidget*>().size());
        shell_->setBuild(unconnected(*editor_->present()));
        // The rows come from the model: no widget is made for any of them.
        QCOMPARE(rail->problems()->rowCount(), 2000);
        QCOMPARE(int(rail->findChildren<QWidget*>().size()), widgets);
        // 2000 is shown as "2,000".
        QCOMPARE(rail->problemCount()->text(), QString("2,000"));
        // Problems first, then the note.
        QCOMPARE(rail->problems()->index(0).data().toString(), QString("Box 2 doesn't connect to Box 1."));
        // Row 1999, the last, is the note.
        QVERIFY(rail->problems()->index(1999).data(ProblemListModel::NoteRole).toBool());
        QTRY_VERIFY(list->isVisible());
        // The list keeps to its share of the rail; the boxes keep room for several rows.
        QVERIFY(list->height() < rail->height() / 2);
        QVERIFY(rail->roomList()->height() >= 4 * 28);

        // An edit sets the problems aside until its build comes; the same list again changes
        // nothing.
        auto moved = std::make_shared<Blockout>(*editor_->present());
        Room r = *moved->rooms[5];
        r.y += 20;
        moved->rooms[5] = std::make_shared<const Room>(r);
        QVERIFY(editor_->commit(moved).ok());
        // A build not of the present level hides the problems until a build of the present level
        // arrives.
        ShellBuild busy = shell_->build();
        busy.ofPresent = false;
        shell_->setBuild(busy);
        QVERIFY(!list->isVisible());
        // Counts model resets from here on.
        QSignalSpy resets(rail->problems(), &QAbstractItemModel::modelReset);
        shell_->setBuild(unconnected(*editor_->present()));
        shell_->setBuild(unconnected(*editor_->present()));
        // The first matching build resets the model once; the identical second build doesn't.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(int(rail->findChildren<QWidget*>().size()), widgets);

        // Scrolled to the end, the last problem is one click from its box.
        QTRY_VERIFY(list->isVisible());
        list->scrollToBottom();
        QModelIndex last = rail->problems()->index(1998);
        // Row 1998 is rooms[1999], named Box 2000.
        QCOMPARE(last.data().toString(), QString("Box 2000 doesn't connect to Box 1."));
        // After scrolling, the last problem's row lies inside the viewport.
        QTRY_VERIFY(list->viewport()->rect().contains(list->visualRect(last)));
        // Laid out in full: the list isn't cut by the box around it.
        QTRY_VERIFY(list->geometry().bottom() <= list->parentWidget()->rect().bottom());
        shoot(*shell_, "shell-many-problems");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(last).center());
        // Clicking the row selects its box, r1999.
        QCOMPARE(editor_->selection(), std::optional<std::string>("r1999"));
        // A note about no box goes nowhere.
        QModelIndex note = rail->problems()->index(1999);
        QTRY_VERIFY(list->viewport()->rect().intersects(list->visualRect(note)));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(note).center());
        // The note names no box, so the selection stays r1999.
        QCOMPARE(editor_->selection(), std::optional<std::string>("r1999"));
    }

    void aFailedBuildLeadsTheListAndRowsKeepTheirBoxes() {
        ShellBuild b;
        b.ofPresent = true;
        b.error = "The level couldn't be worked out: a side has no area.";
        b.problems = {{"Part of Tunnel is cut off.", false, std::string("r2")}};
        shell_->setBuild(b);
        ProblemListModel* problems = shell_->rail()->problems();
        // The error row comes first and the problem second.
        QCOMPARE(problems->rowCount(), 2);
        // The error row names no box.
        QCOMPARE(problems->index(0).data(ProblemListModel::RoomRole).toString(), QString());
        QCOMPARE(problems->index(1).data(ProblemListModel::RoomRole).toString(), QString("r2"));
        QListView* list = shell_->rail()->problemList();
        QTRY_VERIFY(list->isVisible());
        QTRY_VERIFY(list->geometry().bottom() <= list->parentWidget()->rect().bottom());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(problems->index(1)).center());
        // The problem's row still leads to r2 with the error row above it.
        QCOMPARE(editor_->selection(), std::optional<std::string>("r2"));
        shoot(*shell_, "shell-failed-build");
    }

    void narrowWindowsHideTheRailAndInspector() {
        editor_->select(std::string("r1"));
        QVERIFY(shell_->rail()->isVisible());
        // At 700 px wide the rail hides, and so does the inspector, though r1 is selected.
        shell_->resize(700, 600);
        QTRY_VERIFY(!shell_->rail()->isVisible());
        QVERIFY(!shell_->inspector()->isVisible());
        shoot(*shell_, "shell-narrow");
    }

    void playKeysAndItemsReachTheirTargetsInEitherMode() {
        // Where the commands land, in order.
        struct Recorder final : PlayTarget, FileTarget {
            std::vector<std::string> got;
            void play(bool here) override { got.push_back(here ? "play here" : "play"); }
            void save() override { got.push_back("save"); }
            void saveAs() override { got.push_back("save as"); }
            void open() override { got.push_back("open"); }
            void newLevel() override { got.push_back("new"); }
            void exportLevel(bool mission) override { got.push_back(mission ? "mission" : "level"); }
            void exportTo() override { got.push_back("export to"); }
            void takeSnapshot() override { got.push_back("snapshot"); }
            void showInFolder() override { got.push_back("show"); }
        } recorder;
        // Both file and play commands go to the recorder.
        shell_->commands().setTargets({.files = &recorder, .play = &recorder});
        shell_->setFocus();
        press(shell_.get(), Qt::Key_F9);
        // Shift F9 plays from here.
        press(shell_.get(), Qt::Key_F9, Qt::ShiftModifier);
        editor_->setMode(Mode::Fly);
        // F9 still plays in Fly mode.
        press(shell_.get(), Qt::Key_F9);
        editor_->setMode(Mode::Edit);
        QCOMPARE(recorder.got, (std::vector<std::string>{"play", "play here", "play"}));
        QStringList items;
        for (QAction* a : shell_->exportButton()->menu()->actions())
            if (!a->isSeparator()) items << a->text().section('\n', 0, 0) + " " + a->shortcut().toString();
        QCOMPARE(items, (QStringList{"Mission to play ", "Level file ", "Export to… ", "Play F9",
                                     "Play from here Shift+F9"}));
        recorder.got.clear();
        // Triggering every item reaches the recorder in menu order.
        for (QAction* a : shell_->exportButton()->menu()->actions())
            if (!a->isSeparator()) a->trigger();
        QCOMPARE(recorder.got,
                 (std::vector<std::string>{"mission", "level", "export to", "play", "play here"}));
        // The targets point at recorder, a local, so they are cleared before it goes out of scope.
        shell_->commands().setTargets({});
    }

    void followsTheSystemsDarkPalette() {
        QPalette light = QApplication::palette();
        QPalette dark = light;
        // A dark window colour with white text, as a system in dark mode would give.
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x24));
        dark.setColor(QPalette::WindowText, Qt::white);
        QApplication::setPalette(dark);
        // The shell's style sheet switches to its dark form, which holds #061015; QTRY waits for
        // the palette change to reach the shell.
        QTRY_VERIFY(shell_->styleSheet().contains("#061015"));
        editor_->select(std::string("r3"));
        shoot(*shell_, "shell-dark");
        // The light palette is put back so that later tests see the normal look.
        QApplication::setPalette(light);
        QTRY_VERIFY(!shell_->styleSheet().contains("#061015"));
    }

    void flyModeHidesTheEditingPanels() {
        editor_->setMode(Mode::Fly);
        // Fly mode hides the tools panel and the view toolbar.
        QVERIFY(!shell_->toolsPanel()->isVisible());
        QVERIFY(!shell_->viewToolbar()->isVisible());
        // The footer hint switches to the fly-through's.
        QCOMPARE(shell_->footer()->hint().left(15), QString("Click the view,"));
        // Keys are the fly-through's in Fly mode.
        shell_->setFocus();
        press(shell_.get(), Qt::Key_M);
        // M leaves the gizmo at Move.
        QCOMPARE(editor_->view().gizmo, Gizmo::Move);
        editor_->setMode(Mode::Edit);
        // Back in Edit mode, the tools panel returns.
        QVERIFY(shell_->toolsPanel()->isVisible());
    }
};

// QTEST_MAIN makes the QApplication and runs each private slot as a test, with init before and
// cleanup after each one.
QTEST_MAIN(EditorShellTest)
#include "EditorShellTest.moc"
