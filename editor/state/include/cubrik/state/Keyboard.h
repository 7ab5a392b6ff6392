#pragma once
// The window's one key handler as plain rules: a key press, where the keyboard focus is and
// what the editor holds give the command to run, and whether the key is taken from the system.
#include <optional>
#include <string>

#include "cubrik/state/Commands.h"

namespace cubrik {

// Where the keyboard focus is.
enum class Focus {
    Nothing,   // no widget in particular
    View,      // the 3D view
    TextField, NumberField, DropDown, EditableText,  // typing goes there: the editor takes no key
    Button,    // a button or another control that doesn't take text
};

struct KeyPress {
    // One character for printable keys (letters in any case, the digits of the main row or the
    // number pad, "[", "]"), else a name: "Delete", "Backspace", "Insert", "Escape",
    // "ArrowLeft", "ArrowRight", "F9", "Return" (either Enter key).
    std::string key;
    bool ctrl = false;  // Ctrl, or Command on macOS
    bool shift = false;
};

// What the rules need to know besides the key.
struct KeyContext {
    Focus focus = Focus::Nothing;
    bool takesInput = true;  // Edit mode, start-up finished, no level switch running
    bool canPlay = true;     // start-up finished, no level switch running (either mode)
    bool hasSelection = false;
    bool hasFace = false;
    bool hasClipboard = false;
    bool canStepFace = false;
    Tool tool = Tool::Select;
    // For a text or number field with the focus: it holds no typed text left to apply (a
    // number field after Enter, an arrow or Tab; a name field, which applies each key).
    bool fieldApplied = false;
    // The focused field is one of the Inspector's: Return and Escape leave it for the view.
    bool inspectorField = false;
};

// What happens to the focused field.
enum class FieldKey {
    None,
    Apply,   // its text is applied and the 3D view takes the keys back
    Revert,  // it shows its value again, untouched, and the 3D view takes the keys back
};

struct KeyDecision {
    std::optional<Command> command;  // none: nothing to run
    bool taken = false;              // the system's own action for the key is suppressed
    FieldKey field = FieldKey::None;
    friend bool operator==(const KeyDecision&, const KeyDecision&) = default;
};

KeyDecision decideKey(const KeyPress& key, const KeyContext& context);

// The context for `editor` with the focus and whether the face can be stepped (the tools know).
KeyContext keyContext(const Editor& editor, Focus focus, bool canStepFace);

}  // namespace cubrik
