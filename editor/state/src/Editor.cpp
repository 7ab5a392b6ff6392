/*
 * Holds the editor's state around the undo history: selection and face, clipboard, tool, view and
 * form settings, panels, message and the ready and switching flags, and tells listeners what
 * changed through a bit mask. A level changes in two ways: commit checks a new state against the
 * bounds and makes it a history step, while updateLive keeps a dragged state in live_ without a
 * step until endLive commits it. Undo, redo, commit, going to Fly mode and beginning a level
 * switch each end the live change first, so a drag becomes its own step. Most setters return
 * without notifying when nothing changed.
 */
#include "cubrik/state/Editor.h"

#include <algorithm>

#include "cubrik/doc/Bounds.h"

namespace cubrik {

namespace {

// The answer to any level change before start-up has finished or while a level switch runs.
const Error SWITCHING{"The level is being switched; try again in a moment."};

// Copies the level, which shares its rooms with `b`, and puts the one new room at index i.
BlockoutRef withRoom(const Blockout& b, std::size_t i, RoomRef room) {
    auto next = std::make_shared<Blockout>(b);
    next->rooms[i] = std::move(room);
    return next;
}

}  // namespace

Editor::Editor(BlockoutRef start) : history_(std::move(start)) {}

// ---- The level ----

Result<BlockoutRef> Editor::checked(const BlockoutRef& next, const Blockout* previous) {
    // Passing the previous state lets keepInBounds skip the rooms shared with it; a bounds error
    // is also shown as a bad message.
    if (!ready_ || switches_ > 0) return SWITCHING;
    auto in = keepInBounds(next, previous);
    if (!in) say(in.message(), true);
    return in;
}

void Editor::commitChecked(BlockoutRef next) {
    // A state that keepInBounds returned untouched and that is the present itself makes no step.
    if (next == history_.present()) return;
    history_.commit(std::move(next));
    notify(CHANGED_STATE | CHANGED_HISTORY);
}

Status Editor::commit(BlockoutRef next) {
    // A running drag is committed first, so it becomes a step of its own before this one.
    endLive();
    auto in = checked(next, history_.present().get());
    if (!in) return in.error();
    commitChecked(std::move(*in));
    return success();
}

Status Editor::commit(BlockoutRef next, std::optional<std::string> selection) {
    auto done = commit(std::move(next));
    // The selection changes only when the commit went through.
    if (done) select(std::move(selection));
    return done;
}

namespace {

// The same level field for field, rooms compared by value where they aren't shared.
bool sameLevel(const Blockout& a, const Blockout& b) {
    // Shared rooms are equal by identity; only different objects are compared field by field.
    if (a.id != b.id || a.name != b.name || a.light != b.light || a.maxSegment != b.maxSegment ||
        a.rooms.size() != b.rooms.size() || a.things != b.things)
        return false;
    for (std::size_t i = 0; i < a.rooms.size(); ++i)
        if (a.rooms[i] != b.rooms[i] && *a.rooms[i] != *b.rooms[i]) return false;
    return true;
}

}  // namespace

Status Editor::updateLive(const std::string& room, BlockoutRef next) {
    // A live change of another room first commits the earlier room's drag as its own step.
    if (live_ && room != liveRoom_) endLive();
    auto in = checked(next, present().get());
    if (!in) return in.error();
    liveRoom_ = room;
    // A drag back to where it began shows the base itself, so that it ends as no step.
    live_ = sameLevel(**in, *history_.present()) ? history_.present() : std::move(*in);
    notify(CHANGED_STATE);
    return success();
}

// Finds the room by id: an unknown id is an error, identical fields change nothing, and other
// fields become a live change; with `ends` the live change is committed even when this call failed
// or changed nothing.
Status Editor::change(const Room& fields, bool ends) {
    const auto& rooms = present()->rooms;
    auto it = std::find_if(rooms.begin(), rooms.end(),
                           [&](const RoomRef& r) { return r->id == fields.id; });
    Status done = success();
    if (it == rooms.end()) {
        done = Error{"That box isn't in the level any more."};
    } else if (**it != fields) {
        auto next = withRoom(*present(), std::size_t(it - rooms.begin()),
                             std::make_shared<const Room>(fields));
        done = updateLive(fields.id, std::move(next));
    }
    if (ends) endLive();
    return done;
}

// The live state was bounds-checked in updateLive, so it goes into the history without another
// check; the shown state stays the same, hence only a history change.
void Editor::endLive() {
    if (!live_) return;
    BlockoutRef live = std::move(live_);
    live_.reset();
    liveRoom_.clear();
    if (live != history_.present()) {
        history_.commit(std::move(live));
        notify(CHANGED_HISTORY);
    }
}

bool Editor::undo() {
    endLive();
    if (!history_.undo()) return false;
    notify(CHANGED_STATE | CHANGED_HISTORY);
    return true;
}

bool Editor::redo() {
    endLive();
    if (!history_.redo()) return false;
    notify(CHANGED_STATE | CHANGED_HISTORY);
    return true;
}

// The live change is dropped, not committed, and tool and mode go back to Select and Edit; the
// selection is left as it is.
void Editor::replaceLevel(BlockoutRef level) {
    live_.reset();
    liveRoom_.clear();
    history_.reset(std::move(level));
    tool_ = Tool::Select;
    mode_ = Mode::Edit;
    pendingFace_.reset();
    notify(CHANGED_STATE | CHANGED_HISTORY | CHANGED_TOOL | CHANGED_MODE);
}

// ---- Selection and faces ----

RoomRef Editor::selectedRoom() const {
    // A selection naming no room of the present level gives null, as does one naming a thing.
    if (!selection_) return nullptr;
    for (const auto& r : present()->rooms)
        if (r->id == *selection_) return r;
    return nullptr;
}

const Thing* Editor::selectedThing() const {
    if (!selection_) return nullptr;
    for (const Thing& t : present()->things)
        if (t.id == *selection_ && t.kind != ThingKind::Unknown) return &t;
    return nullptr;
}

// A pending face for the newly selected room becomes the face; any other selection clears the
// face, and the pending face is used up either way. With pending {"a", YPlus}, select("a") shows
// YPlus, while select("b") clears the face.
void Editor::select(std::optional<std::string> room) {
    if (room == selection_) return;
    selection_ = std::move(room);
    std::optional<FaceId> face;
    if (pendingFace_ && selection_ && pendingFace_->room == *selection_) face = pendingFace_->face;
    pendingFace_.reset();
    const bool faceChanged = face != face_;
    face_ = face;
    notify(CHANGED_SELECTION | (faceChanged ? std::uint32_t(CHANGED_FACE) : 0u));
}

void Editor::setFace(std::optional<FaceId> face) {
    if (face == face_) return;
    face_ = face;
    notify(CHANGED_FACE);
}

void Editor::setPendingFace(std::optional<PendingFace> pending) { pendingFace_ = std::move(pending); }

// ---- Clipboard ----

bool Editor::copy() {
    auto room = selectedRoom();
    // A room with the selected id wins over a thing with the same id.
    const Thing* thing = room ? nullptr : selectedThing();
    if (!room && !thing) return false;
    // The clipboard holds either a room or a thing: copying one empties the other.
    clipboard_ = std::move(room);
    copiedThing_ = thing ? std::optional<Thing>(*thing) : std::nullopt;
    notify(CHANGED_CLIPBOARD);
    return true;
}

// Deletes only after the copy succeeded, so a cut never loses what it removes.
bool Editor::cut() { return copy() && deleteSelected(); }

bool Editor::deleteSelected() {
    auto room = selectedRoom();
    const Thing* thing = room ? nullptr : selectedThing();
    if (!room && !thing) return false;
    auto next = std::make_shared<Blockout>(*present());
    // Removal is by identity, so only that very room object goes.
    if (room) std::erase(next->rooms, room);
    else std::erase_if(next->things, [id = thing->id](const Thing& t) { return t.id == id; });
    // On a refused change the selection stays, and the delete reports failure.
    if (!commit(std::move(next))) return false;
    select(std::nullopt);
    return true;
}

// ---- Tools and view ----

void Editor::setTool(Tool t) {
    if (t == tool_) return;
    tool_ = t;
    notify(CHANGED_TOOL);
}

void Editor::setGizmo(Gizmo g) {
    // Choosing handles also switches to the Select tool; listeners hear it when either of the two
    // changed.
    const bool changed = g != view_.gizmo || tool_ != Tool::Select;
    view_.gizmo = g;
    tool_ = Tool::Select;
    if (changed) notify(CHANGED_TOOL);
}

void Editor::setView(const ViewSettings& v) {
    ViewSettings next = v;
    // An invalid grid step keeps the current one; the rest of the new settings still apply.
    if (!validGrid(next.grid)) next.grid = view_.grid;
    if (next == view_) return;
    const bool gizmo = next.gizmo != view_.gizmo;
    view_ = next;
    // A gizmo change coming through the view also counts as a tool change for listeners.
    notify(CHANGED_VIEW | (gizmo ? std::uint32_t(CHANGED_TOOL) : 0u));
}

void Editor::setNewThing(const NewThing& t) {
    if (t == newThing_) return;
    newThing_ = t;
    notify(CHANGED_FORM);
}

void Editor::setForm(const NewPrimitiveForm& f) {
    if (f == form_) return;
    form_ = f;
    notify(CHANGED_FORM);
}

void Editor::setMode(Mode m) {
    if (m == mode_) return;
    // Fly mode takes no edits, so a running drag is committed before leaving Edit mode.
    if (m == Mode::Fly) endLive();
    mode_ = m;
    notify(CHANGED_MODE);
}

// Each named view but "persp" turns orthographic projection on; the name waits in viewToGo_ until
// takeViewToGo collects it.
void Editor::goToView(std::string view) {
    view_.ortho = view != "persp";
    viewToGo_ = std::move(view);
    notify(CHANGED_VIEW);
}

// Moving out of an optional leaves it holding an empty string, so the reset below is what makes a
// second call return none.
std::optional<std::string> Editor::takeViewToGo() {
    auto v = std::move(viewToGo_);
    viewToGo_.reset();
    return v;
}

// Each press undoes one thing, in this order: a tool other than Select, then the face, then the
// selection; false when none was there.
bool Editor::stepBack() {
    if (tool_ != Tool::Select) {
        setTool(Tool::Select);
    } else if (face_) {
        setFace(std::nullopt);
    } else if (selection_) {
        select(std::nullopt);
    } else {
        return false;
    }
    return true;
}

// ---- Panels, message, input ----

void Editor::setProjectRail(bool shown) {
    if (shown == projectRail_) return;
    projectRail_ = shown;
    notify(CHANGED_PANELS);
}

void Editor::setInspector(bool shown) {
    if (shown == inspector_) return;
    inspector_ = shown;
    notify(CHANGED_PANELS);
}

void Editor::say(std::string text, bool bad) {
    message_ = Message{std::move(text), bad};
    notify(CHANGED_MESSAGE);
}

void Editor::clearMessage() {
    if (!message_) return;
    message_.reset();
    notify(CHANGED_MESSAGE);
}

void Editor::setReady() {
    if (ready_) return;
    ready_ = true;
    notify(CHANGED_INPUT);
}

void Editor::beginSwitch() {
    // Whatever the user was dragging is kept as a step before the level goes.
    endLive();
    // Switches may nest: input is reported as changed only on the first begin and, in endSwitch,
    // on the last end.
    if (switches_++ == 0) notify(CHANGED_INPUT);
}

void Editor::endSwitch() {
    // An endSwitch without a matching begin is ignored.
    if (switches_ > 0 && --switches_ == 0) notify(CHANGED_INPUT);
}

// Ids only grow and are never reused, so unlisten with an old id can't remove a newer listener.
int Editor::listen(Listener listener) {
    listeners_.emplace(nextListener_, std::move(listener));
    return nextListener_++;
}

void Editor::unlisten(int id) { listeners_.erase(id); }

void Editor::notify(std::uint32_t changed) {
    // A listener may add or remove listeners: go over a copy.
    auto listeners = listeners_;
    // A listener removed during this round is skipped; one added during it is first called on the
    // next notify.
    for (auto& [id, listener] : listeners)
        if (listeners_.count(id)) listener(changed);
}

}  // namespace cubrik
