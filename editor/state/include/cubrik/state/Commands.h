#pragma once
// The shell's commands, the keys that give them, and running those the editor's state carries
// out by itself. The rest (paste, duplicate, insert, stepping the face, framing, the level file
// operations) belong to the tools, the 3D view and saving, which the window routes them to.
#include <optional>
#include <string_view>

#include "cubrik/state/Editor.h"

namespace cubrik {

enum class Command {
    Undo, Redo, Copy, Cut, Paste, Duplicate, Delete, Insert, NextFace, PreviousFace,
    SelectTool, BoxTool, MoveHandles, TurnHandles, ResizeHandles, NextLines, NextLook, Frame,
    TopView, FrontView, RightView, Perspective, Orthographic, FloorGrid, Snap, FinerGrid,
    CoarserGrid, StepBack, Save, SaveAs, Open, NewLevel, Play, PlayFromHere,
};

// The key a menu shows for the command ("Ctrl Z", "Delete"...), empty when it has none.
std::string_view shortcutText(Command c);

// The view a view command goes to ("top", "front", "right", "persp"), none for other commands.
std::optional<std::string_view> viewOf(Command c);

// Runs a command that the editor's state carries out itself and gives true; gives false, doing
// nothing, for the commands routed elsewhere and for one that needs what isn't there (a
// selection to copy, a history step to undo).
bool runCommand(Editor& editor, Command c);

// True for the commands runCommand carries out.
bool runsInState(Command c);

// The Export button is enabled only when the last build result belongs to the present state and
// holds the level file's bytes.
bool canExport(const BlockoutRef& present, const BlockoutRef& builtState, bool hasBytes);
// True for Play and Play from here, which run in Fly mode too.
bool playsLevel(Command c);

}  // namespace cubrik
