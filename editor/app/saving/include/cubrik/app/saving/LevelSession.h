#pragma once
// The open level and its file in the levels folder: saving as the user works (one queue, 800 ms
// after the last change), start-up, opening, New level, Save as, renaming and trashing the open
// level, the snapshots, and the view settings kept per level. Runs on the editor's thread; the
// host answers and the timers arrive there.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "cubrik/Result.h"
#include "cubrik/app/Host.h"
#include "cubrik/doc/Document.h"
#include "cubrik/doc/Ids.h"
#include "cubrik/doc/Limits.h"
#include "cubrik/Clock.h"
#include "cubrik/app/saving/SaveQueue.h"
#include "cubrik/app/saving/SettingsStore.h"
#include "cubrik/app/saving/Sources.h"
#include "cubrik/state/Editor.h"

namespace cubrik {

inline constexpr int SAVE_DELAY_MS = 800;
// A save that failed is tried again by itself this long after, until one succeeds; and at once
// when the user acts, though not sooner than USER_RETRY_MS after the last try.
inline constexpr int SAVE_RETRY_MS = 3000;
inline constexpr int USER_RETRY_MS = 1000;
inline constexpr int PREVIEW_WIDTH = 480, PREVIEW_HEIGHT = 300;
inline constexpr int SNAPSHOT_WIDTH = 240, SNAPSHOT_HEIGHT = 150;
// A snapshot is refused unless the file keeps this share of its limit free for the level to
// grow (2 MB of 80 MB).
inline constexpr std::int64_t HEADROOM_SHARE = 40;

// The record of the last write.
struct SavedMark {
    BlockoutRef state;              // compared by identity
    std::optional<int> segments;    // -1 for a level just started
    std::string name;
    bool geometry = false;          // written, or left out to keep within the size limit
    SnapshotsRef snapshots;         // compared by identity
};

// The level a new one starts from: "Untitled", light 0.8, the hall, the tunnel and the cave.
BlockoutRef starterLevel(std::string id);

struct SessionParts {
    Host& host;
    Clock& clock;
    SettingsStore& settings;
    PreviewSource& pictures;
    BuildSource build;            // may be empty: no build result
    GeometryCheck keepGeometry;   // may be empty: stored caches are dropped
    ViewHooks view;               // members may be empty
    IdSource ids;
    QObject* context = nullptr;   // host answers go to it
    std::int64_t fileLimit = DOCUMENT_SIZE_LIMIT;  // the largest document written
};

using Done = std::function<void(Status)>;

class LevelSession {
public:
    LevelSession(Editor& editor, SessionParts parts);
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // ---- The open level ----
    const std::optional<std::string>& currentFile() const { return file_; }
    const std::optional<SavedMark>& savedMark() const { return mark_; }
    const SnapshotsRef& snapshots() const { return snapshots_; }
    std::size_t keptSnapshots() const { return kept_ ? kept_->size() : 0; }

    // Opens the last level, else the first readable one, else a new one; then input opens.
    void startUp(std::function<void()> done = {});
    // Runs the pending save, then opens the file; a failure leaves the level as it was and shows
    // why. `done` hears whether the file is open.
    void open(const std::string& file, Done done = {});
    // Runs the pending save, then starts a new level from the starter level.
    void newLevel(Done done = {});
    // Runs the pending save, names the level (one step) and saves it to a new file.
    void saveAs(const std::string& name, Done done = {});
    // Ctrl S: a forced save; says "Saved to {F}." when it succeeded.
    void save(Done done = {});
    // The pending save, at once: for the Levels dialog, close and install. Shows a failure.
    void flush(Done done);
    // Names the open level (one step); the save renames its file when the name no longer fits.
    Status renameLevel(const std::string& name);
    // Moves the open level's file to the trash and starts a new level; on failure the level stays
    // and is saved again.
    void trashLevel(Done done = {});
    // Shows the level's file in the file manager, or the folder while it has none.
    Status showInFolder() { return parts_.host.show(file_); }
    // The build result changed: the level may now have segments to save.
    void buildChanged();

