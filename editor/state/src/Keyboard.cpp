/*
 * Turns a key press into a KeyDecision in a fixed order. A field with the typing focus keeps the
 * key, except what fieldKey takes (Return or Escape in an Inspector field, undo and redo once
 * nothing typed waits). Next F9 plays, in either mode; then, while the editor takes input, the
 * Ctrl and plain key lists give a command, and a command that can't do anything now leaves the key
 * to the system. keyContext reads the Editor for the flags these rules need.
 */
#include "cubrik/state/Keyboard.h"

#include <cctype>

namespace cubrik {

namespace {

// Only one-character keys are lowered, so names such as "Return" and "F9" keep their case for the
// checks below.
std::string lower(std::string key) {
    if (key.size() == 1) key[0] = char(std::tolower(static_cast<unsigned char>(key[0])));
    return key;
}

bool typingFocus(Focus f) {
    return f == Focus::TextField || f == Focus::NumberField || f == Focus::DropDown ||
           f == Focus::EditableText;
}

// Shift counts only with Z and S: Ctrl+Shift+Z redoes, Ctrl+Shift+S saves as, and any other
// Ctrl+Shift key gives nothing.
std::optional<Command> ctrlCommand(const std::string& k, bool shift) {
    if (k == "z") return shift ? Command::Redo : Command::Undo;
    if (k == "s") return shift ? Command::SaveAs : Command::Save;
    if (shift) return std::nullopt;
    if (k == "y") return Command::Redo;
    if (k == "c") return Command::Copy;
    if (k == "x") return Command::Cut;
    if (k == "v") return Command::Paste;
    if (k == "d") return Command::Duplicate;
    if (k == "o") return Command::Open;
    if (k == "n") return Command::NewLevel;
    return std::nullopt;
}

// The whole name is lowered, so "Delete" and "ArrowLeft" match; Backspace deletes like Delete, and
// both "I" and Insert insert.
std::optional<Command> plainCommand(const std::string& k) {
    static const std::pair<const char*, Command> keys[] = {
        {"delete", Command::Delete},       {"backspace", Command::Delete},
        {"i", Command::Insert},            {"insert", Command::Insert},
        {"arrowright", Command::NextFace}, {"arrowleft", Command::PreviousFace},
        {"v", Command::SelectTool},        {"b", Command::BoxTool},
        {"m", Command::MoveHandles},       {"a", Command::TurnHandles},
        {"r", Command::ResizeHandles},     {"w", Command::NextLines},
        {"t", Command::NextLook},          {"f", Command::Frame},
        {"7", Command::TopView},           {"1", Command::FrontView},
        {"3", Command::RightView},         {"0", Command::Perspective},
        {"5", Command::Orthographic},      {"g", Command::FloorGrid},
        {"s", Command::Snap},              {"[", Command::FinerGrid},
        {"]", Command::CoarserGrid},       {"escape", Command::StepBack},
    };
    std::string name = k;
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [key, command] : keys)
        if (name == key) return command;
    return std::nullopt;
}

// Whether the command can do anything now; a key whose command can't goes on to the system.
bool possible(Command c, const KeyContext& x) {
    switch (c) {
    case Command::Copy: case Command::Cut: return x.hasSelection;
    case Command::Paste: return x.hasClipboard;
    case Command::Insert: return x.hasSelection && x.hasFace;
    case Command::NextFace: case Command::PreviousFace:
        // Arrow keys step faces only while the view or nothing has the focus, so on a button they
        // keep the system's action.
        return x.canStepFace && (x.focus == Focus::View || x.focus == Focus::Nothing);
    // The same cases as Editor::stepBack, so Escape goes to the system when there is nothing to
    // step back from.
    case Command::StepBack: return x.tool != Tool::Select || x.hasFace || x.hasSelection;
    default: return true;
    }
}

// Keys while a field has the focus: typing is the field's, except for leaving an Inspector
// field and the level's undo once nothing typed is waiting to be applied.
KeyDecision fieldKey(const KeyPress& press, const std::string& k, const KeyContext& x) {
    const bool line = x.focus == Focus::TextField || x.focus == Focus::NumberField;
    // Drop-downs and editable text keep every key, and no field key is taken while the editor
    // takes no input.
    if (!line || !x.takesInput) return {};
    if (x.inspectorField && !press.ctrl) {
        if (k == "Return") return {std::nullopt, true, FieldKey::Apply};
        if (k == "Escape") return {std::nullopt, true, FieldKey::Revert};
    }
    // While typed text waits to be applied, Ctrl+Z and Ctrl+Y stay with the field.
    if (press.ctrl && x.fieldApplied) {
        if (k == "z") return {press.shift ? Command::Redo : Command::Undo, true};
        if (k == "y" && !press.shift) return {Command::Redo, true};
    }
    return {};
}

}  // namespace

KeyDecision decideKey(const KeyPress& press, const KeyContext& x) {
    const std::string k = lower(press.key);
    // Typing focus is checked before F9, so F9 in a field doesn't play.
    if (typingFocus(x.focus)) return fieldKey(press, k, x);
    // Playing the level works from the fly-through too.
    if (press.key == "F9" && !press.ctrl) {
        if (!x.canPlay) return {};
        return {press.shift ? Command::PlayFromHere : Command::Play, true};
    }
    // From here on keys need Edit mode with start-up finished and no switch running.
    if (!x.takesInput) return {};
    const auto command = press.ctrl ? ctrlCommand(k, press.shift) : plainCommand(k);
    if (!command) return {};
    // A command that can't act is not taken, so the system's own action for the key still happens.
    if (!possible(*command, x)) return {};
    // Delete and Duplicate are taken even when there is nothing to act on.
    if ((*command == Command::Delete || *command == Command::Duplicate) && !x.hasSelection)
        return {std::nullopt, true};
    return {command, true};
}

// fieldApplied and inspectorField are left false here; the caller fills them in for a focused
// field.
KeyContext keyContext(const Editor& e, Focus focus, bool canStepFace) {
    KeyContext x;
    x.focus = focus;
    x.takesInput = e.takesInput();
    x.canPlay = e.ready() && !e.switching();
    // A selection counts only when its id names a room, or a thing of known kind, of the present
    // level.
    x.hasSelection = e.selectedRoom() || e.selectedThing();
    x.hasFace = e.face().has_value();
    x.hasClipboard = e.clipboard() || e.copiedThing();
    x.canStepFace = canStepFace;
    x.tool = e.tool();
    return x;
}

}  // namespace cubrik
