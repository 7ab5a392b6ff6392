#pragma once
// The editor's commands. Every key, menu item, button and Inspector action that acts on the
// level or the editor names a command and runs it through a CommandRunner: one table
// (Commands.cpp) gives each command its key text and its action. The editor's state carries out
// most itself; the rest go to the targets the window gives the runner: the tools' edits, the 3D
// view, the level's files, playing and the build.
#include <string_view>

#include "cubrik/state/Editor.h"

namespace cubrik {

enum class Command {
    Undo, Redo, Copy, Cut, Paste, Duplicate, Delete, Insert, NextFace, PreviousFace,
    SelectTool, BoxTool, MoveHandles, TurnHandles, ResizeHandles, NextLines, NextLook, Frame,
    TopView, FrontView, RightView, Perspective, Orthographic, FloorGrid, Snap, FinerGrid,
    CoarserGrid, StepBack, Save, SaveAs, Open, NewLevel, Play, PlayFromHere,
    SendBackward, BringForward, ExportMission, ExportLevel, ExportTo, TakeSnapshot, ShowInFolder,
    StopBuild,
};

// Edits the tools make on the present level, with their own ids for new boxes and things.
class EditTarget {
public:
    virtual ~EditTarget() = default;
    virtual void paste() = 0;
    virtual void duplicate() = 0;
    virtual void insert() = 0;
    virtual void stepFace(bool next) = 0;
    virtual void sendBackward(bool backward) = 0;  // false: bring forward
};

class ViewTarget {
public:
    virtual ~ViewTarget() = default;
    virtual void frame() = 0;
};

// The level's files: saving, opening and starting levels, exports and snapshots.
class FileTarget {
public:
    virtual ~FileTarget() = default;
    virtual void save() = 0;
    virtual void saveAs() = 0;
    virtual void open() = 0;
    virtual void newLevel() = 0;
    virtual void exportLevel(bool mission) = 0;
    virtual void exportTo() = 0;  // asks where, and which of the two
    virtual void takeSnapshot() = 0;
    virtual void showInFolder() = 0;
};

class PlayTarget {
public:
    virtual ~PlayTarget() = default;
    virtual void play(bool fromHere) = 0;
};

class BuildTarget {
public:
    virtual ~BuildTarget() = default;
    virtual void stopBuild() = 0;
};

// Each may be missing (a test, a window without a view): its commands then do nothing.
struct CommandTargets {
    EditTarget* edit = nullptr;
    ViewTarget* view = nullptr;
    FileTarget* files = nullptr;
    PlayTarget* play = nullptr;
    BuildTarget* build = nullptr;
};

// The one way from a command to what it does.
class CommandRunner {
public:
    explicit CommandRunner(Editor& editor, CommandTargets targets = {})
        : editor_(editor), targets_(targets) {}
    void setTargets(CommandTargets targets) { targets_ = targets; }

    // Runs c and gives true; gives false, doing nothing, when c needs what isn't there (a
    // selection to copy, a history step to undo, its target), or needs the editor to take input
    // and it doesn't. Only paste, duplicate, insert, the face steps, Frame, Save as, Open and
    // New level need it; the rest (the state's own, Save, Play, exports) run in Fly mode too,
    // where the keyboard rules keep their keys from reaching them.
    bool run(Command c);

private:
    Editor& editor_;
    CommandTargets targets_;
};

// The key a menu shows for the command ("Ctrl Z", "Delete"...), empty when it has none.
std::string_view shortcutText(Command c);

// The Export button is enabled only when the last build result belongs to the present state and
// holds the level file's bytes.
bool canExport(const BlockoutRef& present, const BlockoutRef& builtState, bool hasBytes);

}  // namespace cubrik
