/*
 * Binds each Command to its shortcut text and its action through one table, ROWS, indexed by the
 * command's value. CommandRunner::run looks up the row, refuses a command marked as needing input
 * while the editor takes none, and otherwise calls the action with the editor and the targets.
 * Actions either change the Editor directly or hand the command to one of the optional targets
 * (edit, view, files, play, build), returning false when that target is absent. The table's order
 * is checked at compile time, so a new command needs its row at the same place as in Command.
 */
#include "cubrik/state/Commands.h"

#include <array>
#include <cstddef>

namespace cubrik {
namespace {

using Action = bool (*)(Editor&, const CommandTargets&);

// One line of the table: the command, its shortcut as shown in menus, whether it needs the editor
// to take input, and what it does.
struct Row {
    Command command;
    std::string_view key;   // as a menu shows it
    bool needsInput;        // does nothing while the editor takes no input (Fly mode)
    Action act;
};

// Gives the command to its target, when there is one.
template <class T, class F>
bool to(T* target, F f) {
    // The result only says that a target was there to receive the command, not that the target did
    // anything with it.
    if (!target) return false;
    f(*target);
    return true;
}

// Changes a copy and passes it through setView, so the editor's own checks (an invalid grid step
// is kept as it was) and notifications apply; always reports true, even when nothing changed.
bool changeView(Editor& e, void (*change)(ViewSettings&)) {
    ViewSettings v = e.view();
    change(v);
    e.setView(v);
    return true;
}

using T = const CommandTargets&;

// In the order of Command, which the lookup relies on (checked below).
constexpr std::array ROWS{
    Row{Command::Undo, "Ctrl Z", false, [](Editor& e, T) { return e.undo(); }},
    Row{Command::Redo, "Ctrl Y", false, [](Editor& e, T) { return e.redo(); }},
    Row{Command::Copy, "Ctrl C", false, [](Editor& e, T) { return e.copy(); }},
    Row{Command::Cut, "Ctrl X", false, [](Editor& e, T) { return e.cut(); }},
    Row{Command::Paste, "Ctrl V", true, [](Editor&, T t) { return to(t.edit, [](EditTarget& x) { x.paste(); }); }},
    Row{Command::Duplicate, "Ctrl D", true,
        [](Editor&, T t) { return to(t.edit, [](EditTarget& x) { x.duplicate(); }); }},
    Row{Command::Delete, "Delete", false, [](Editor& e, T) { return e.deleteSelected(); }},
    Row{Command::Insert, "I", true, [](Editor&, T t) { return to(t.edit, [](EditTarget& x) { x.insert(); }); }},
    Row{Command::NextFace, "Right", true,
        [](Editor&, T t) { return to(t.edit, [](EditTarget& x) { x.stepFace(true); }); }},
    Row{Command::PreviousFace, "Left", true,
        [](Editor&, T t) { return to(t.edit, [](EditTarget& x) { x.stepFace(false); }); }},
    Row{Command::SelectTool, "V", false, [](Editor& e, T) { return e.setTool(Tool::Select), true; }},
    Row{Command::BoxTool, "B", false, [](Editor& e, T) { return e.setTool(Tool::Box), true; }},
    Row{Command::MoveHandles, "M", false, [](Editor& e, T) { return e.setGizmo(Gizmo::Move), true; }},
    Row{Command::TurnHandles, "A", false, [](Editor& e, T) { return e.setGizmo(Gizmo::Rotate), true; }},
    Row{Command::ResizeHandles, "R", false, [](Editor& e, T) { return e.setGizmo(Gizmo::Size), true; }},
    Row{Command::NextLines, "W", false,
        [](Editor& e, T) { return changeView(e, [](ViewSettings& v) { v.lines = next(v.lines); }); }},
    Row{Command::NextLook, "T", false,
        [](Editor& e, T) { return changeView(e, [](ViewSettings& v) { v.look = next(v.look); }); }},
    Row{Command::Frame, "F", true, [](Editor&, T t) { return to(t.view, [](ViewTarget& x) { x.frame(); }); }},
    Row{Command::TopView, "7", false, [](Editor& e, T) { return e.goToView("top"), true; }},
    Row{Command::FrontView, "1", false, [](Editor& e, T) { return e.goToView("front"), true; }},
    Row{Command::RightView, "3", false, [](Editor& e, T) { return e.goToView("right"), true; }},
    Row{Command::Perspective, "0", false, [](Editor& e, T) { return e.goToView("persp"), true; }},
    Row{Command::Orthographic, "5", false,
        [](Editor& e, T) { return changeView(e, [](ViewSettings& v) { v.ortho = !v.ortho; }); }},
    Row{Command::FloorGrid, "G", false,
        [](Editor& e, T) { return changeView(e, [](ViewSettings& v) { v.floor = !v.floor; }); }},
    Row{Command::Snap, "S", false,
        [](Editor& e, T) {
            // Snap lives in the new primitive form, not in the view, so it goes through setForm
            // and listeners hear a form change.
            NewPrimitiveForm f = e.form();
            f.snap = !f.snap;
            e.setForm(f);
            return true;
        }},
    Row{Command::FinerGrid, "[", false,
        [](Editor& e, T) { return changeView(e, [](ViewSettings& v) { v.grid = finerGrid(v.grid); }); }},
    Row{Command::CoarserGrid, "]", false,
        [](Editor& e, T) { return changeView(e, [](ViewSettings& v) { v.grid = coarserGrid(v.grid); }); }},
    Row{Command::StepBack, "Escape", false, [](Editor& e, T) { return e.stepBack(); }},
    Row{Command::Save, "Ctrl S", false, [](Editor&, T t) { return to(t.files, [](FileTarget& x) { x.save(); }); }},
    Row{Command::SaveAs, "Ctrl Shift S", true,
        [](Editor&, T t) { return to(t.files, [](FileTarget& x) { x.saveAs(); }); }},
    Row{Command::Open, "Ctrl O", true, [](Editor&, T t) { return to(t.files, [](FileTarget& x) { x.open(); }); }},
    Row{Command::NewLevel, "Ctrl N", true,
        [](Editor&, T t) { return to(t.files, [](FileTarget& x) { x.newLevel(); }); }},
    Row{Command::Play, "F9", false, [](Editor&, T t) { return to(t.play, [](PlayTarget& x) { x.play(false); }); }},
    Row{Command::PlayFromHere, "Shift F9", false,
        [](Editor&, T t) { return to(t.play, [](PlayTarget& x) { x.play(true); }); }},
    Row{Command::SendBackward, "", false,
        [](Editor&, T t) { return to(t.edit, [](EditTarget& x) { x.sendBackward(true); }); }},
    Row{Command::BringForward, "", false,
        [](Editor&, T t) { return to(t.edit, [](EditTarget& x) { x.sendBackward(false); }); }},
    Row{Command::ExportMission, "", false,
        [](Editor&, T t) { return to(t.files, [](FileTarget& x) { x.exportLevel(true); }); }},
    Row{Command::ExportLevel, "", false,
        [](Editor&, T t) { return to(t.files, [](FileTarget& x) { x.exportLevel(false); }); }},
    Row{Command::ExportTo, "", false, [](Editor&, T t) { return to(t.files, [](FileTarget& x) { x.exportTo(); }); }},
    Row{Command::TakeSnapshot, "", false,
        [](Editor&, T t) { return to(t.files, [](FileTarget& x) { x.takeSnapshot(); }); }},
    Row{Command::ShowInFolder, "", false,
        [](Editor&, T t) { return to(t.files, [](FileTarget& x) { x.showInFolder(); }); }},
    Row{Command::StopBuild, "", false,
        [](Editor&, T t) { return to(t.build, [](BuildTarget& x) { x.stopBuild(); }); }},
};

// Every row's command must equal its index, and the table must end at StopBuild; a swapped or
// missing row in between fails the assertion below.
constexpr bool inOrder() {
    for (std::size_t i = 0; i < ROWS.size(); ++i)
        if (static_cast<std::size_t>(ROWS[i].command) != i) return false;
    return ROWS.back().command == Command::StopBuild;
}
static_assert(inOrder(), "one row per command, in the order of Command");

// Plain indexing by the command's value, which the check above makes land on that command's row.
const Row& rowOf(Command c) { return ROWS[static_cast<std::size_t>(c)]; }

}  // namespace

// For example Paste in Fly mode returns false without reaching the edit target, while Undo, which
// needs no input, runs in either mode.
bool CommandRunner::run(Command c) {
    const Row& row = rowOf(c);
    if (row.needsInput && !editor_.takesInput()) return false;
    return row.act(editor_, targets_);
}

// Empty for commands that have no key, such as the exports and Stop build.
std::string_view shortcutText(Command c) { return rowOf(c).key; }

// The built state must be the present object itself: an equal level made by another step doesn't
// count, so any change after the build blocks export.
bool canExport(const BlockoutRef& present, const BlockoutRef& builtState, bool hasBytes) {
    return present && builtState == present && hasBytes;
}

}  // namespace cubrik
