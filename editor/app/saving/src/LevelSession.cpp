// Start-up, opening, New level, Save as, renaming and trashing: the operations that tie the
// editor to a level file.
#include "cubrik/app/saving/LevelSession.h"

#include "cubrik/doc/Limits.h"
#include "cubrik/doc/Text.h"
#include "cubrik/app/saving/ViewState.h"
#include "Trim.h"

namespace cubrik {

namespace {

// Makes one shared, const room of the starter level at x, y, z with size w, h, d.
RoomRef starterRoom(const char* id, const char* name, int x, int y, int z, int w, int h, int d,
                    ThemeId theme) {
    Room r;
    r.id = id;
    r.name = name;
    r.x = x, r.y = y, r.z = z;
    r.w = w, r.h = h, r.d = d;
    r.theme = theme;
    return std::make_shared<const Room>(std::move(r));
}

// The period of the view-settings ticker that the constructor starts.
constexpr int VIEW_STORE_MS = 1000;

}  // namespace

// The rooms sit in a row along x, each starting where the one before ends: Hall 0–120, Tunnel
// 120–240, Cave 240–340.
BlockoutRef starterLevel(std::string id) {
    auto b = std::make_shared<Blockout>();
    b->id = std::move(id);
    b->name = "Untitled";
    b->light = 0.8;
    b->rooms = {starterRoom("r1", "Hall", 0, 0, 0, 120, 60, 120, ThemeId::Metal),
                starterRoom("r2", "Tunnel", 120, 20, 40, 120, 20, 40, ThemeId::Rock),
                starterRoom("r3", "Cave", 240, 0, -20, 100, 80, 140, ThemeId::Rock)};
    return b;
}

// Both timers end in queueAutosave, so timed saves go through the same queue as opening, New
// level, Save as and trash.
LevelSession::LevelSession(Editor& editor, SessionParts parts)
    : editor_(editor),
      parts_(std::move(parts)),
      delay_(parts_.clock, SAVE_DELAY_MS, [this] { queueAutosave(); }),
      retry_(parts_.clock, SAVE_RETRY_MS, [this] { queueAutosave(); }),
      alive_(std::make_shared<bool>(true)),
      snapshots_(std::make_shared<const Snapshots>()) {
    listener_ = editor_.listen([this](std::uint32_t changed) { onEditorChange(changed); });
    editor_.setProjectRail(panelShown(parts_.settings, KEY_PROJECT_RAIL));
    editor_.setInspector(panelShown(parts_.settings, KEY_INSPECTOR));
    // The view settings are stored every second when they changed.
    std::weak_ptr<bool> alive = alive_;
    // The lambda holds itself only weakly, so viewTicker_ is what keeps it alive; each run stores
    // the view and arms the next run.
    auto ticker = std::make_shared<std::function<void()>>();
    *ticker = [this, alive, weakTicker = std::weak_ptr<std::function<void()>>(ticker)] {
        if (alive.expired()) return;
        storeView();
        // The new id replaces viewTimer_, so the destructor cancels the timer that is actually
        // pending.
        if (auto t = weakTicker.lock()) viewTimer_ = parts_.clock.after(VIEW_STORE_MS, *t);
    };
    viewTicker_ = ticker;
    viewTimer_ = parts_.clock.after(VIEW_STORE_MS, *ticker);
}

// Callbacks still in flight hold weak pointers to alive_, which expire once the session is
// destroyed; the ticker's timer is cancelled and the listener removed.
LevelSession::~LevelSession() {
    *alive_ = false;
    parts_.clock.cancel(viewTimer_);
    editor_.unlisten(listener_);
}

void LevelSession::onEditorChange(std::uint32_t changed) {
    // Only level or history changes ask for a save; view and panel changes go straight to the
    // settings.
    if (changed & (CHANGED_STATE | CHANGED_HISTORY)) scheduleSave();
    // The grid step is written only when it differs from the last one written, and never before
    // the editor is ready.
    if ((changed & CHANGED_VIEW) && editor_.ready() && editor_.view().grid != gridStored_) {
        gridStored_ = editor_.view().grid;
        parts_.settings.set(KEY_GRID, std::to_string(gridStored_));
    }
    // Both panel flags are stored on any panel change.
    if (changed & CHANGED_PANELS) {
        storePanel(parts_.settings, KEY_PROJECT_RAIL, editor_.projectRail());
        storePanel(parts_.settings, KEY_INSPECTOR, editor_.inspector());
    }
}

void LevelSession::queueAutosave() {
    // One waiting autosave is enough: it saves whatever is present when it runs.
    if (autosaveQueued_) return;
    // The flag is cleared when the job starts, not when it ends, so an edit made during that save
    // queues one more.
    autosaveQueued_ = true;
    queue_.push([this](SaveQueue::Next next) {
        autosaveQueued_ = false;
        // runSave handles the failure itself; the queue moves on whatever the status.
        runSave(false, [next](Status) { next(); });
    });
}

void LevelSession::scheduleSave() {
    // Without a mark, as while a trash is pending, nothing is scheduled; otherwise each call
    // restarts the delay.
    if (mark_) delay_.restart();
}

// A finished build may bring segments or geometry that the file lacks, so it schedules a save like
// an edit does.
void LevelSession::buildChanged() { scheduleSave(); }

void LevelSession::storeLastFile() {
    // An unsaved new level leaves the stored last file as it is.
    if (file_) parts_.settings.set(KEY_LAST_FILE, *file_);
}

// None when the host has no stamp, for example when the file is gone; resolveFile then creates the
// file anew.
std::optional<FileStamp> LevelSession::stampOf(const std::string& file) {
    auto s = parts_.host.stamp(file);
    if (!s) return std::nullopt;
    return *s;
}

// The switch ends before `done` runs, so `done` sees an editor that takes edits again.
void LevelSession::afterSwitch(Done done, Status status) {
    editor_.endSwitch();
    if (done) done(std::move(status));
}

// ---- Start-up ----

void LevelSession::startUp(std::function<void()> done) {
    // Edits are held back until a level is in place; `finish` marks the editor ready and ends this
    // switch.
    editor_.beginSwitch();
    std::weak_ptr<bool> alive = alive_;
    parts_.host.list(parts_.context, [this, alive, done](Result<std::vector<LevelEntry>> list) {
        if (alive.expired()) return;
        auto finish = [this, done] {
            editor_.setReady();
            editor_.endSwitch();
            if (done) done();
        };
        std::optional<std::string> pick;
        if (list) {
            // The last file is preferred when it is listed and not broken; otherwise the first
            // unbroken entry is used. A failed listing counts as an empty folder.
            const auto last = parts_.settings.get(KEY_LAST_FILE);
            for (const auto& e : *list)
                if (!e.broken && last && e.file == *last) pick = e.file;
            for (const auto& e : *list)
                if (!pick && !e.broken) pick = e.file;
        }
        if (!pick) {
            startNew();
            finish();
            return;
        }
        // The read goes through the queue so that no save overlaps it; next() runs before
        // finish().
        queue_.push([this, file = *pick, finish](SaveQueue::Next next) {
            openRead(file, [this, next, finish](Status opened) {
                // An unreadable file falls back to a starter level; openRead has already said why.
                if (!opened) startNew();
                next();
                finish();
            });
        });
    });
}

// ---- Opening ----

void LevelSession::open(const std::string& file, Done done) {
    // The pending delay is dropped because the queued save below saves the current level anyway.
    editor_.beginSwitch();
    delay_.stop();
    queue_.push([this, file, done](SaveQueue::Next next) {
        runSave(false, [this, file, done, next](Status saved) {
            // If the current level can't be saved, the other file isn't read, so unsaved work is
            // never replaced.
            if (!saved) {
                next();
                afterSwitch(done, saved);
                return;
            }
            openRead(file, [this, done, next](Status opened) {
                next();
                afterSwitch(done, opened);
            });
        });
    });
}

// Reads, parses and installs a level; each failure is said with the file's name and passed to
// `done`, with the editor left untouched.
void LevelSession::openRead(const std::string& file, Done done) {
    std::weak_ptr<bool> alive = alive_;
    parts_.host.read(file, parts_.context, [this, alive, file, done](Result<std::string> text) {
        if (alive.expired()) return;
        if (!text) {
            editor_.say("Couldn't open " + file + ": " + text.message(), true);
            done(text.error());
            return;
        }
        auto doc = readDocument(*text, parts_.ids);
        if (!doc) {
            editor_.say("Couldn't open " + file + ": " + doc.message(), true);
            done(doc.error());
            return;
        }
        // Stamped right after reading, so that resolveFile can tell whether something else writes
        // the file later.
        const auto stamp = stampOf(file);
        // The view of the level being left is stored before replaceLevel changes what storeView
        // sees.
        storeView();
        BlockoutRef level = doc->level;
        // A file without a level id gets a fresh one, which keys its view settings.
        if (!level->id) {
            auto withId = std::make_shared<Blockout>(*level);
            withId->id = parts_.ids();
            level = std::move(withId);
        }
        // Stored geometry counts only when a check exists and accepts it; the mark records this,
        // so the next save doesn't rewrite geometry the file already holds.
        const bool fits = doc->geometry && parts_.keepGeometry && parts_.keepGeometry(level, doc->geometry);
        editor_.replaceLevel(level);
        // snapshots_ stays non-null even for a file that has no snapshots.
        snapshots_ = doc->snapshots ? doc->snapshots : std::make_shared<const Snapshots>();
        kept_ = doc->keptSnapshots;
        levelKeys_.clear();
        lastSnapshot_.reset();
        // The mark records the content as saved; runSave compares the editor's state against it.
        mark_ = SavedMark{level, doc->segments, level->name, fits, snapshots_};
        file_ = file;
        stamp_ = stamp;
        preview_ = doc->preview;
        forgetFailure();
        storeLastFile();
        applyView(level);
        // Said once, at the start: the saves the editor would make by itself are left out.
        readOnly_ = !parts_.host.writable(file);
        if (readOnly_)
            editor_.say(file + " is in a read-only folder, so changes to it can't be saved there. "
                               "Use Save as… to keep them elsewhere.",
                        true);
        std::string note;
        if (doc->namesCut)
            note = "Names in this file were longer than the editor keeps (" +
                   std::to_string(LEVEL_NAME_CHARS) + " characters for the level, " +
                   std::to_string(ROOM_TEXT_CHARS) + " for a box); they are cut to fit.";
        // With cut names and two kept snapshots, both sentences are joined by a space.
        if (const std::size_t n = keptSnapshots())
            note += std::string(note.empty() ? "" : " ") +
                    (n == 1 ? "One snapshot in this file can't be shown; it stays in the file as it is."
                            : std::to_string(n) +
                                  " snapshots in this file can't be shown; they stay in the file as they are.");
        // The notes are not said as an error.
        if (!note.empty()) editor_.say(note);
        done(success());
    });
}

// ---- New level ----

void LevelSession::newLevel(Done done) {
    editor_.beginSwitch();
    delay_.stop();
    queue_.push([this, done](SaveQueue::Next next) {
        runSave(false, [this, done, next](Status saved) {
            // If the save fails, the current level stays, just as in open.
            if (saved) startNew();
            next();
            afterSwitch(done, saved);
        });
    });
}

// Resets every per-file field, so the next save creates a new file under a free name; start-up,
// New level and trash use it.
void LevelSession::startNew() {
    storeView();
    BlockoutRef level = starterLevel(parts_.ids());
    editor_.replaceLevel(level);
    snapshots_ = std::make_shared<const Snapshots>();
    kept_.reset();
    levelKeys_.clear();
    lastSnapshot_.reset();
    mark_ = SavedMark{level, -1, level->name, false, snapshots_};
    file_.reset();
    stamp_.reset();
    preview_.reset();
    forgetFailure();
    readOnly_ = false;
    // Removing the key keeps the next start-up from reopening the level that was left.
    parts_.settings.remove(KEY_LAST_FILE);
    applyView(level);
}

// ---- Save as, save, rename ----

void LevelSession::saveAs(const std::string& name, Done done) {
    delay_.stop();
    queue_.push([this, name, done](SaveQueue::Next next) {
        // The status of this first save is ignored, so Save as goes ahead even when it failed.
        runSave(false, [this, name, done, next](Status) {
            // Trimmed, then cut to LEVEL_NAME_CHARS; an empty name becomes "Untitled".
            std::string given = firstChars(trimmed(name), LEVEL_NAME_CHARS);
            if (given.empty()) given = "Untitled";
            if (given != editor_.committed()->name) {
                auto named = std::make_shared<Blockout>(*editor_.committed());
                named->name = given;
                // A refused rename ends Save as before the copy is written.
                if (auto renamed = editor_.commit(std::move(named)); !renamed) {
                    next();
                    if (done) done(renamed);
                    return;
                }
            }
            // The old file stays as it was last saved; the copy goes to a new one.
            file_.reset();
            stamp_.reset();
            // With no file set, resolveFile picks a free name and creates the file; `forced`
            // writes it even when nothing changed.
            runSave(true, [this, done, next](Status saved) {
                if (saved && file_) editor_.say("Saved as " + *file_ + ".");
                next();
                if (done) done(saved);
            });
        });
    });
}

void LevelSession::forgetFailure() {
    failure_.reset();
    retry_.stop();
    copied_.reset();
}

void LevelSession::save(Done done) {
    // Asked for, a failure is said again even when it is the same.
    failure_.reset();
    // Forced, so the file is written even when the level matches the mark.
    enqueueSave(true, [this, done](Status saved) {
        if (saved && file_) editor_.say("Saved to " + *file_ + ".");
        if (done) done(saved);
    });
}

// Not forced: nothing is written while the level matches the mark.
void LevelSession::flush(Done done) { enqueueSave(false, std::move(done)); }

// Unlike Save as, the name is cut but not trimmed; an unchanged name commits nothing and succeeds.
Status LevelSession::renameLevel(const std::string& name) {
    auto named = std::make_shared<Blockout>(*editor_.committed());
    named->name = firstChars(name, LEVEL_NAME_CHARS);
    if (named->name == editor_.committed()->name) return success();
    return editor_.commit(std::move(named));
}

// ---- Trash ----

void LevelSession::trashLevel(Done done) {
    // No queued save may write the file once it is in the trash.
    auto keep = mark_;
    // While mark_ is empty, runSave and scheduleSave do nothing; `keep` restores the mark if the
    // trash fails.
    mark_.reset();
    delay_.stop();
    editor_.beginSwitch();
    queue_.push([this, keep, done](SaveQueue::Next next) {
        const std::string name = editor_.committed()->name;
        if (file_) {
            // On failure, flush({}) saves the edits that were held back meanwhile, since the delay
            // was stopped.
            if (auto trashed = parts_.host.trash(*file_); !trashed) {
                mark_ = keep;
                editor_.say(trashed.message(), true);
                next();
                afterSwitch(done, trashed);
                flush({});
                return;
            }
        }
        // A level that was never saved is just replaced, and nothing is said.
        const bool hadFile = file_.has_value();
        startNew();
        if (hadFile) editor_.say(name + " is in the trash.");
        next();
        afterSwitch(done, success());
    });
}

// ---- View settings ----

void LevelSession::applyView(const BlockoutRef& level) {
    // The current view and snap are the fallback for missing fields; a level without an id reads
    // no stored state.
    ViewState current{editor_.view(), editor_.form().snap, std::nullopt, std::nullopt};
    std::optional<std::string> stored;
    if (level->id) stored = parts_.settings.get(std::string(KEY_VIEW_PREFIX) + *level->id);
    ViewState applied = applyViewState(stored, parts_.settings.get(KEY_GRID), current, *level);
    editor_.setView(applied.view);
    NewPrimitiveForm form = editor_.form();
    form.snap = applied.snap;
    editor_.setForm(form);
    editor_.select(applied.selected);
    // Records what is stored, so storeView doesn't write the same text back.
    viewLevel_ = level->id.value_or("");
    viewText_ = stored;
    // Without a camera, the view frames the selected box or the whole level.
    if (parts_.view.show) parts_.view.show(applied.camera);
}

// Nothing is stored before the editor is ready, for a level without an id, or while a stored
// camera still waits to be applied, so a camera that hasn't been shown yet isn't overwritten.
void LevelSession::storeView() {
    if (!editor_.ready()) return;
    const auto& level = editor_.committed();
    if (!level->id) return;
    if (parts_.view.cameraWaiting && parts_.view.cameraWaiting()) return;
    ViewState s{editor_.view(), editor_.form().snap, editor_.selection(), std::nullopt};
    if (parts_.view.camera) s.camera = parts_.view.camera();
    std::string text = viewStateText(s);
    // The same level with the same text as last read or written means no write, so the ticker
    // writes only on change.
    if (viewLevel_ == *level->id && viewText_ == text) return;
    parts_.settings.set(std::string(KEY_VIEW_PREFIX) + *level->id, text);
    viewLevel_ = *level->id;
    viewText_ = std::move(text);
}

}  // namespace cubrik