    // ---- When saving fails ----
    // The level holds changes that no file has: its state or snapshots differ from those last
    // written (and from a copy saved elsewhere). What the editor adds by itself doesn't count.
    bool unsaved() const;
    // The sentence of the last save's failure while it is tried again; none once one succeeded.
    const std::optional<std::string>& saveFailure() const { return failure_; }
    // The user did something (a click, a key, the window coming back to the front): a failed
    // save waiting to be tried again is tried now.
    void userActed();
    // The open level's file is in a folder that can't be written: changes can't be saved there.
    bool readOnly() const { return readOnly_; }
    // Save as… elsewhere: writes the present level and its snapshots to a full path outside the
    // levels folder. The level's own file stays as it is; says where the copy went, or why not.
    void saveElsewhere(const std::string& path, Done done = {});

    // ---- Snapshots ----
    // Takes a snapshot of the present level, named `name` or "Snapshot {K}"; gives its id.
    void takeSnapshot(std::optional<std::string> name, std::function<void(Result<std::string>)> done = {});
    // Goes back to a snapshot as one step, first taking one of the present level when no
    // snapshot holds it.
    void goBack(const std::string& id, Done done = {});
    Status renameSnapshot(const std::string& id, const std::string& name);
    Status deleteSnapshot(const std::string& id);
    // The snapshot the panel marks as current, if any.
    std::optional<std::string> currentSnapshot() const;
    // The name the next snapshot gets without one given.
    std::string nextSnapshotName() const;

    // ---- View settings ----
    // Stores the present view settings of the level when they changed since last stored.
    void storeView();

private:
    struct Target;
    struct Composed {
        std::string text;
        bool geometry = false;
        std::optional<std::string> preview;
    };
    void scheduleSave();
    void queueAutosave();
    Result<Composed> compose(const BlockoutRef& s, std::optional<int> segments,
                             const std::function<JsonRef()>& geometry,
                             const std::optional<std::string>& preview, const std::string& file);
    void savedAfterFailure();
    void forgetFailure();
    void enqueueSave(bool forced, Done done);
    void runSave(bool forced, Done done);
    void resolveFile(const BlockoutRef& s, std::function<void(Result<Target>)> then);
    void writeTo(Target target, const BlockoutRef& s, std::optional<int> segments,
                 std::function<JsonRef()> geometry, int tries, Done done);
    // Says why (once while it stays the same) and, when `retry`, tries again later.
    void failSave(const Error& error, const Done& done, bool retry = true);
    std::vector<std::string_view> snapshotLines();
    std::int64_t snapshotBytes();
    void afterSwitch(Done done, Status status);
    void openRead(const std::string& file, Done done);
    void startNew();
    void applyView(const BlockoutRef& level);
    void setSnapshots(SnapshotsRef list);
    void onEditorChange(std::uint32_t changed);
    void storeLastFile();
    std::optional<FileStamp> stampOf(const std::string& file);

    Editor& editor_;
    SessionParts parts_;
    SaveQueue queue_;
    Delay delay_;
    Delay retry_;
    int listener_ = -1;
    std::shared_ptr<bool> alive_;

    std::optional<std::string> file_;
    std::optional<SavedMark> mark_;
    std::optional<FileStamp> stamp_;  // the file as the editor last read or wrote it
    std::optional<std::string> preview_;  // the picture last written or read
    SnapshotsRef snapshots_;
    std::shared_ptr<const std::vector<std::string>> kept_;
    std::optional<std::string> lastSnapshot_;  // taken or gone back to last
    bool autosaveQueued_ = false;
    std::optional<std::string> failure_;  // the failure said last, while saves fail
    std::int64_t lastTry_ = 0;            // when a save last began to write
    bool readOnly_ = false;
    std::optional<std::pair<BlockoutRef, SnapshotsRef>> copied_;  // saved elsewhere

    struct CachedText {
        BlockoutRef level;  // held, so that the key's address stays this level's
        std::string text;
    };
    using SnapshotKey = std::tuple<const Blockout*, std::string, std::string, double>;
    std::map<SnapshotKey, CachedText> snapshotTexts_;  // level, id, name, time
    std::optional<std::string> viewText_;              // the view state last stored
    std::string viewLevel_;                            // for the level with this id
    int gridStored_ = 0;
    Clock::TimerId viewTimer_ = 0;
    std::shared_ptr<std::function<void()>> viewTicker_;
    // The same-level key of each state compared, held with the state so that its address stays
    // its own.
    mutable std::map<const Blockout*, std::pair<BlockoutRef, std::string>> levelKeys_;
    const std::string& levelKey(const BlockoutRef& b) const;
};

}  // namespace cubrik
