#include "cubrik/state/Commands.h"

namespace cubrik {

std::string_view shortcutText(Command c) {
    switch (c) {
    case Command::Undo: return "Ctrl Z";
    case Command::Redo: return "Ctrl Y";
    case Command::Copy: return "Ctrl C";
    case Command::Cut: return "Ctrl X";
    case Command::Paste: return "Ctrl V";
    case Command::Duplicate: return "Ctrl D";
    case Command::Delete: return "Delete";
    case Command::Insert: return "I";
    case Command::NextFace: return "Right";
    case Command::PreviousFace: return "Left";
    case Command::SelectTool: return "V";
    case Command::BoxTool: return "B";
    case Command::MoveHandles: return "M";
    case Command::TurnHandles: return "A";
    case Command::ResizeHandles: return "R";
    case Command::NextLines: return "W";
    case Command::NextLook: return "T";
    case Command::Frame: return "F";
    case Command::TopView: return "7";
    case Command::FrontView: return "1";
    case Command::RightView: return "3";
    case Command::Perspective: return "0";
    case Command::Orthographic: return "5";
    case Command::FloorGrid: return "G";
    case Command::Snap: return "S";
    case Command::FinerGrid: return "[";
    case Command::CoarserGrid: return "]";
    case Command::StepBack: return "Escape";
    case Command::Save: return "Ctrl S";
    case Command::SaveAs: return "Ctrl Shift S";
    case Command::Open: return "Ctrl O";
    case Command::NewLevel: return "Ctrl N";
    case Command::Play: return "F9";
    case Command::PlayFromHere: return "Shift F9";
    }
    return {};
}

std::optional<std::string_view> viewOf(Command c) {
    switch (c) {
    case Command::TopView: return "top";
    case Command::FrontView: return "front";
    case Command::RightView: return "right";
    case Command::Perspective: return "persp";
    default: return std::nullopt;
    }
}

bool runsInState(Command c) {
    switch (c) {
    case Command::Paste: case Command::Duplicate: case Command::Insert: case Command::NextFace:
    case Command::PreviousFace: case Command::Frame: case Command::Save: case Command::SaveAs:
    case Command::Open: case Command::NewLevel: case Command::Play: case Command::PlayFromHere:
        return false;
    default:
        return true;
    }
}

bool canExport(const BlockoutRef& present, const BlockoutRef& builtState, bool hasBytes) {
    return present && builtState == present && hasBytes;
}
bool playsLevel(Command c) { return c == Command::Play || c == Command::PlayFromHere; }

bool runCommand(Editor& e, Command c) {
    if (auto view = viewOf(c)) {
        e.goToView(std::string(*view));
        return true;
    }
    ViewSettings v = e.view();
    switch (c) {
    case Command::Undo: return e.undo();
    case Command::Redo: return e.redo();
    case Command::Copy: return e.copy();
    case Command::Cut: return e.cut();
    case Command::Delete: return e.deleteSelected();
    case Command::SelectTool: e.setTool(Tool::Select); return true;
    case Command::BoxTool: e.setTool(Tool::Box); return true;
    case Command::MoveHandles: e.setGizmo(Gizmo::Move); return true;
    case Command::TurnHandles: e.setGizmo(Gizmo::Rotate); return true;
    case Command::ResizeHandles: e.setGizmo(Gizmo::Size); return true;
    case Command::NextLines: v.lines = next(v.lines); break;
    case Command::NextLook: v.look = next(v.look); break;
    case Command::Orthographic: v.ortho = !v.ortho; break;
    case Command::FloorGrid: v.floor = !v.floor; break;
    case Command::FinerGrid: v.grid = finerGrid(v.grid); break;
    case Command::CoarserGrid: v.grid = coarserGrid(v.grid); break;
    case Command::Snap: {
        NewPrimitiveForm f = e.form();
        f.snap = !f.snap;
        e.setForm(f);
        return true;
    }
    case Command::StepBack: return e.stepBack();
    default: return false;
    }
    e.setView(v);
    return true;
}

}  // namespace cubrik
