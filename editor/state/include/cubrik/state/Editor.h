#pragma once
// The editor's state: the present block-out with its undo history and live change, the selection
// and the picked face, the clipboard, the tool, the view settings and the new primitive. Every
// edit of the level goes through one commit path here, which keeps the level within the bounds
// the document reader accepts. Plain code on the editor's one thread; no Qt.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "cubrik/Result.h"
#include "cubrik/builder/Blockout.h"
#include "cubrik/state/History.h"
#include "cubrik/state/Settings.h"

namespace cubrik {

// What changed, as a set of bits given to listeners.
enum Changed : std::uint32_t {
    CHANGED_STATE = 1u << 0,      // the present block-out (committed or live)
    CHANGED_HISTORY = 1u << 1,    // a step was added or taken, or the history emptied
    CHANGED_SELECTION = 1u << 2,
    CHANGED_FACE = 1u << 3,
    CHANGED_TOOL = 1u << 4,       // tool or gizmo
    CHANGED_VIEW = 1u << 5,       // ortho, floor grid, lines, look, grid step, a view to go to
    CHANGED_FORM = 1u << 6,       // the new primitive
    CHANGED_CLIPBOARD = 1u << 7,
    CHANGED_MODE = 1u << 8,       // Edit or Fly
    CHANGED_PANELS = 1u << 9,
    CHANGED_MESSAGE = 1u << 10,
    CHANGED_INPUT = 1u << 11,     // ready, or a level switch began or ended
};

struct Message {
    std::string text;
    bool bad = false;
    friend bool operator==(const Message&, const Message&) = default;
};

struct PendingFace {
    std::string room;
    FaceId face;
};

class Editor {
public:
    using Listener = std::function<void(std::uint32_t changed)>;

    explicit Editor(BlockoutRef start);

    // ---- The level ----
    // The state shown: the present state, a live change included.
    const BlockoutRef& present() const { return live_ ? live_ : history_.present(); }
    // The state as the history knows it: the drag base during a live change, else the present.
    const BlockoutRef& committed() const { return history_.present(); }
    const History& history() const { return history_; }
    bool inLiveChange() const { return bool(live_); }

    // Makes `next` the present state as one undo step, ending a live change first. The rooms are
    // brought within the bounds; past 2000 boxes nothing changes and the error is
    // "A level holds up to 2000 boxes." (also shown as a bad message). Refused while input is
    // closed (a level switch, before start-up ends). The selection is kept, or set when given.
    Status commit(BlockoutRef next);
    Status commit(BlockoutRef next, std::optional<std::string> selection);

    // A live change (a handle drag, Ctrl+wheel): the first update remembers the present state as
    // the base; each replaces the present state without a step; the end commits the base as one
    // step when the state changed. A live change of another room ends the running one first.
    Status updateLive(const std::string& room, BlockoutRef next);
    // The 3D view's `change`: one room's fields set, live, and whether the change ends.
    Status change(const Room& fields, bool ends);
    // Ends the live change as one step; nothing without one.
    void endLive();

    bool undo();
    bool redo();

    // Opening or starting a level: `level` is present, the history empty, a live change forgotten,
    // the tool Select, Fly mode ended.
    void replaceLevel(BlockoutRef level);

    // ---- Selection and faces ----
    const std::optional<std::string>& selection() const { return selection_; }
    // The selected room when the present state has it. A selection may name a thing instead
    // (rooms and things never share ids).
    RoomRef selectedRoom() const;
    // The selected thing when the present state has it; valid until the state changes.
    const Thing* selectedThing() const;
    std::optional<FaceId> face() const { return face_; }
    const std::optional<PendingFace>& pendingFace() const { return pendingFace_; }
    void select(std::optional<std::string> room);
    void setFace(std::optional<FaceId> face);
    void setPendingFace(std::optional<PendingFace> pending);

    // ---- Clipboard (the editor's own) ----
    // The copied box, or the copied thing: one at a time.
    const RoomRef& clipboard() const { return clipboard_; }
    const std::optional<Thing>& copiedThing() const { return copiedThing_; }
    bool copy();          // false without a selected room or thing
    bool cut();           // copy, then delete
    bool deleteSelected();  // one undo step, clears the selection; false without a selected room or thing

    // ---- Tools and view ----
    Tool tool() const { return tool_; }
    const ViewSettings& view() const { return view_; }
    const NewPrimitiveForm& form() const { return form_; }
    // The thing the Add thing tool puts down.
    const NewThing& newThing() const { return newThing_; }
    Mode mode() const { return mode_; }
    void setTool(Tool t);
    void setGizmo(Gizmo g);
    void setView(const ViewSettings& v);
    void setForm(const NewPrimitiveForm& f);
    void setNewThing(const NewThing& t);
    void setMode(Mode m);
    // Goes to a named view ("top", "front", "right", "persp"): orthographic is turned on for a
    // named view and off for "persp"; the 3D view takes the name from viewToGo() next turn.
    void goToView(std::string view);
    std::optional<std::string> takeViewToGo();
    // Escape: back to Select from Add primitive or Add thing, else no face, else no selection; false when
    // there was nothing to step back from.
    bool stepBack();

    // ---- Panels, message, input ----
    bool projectRail() const { return projectRail_; }
    bool inspector() const { return inspector_; }
    void setProjectRail(bool shown);
    void setInspector(bool shown);
    const std::optional<Message>& message() const { return message_; }
    void say(std::string text, bool bad = false);
    void clearMessage();
    bool ready() const { return ready_; }
    void setReady();
    // A level switch (open, New level, start-up, close) holds editing input until it ends.
    void beginSwitch();
    void endSwitch();
    bool switching() const { return switches_ > 0; }
    // Editing input is taken: start-up has finished, no switch runs, and the mode is Edit.
    bool takesInput() const { return ready_ && switches_ == 0 && mode_ == Mode::Edit; }

    // Calls `listener` after every change, with what changed; the returned id removes it.
    int listen(Listener listener);
    void unlisten(int id);

private:
    Result<BlockoutRef> checked(const BlockoutRef& next, const Blockout* previous);
    void commitChecked(BlockoutRef next);
    void notify(std::uint32_t changed);

    History history_;
    BlockoutRef live_;  // the live change's state; the history's present is its base
    std::string liveRoom_;
    std::optional<std::string> selection_;
    std::optional<FaceId> face_;
    std::optional<PendingFace> pendingFace_;
    RoomRef clipboard_;
    std::optional<Thing> copiedThing_;
    Tool tool_ = Tool::Select;
    ViewSettings view_;
    NewPrimitiveForm form_;
    NewThing newThing_;
    Mode mode_ = Mode::Edit;
    std::optional<std::string> viewToGo_;
    bool projectRail_ = true;
    bool inspector_ = true;
    std::optional<Message> message_;
    bool ready_ = false;
    int switches_ = 0;
    std::map<int, Listener> listeners_;
    int nextListener_ = 0;
};

}  // namespace cubrik
