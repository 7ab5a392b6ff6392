// Taking snapshots, going back to them, renaming and deleting them.
#include <algorithm>
#include <charconv>

#include "cubrik/doc/LevelWriter.h"
#include "cubrik/doc/Limits.h"
#include "cubrik/doc/Text.h"
#include "cubrik/app/saving/LevelSession.h"
#include "Trim.h"

namespace cubrik {

namespace {

const std::string TOO_MANY_SNAPSHOTS = "A level keeps up to 100 snapshots: delete one to take another.";
const std::string FILE_FULL =
    "The level's file can't hold another snapshot: delete one to take another.";

// N when the name is exactly "Snapshot N".
std::optional<std::uint64_t> snapshotNumber(const std::string& name) {
    constexpr std::string_view head = "Snapshot ";
    // The name needs at least one character after "Snapshot ".
    if (name.size() <= head.size() || name.compare(0, head.size(), head) != 0) return std::nullopt;
    const char* first = name.data() + head.size();
    const char* last = name.data() + name.size();
    // Only digits may follow, so a sign, a space or any text after the number means no number.
    if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::uint64_t n = 0;
    auto [end, ec] = std::from_chars(first, last, n);
    // With UINT64_MAX - 1, the plus one in nextSnapshotName gives UINT64_MAX.
    if (ec == std::errc::result_out_of_range) return UINT64_MAX - 1;  // still the greatest
    if (ec != std::errc() || end != last) return std::nullopt;
    return n;
}

}  // namespace

// Caches sameLevelKey for each Blockout pointer, and the cache holds the BlockoutRef too, so a
// cached pointer can't be reused by another level. The returned reference lives in the cache, and
// a later call may clear it, so callers copy it.
const std::string& LevelSession::levelKey(const BlockoutRef& b) const {
    auto it = levelKeys_.find(b.get());
    // The snapshots' keys and a few present states': older present states are let go.
    if (it == levelKeys_.end() && levelKeys_.size() > MAX_SNAPSHOTS + 16) levelKeys_.clear();
    if (it == levelKeys_.end()) it = levelKeys_.emplace(b.get(), std::pair{b, sameLevelKey(*b)}).first;
    return it->second.second;
}

void LevelSession::setSnapshots(SnapshotsRef list) {
    snapshots_ = std::move(list);
    // Clearing the cache also releases the levels it held for the old list.
    levelKeys_.clear();
    scheduleSave();
}

std::string LevelSession::nextSnapshotName() const {
    // Starts from the count, so names still go up when nothing is numbered; for example, three
    // snapshots, one named "Snapshot 7", give "Snapshot 8".
    std::uint64_t k = snapshots_->size();
    for (const Snapshot& s : *snapshots_)
        if (auto n = snapshotNumber(s.name)) k = std::max(k, *n);
    return "Snapshot " + std::to_string(k + 1);
}

void LevelSession::takeSnapshot(std::optional<std::string> name,
                                std::function<void(Result<std::string>)> done) {
    // Shows the reason as an error and hands it to done, when done is given.
    auto refuse = [this, &done](const std::string& why) {
        editor_.say(why, true);
        if (done) done(Error{why});
    };
    if (snapshots_->size() >= MAX_SNAPSHOTS) return refuse(TOO_MANY_SNAPSHOTS);
    BlockoutRef level = editor_.committed();
    // The file must still open with the new snapshot in it, its picture, and room for the level.
    const std::int64_t more = std::int64_t(levelText(*level).size() + MAX_SNAPSHOT_PREVIEW + 200);
    const std::int64_t limit = parts_.fileLimit;
    // limit / HEADROOM_SHARE bytes are kept free on top of the current snapshots and the new one.
    if (snapshotBytes() + more + limit / HEADROOM_SHARE > limit) return refuse(FILE_FULL);

    // The picture arrives later, and the weak pointer lets the callback see that the session has
    // gone meanwhile.
    std::weak_ptr<bool> alive = alive_;
    parts_.pictures.picture(SNAPSHOT_WIDTH, SNAPSHOT_HEIGHT,
                            [=, this](std::optional<std::string> picture) {
        if (alive.expired()) return;
        // Checked again because the list may have grown while the picture was being made.
        if (snapshots_->size() >= MAX_SNAPSHOTS) {
            editor_.say(TOO_MANY_SNAPSHOTS, true);
            if (done) done(Error{TOO_MANY_SNAPSHOTS});
            return;
        }
        Snapshot s;
        s.id = parts_.ids();
        // A blank or missing name gets the next numbered name, and every name is cut to
        // SNAPSHOT_NAME_CHARS characters.
        std::string given = name ? trimmed(*name) : std::string();
        s.name = firstChars(given.empty() ? nextSnapshotName() : given, SNAPSHOT_NAME_CHARS);
        s.at = double(parts_.clock.now());
        s.level = level;
        // A picture that is missing, too large or not a picture URL is dropped, and the snapshot
        // is kept without one.
        if (picture && picture->size() < MAX_SNAPSHOT_PREVIEW && pictureUrl(*picture)) s.preview = picture;
        // A new list is built with the newest first, instead of changing the shared one in place.
        auto list = std::make_shared<Snapshots>();
        list->reserve(snapshots_->size() + 1);
        list->push_back(std::move(s));
        list->insert(list->end(), snapshots_->begin(), snapshots_->end());
        const std::string id = list->front().id;
        lastSnapshot_ = id;
        setSnapshots(std::move(list));
        if (done) done(id);
    });
}

void LevelSession::goBack(const std::string& id, Done done) {
    auto it = std::find_if(snapshots_->begin(), snapshots_->end(),
                           [&](const Snapshot& s) { return s.id == id; });
    if (it == snapshots_->end()) {
        if (done) done(Error{"That snapshot isn't there any more."});
        return;
    }
    // Copied because takeSnapshot may replace the list before back runs.
    const Snapshot target = *it;
    auto back = [this, target, done] {
        const BlockoutRef& present = editor_.committed();
        // The snapshot's contents keep the present level's id and name, so going back never
        // renames the level.
        auto level = std::make_shared<Blockout>(*target.level);
        level->id = present->id;
        level->name = present->name;
        // When the commit fails, its error goes to done, and the marker and the selection stay as
        // they were.
        if (auto went = editor_.commit(std::move(level)); !went) {
            if (done) done(went);
            return;
        }
        lastSnapshot_ = target.id;
        editor_.select(std::nullopt);
        editor_.say("Back to " + target.name + ". Undo goes back to where you were.");
        if (done) done(success());
    };
    // If a snapshot already holds the present level, nothing would be lost, so no "Before going
    // back" snapshot is taken.
    const std::string present = levelKey(editor_.committed());
    const bool held = std::any_of(snapshots_->begin(), snapshots_->end(),
                                  [&](const Snapshot& s) { return levelKey(s.level) == present; });
    if (held) return back();
    // Where the user was is kept first; when that can't be (100 snapshots), the refusal shows
    // and going back goes on.
    takeSnapshot("Before going back to " + target.name, [back](Result<std::string>) { back(); });
}

Status LevelSession::renameSnapshot(const std::string& id, const std::string& name) {
    std::string given = firstChars(trimmed(name), SNAPSHOT_NAME_CHARS);
    // Works on a copy so that the shared list changes only through setSnapshots.
    auto list = std::make_shared<Snapshots>(*snapshots_);
    auto it = std::find_if(list->begin(), list->end(), [&](const Snapshot& s) { return s.id == id; });
    if (it == list->end()) return Error{"That snapshot isn't there any more."};
    // A blank name or the same name changes nothing and schedules no save.
    if (given.empty() || given == it->name) return success();
    it->name = std::move(given);
    setSnapshots(std::move(list));
    return success();
}

Status LevelSession::deleteSnapshot(const std::string& id) {
    auto list = std::make_shared<Snapshots>(*snapshots_);
    auto it = std::find_if(list->begin(), list->end(), [&](const Snapshot& s) { return s.id == id; });
    if (it == list->end()) return Error{"That snapshot isn't there any more."};
    list->erase(it);
    setSnapshots(std::move(list));
    return success();
}

// Among the snapshots equal to the present level, the last one taken or gone back to wins;
// otherwise the first (newest) match wins, and there is none when nothing matches.
std::optional<std::string> LevelSession::currentSnapshot() const {
    const std::string present = levelKey(editor_.committed());
    std::optional<std::string> first;
    for (const Snapshot& s : *snapshots_) {
        if (levelKey(s.level) != present) continue;
        if (lastSnapshot_ && s.id == *lastSnapshot_) return s.id;
        if (!first) first = s.id;
    }
    return first;
}

}  // namespace cubrik
