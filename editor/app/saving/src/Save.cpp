// One save of the open level: what is written, to which file, and the record of it.
#include "cubrik/doc/Limits.h"
#include "cubrik/doc/NameMatch.h"
#include "cubrik/app/saving/LevelSession.h"

namespace cubrik {

namespace {

constexpr int CREATE_TRIES = 3;

}  // namespace

struct LevelSession::Target {
    std::string file;
    bool create = false;                     // a new file: never replace one
    std::optional<std::string> changedFrom;  // the file that changed outside the editor
};

void LevelSession::enqueueSave(bool forced, Done done) {
    delay_.stop();
    queue_.push([this, forced, done](SaveQueue::Next next) {
        runSave(forced, [done, next](Status saved) {
            next();
            if (done) done(saved);
        });
    });
}

void LevelSession::failSave(const Error& error, const Done& done, bool retry) {
    // The host's own "Couldn't save {F}: ..." is said as it is, not inside a second one.
    const std::string shown =
        error.message.rfind("Couldn't save", 0) == 0 ? error.message : "Couldn't save: " + error.message;
    // Saves tried again by themselves say the same failure once.
    if (failure_ != shown) editor_.say(shown, true);
    failure_ = shown;
    // A failure of the folder (a full disk, a read-only folder) may pass without the level
    // changing: the save is tried again every few seconds.
    if (retry && mark_) retry_.restart();
    else retry_.stop();
    done(error);
}

void LevelSession::savedAfterFailure() {
    retry_.stop();
    if (!failure_) return;
    failure_.reset();
    if (file_) editor_.say("Saved to " + *file_ + ".");
}

void LevelSession::runSave(bool forced, Done done) {
    if (!mark_) {
        done(success());
        return;
    }
    BlockoutRef s = editor_.committed();
    BuildForSave b = parts_.build ? parts_.build() : BuildForSave{};
    const bool mine = b.b == s;
    std::optional<int> segments;
    if (mine && !b.failed) segments = int(b.segments);
    const bool geometry = mine && b.segments > 0 && b.geometry;
    const bool changed = s != mark_->state || (segments && !mark_->segments) ||
                         (geometry && !mark_->geometry) || snapshots_ != mark_->snapshots;
    if (!forced && !changed) {
        done(success());
        return;
    }
    // A file in a read-only folder isn't written for what the editor adds by itself (the
    // picture, the segments): the user was told once that changes can't be saved there.
    if (readOnly_ && !forced && s == mark_->state && snapshots_ == mark_->snapshots) {
        done(success());
        return;
    }
    lastTry_ = parts_.clock.now();
    resolveFile(s, [this, s, segments, geometry, b, done](Result<Target> target) {
        if (!target) return failSave(target.error(), done);
        writeTo(std::move(*target), s, segments, geometry ? b.geometry : nullptr, 0, done);
    });
}

void LevelSession::resolveFile(const BlockoutRef& s, std::function<void(Result<Target>)> then) {
    Host& host = parts_.host;
    if (!file_) {
        auto name = host.freeName(s->name);
        if (!name) return then(name.error());
        return then(Target{*name, true, {}});
    }
    if (s->name != mark_->name && !namedFor(*file_, s->name)) {
        auto name = host.freeName(s->name);
        if (!name) return then(name.error());
        if (auto renamed = host.rename(*file_, *name); !renamed) return then(renamed.error());
        file_ = *name;
        storeLastFile();
    }
    // Replace only the file as the editor last read or wrote it; one that something else wrote
    // meanwhile is kept, and the level goes to a new file.
    const auto now = stampOf(*file_);
    if (!now) return then(Target{*file_, true, {}});
    if (stamp_ && *now != *stamp_) {
        auto name = host.freeName(s->name);
        if (!name) return then(name.error());
        return then(Target{*name, true, *file_});
    }
    then(Target{*file_, false, {}});
}

Result<LevelSession::Composed> LevelSession::compose(const BlockoutRef& s, std::optional<int> segments,
                                                    const std::function<JsonRef()>& geometry,
                                                    const std::optional<std::string>& preview,
                                                    const std::string& file) {
    Document doc;
    doc.level = s;
    doc.segments = segments;
    doc.preview = preview;
    doc.snapshots = snapshots_;
    doc.keptSnapshots = kept_;
    if (geometry) doc.geometry = geometry();
    const auto lines = snapshotLines();
    std::string text = writeDocument(doc, lines);
    // Never a file the levels folder and cubrik-cli would refuse: what the editor can make
    // again goes first, the geometry, then the picture.
    const auto tooBig = [&] { return std::int64_t(text.size()) > parts_.fileLimit; };
    if (tooBig() && doc.geometry) {
        doc.geometry = nullptr;
        text = writeDocument(doc, lines);
    }
    if (tooBig() && doc.preview) {
        doc.preview.reset();
        text = writeDocument(doc, lines);
    }
    if (tooBig()) return Error{file + " is too big to be a level. Delete some snapshots to save it."};
    return Composed{std::move(text), doc.geometry != nullptr, doc.preview};
}

void LevelSession::writeTo(Target target, const BlockoutRef& s, std::optional<int> segments,
                           std::function<JsonRef()> geometry, int tries, Done done) {
    std::weak_ptr<bool> alive = alive_;
    parts_.pictures.picture(PREVIEW_WIDTH, PREVIEW_HEIGHT, [=, this](std::optional<std::string> picture) {
        if (alive.expired()) return;
        // A picture that can't be drawn keeps the one the file has.
        auto composed = compose(s, segments, geometry, picture ? picture : preview_, target.file);
        // Too big stays too big until the level changes: no use trying again by itself.
        if (!composed) return failSave(composed.error(), done, false);
        // Geometry left out for the size counts as settled, or every build would write again.
        const bool wroteGeometry = geometry != nullptr;
        const SnapshotsRef wroteSnapshots = snapshots_;
        const std::optional<std::string> wrotePreview = composed->preview;

        auto written = [=, this](Result<bool> result) {
            if (alive.expired()) return;
            if (!result) return failSave(result.error(), done);
            if (!*result) {
                // Another file took the name since it was free: ask again.
                if (tries + 1 >= CREATE_TRIES)
                    return failSave(Error{"Couldn't find a free name for " + s->name + "."}, done);
                auto name = parts_.host.freeName(s->name);
                if (!name) return failSave(name.error(), done);
                Target again = target;
                again.file = *name;
                return writeTo(std::move(again), s, segments, geometry, tries + 1, done);
            }
            // A trash that began meanwhile keeps the level unsaved.
            if (mark_) mark_ = SavedMark{s, segments, s->name, wroteGeometry, wroteSnapshots};
            file_ = target.file;
            stamp_ = stampOf(target.file);
            preview_ = wrotePreview;
            readOnly_ = false;
            storeLastFile();
            savedAfterFailure();
            if (target.changedFrom)
                editor_.say(*target.changedFrom + " was changed outside the editor, so the level was saved as " +
                                target.file + ".",
                            true);
            done(success());
        };
        if (target.create) {
            parts_.host.create(target.file, composed->text, parts_.context, written);
        } else {
            parts_.host.write(target.file, composed->text, parts_.context, [written](Result<Unit> r) {
                if (r) written(true);
                else written(r.error());
            });
        }
    });
}

void LevelSession::saveElsewhere(const std::string& path, Done done) {
    queue_.push([this, path, done](SaveQueue::Next next) {
        const BlockoutRef s = editor_.committed();
        BuildForSave b = parts_.build ? parts_.build() : BuildForSave{};
        const bool mine = b.b == s;
        std::optional<int> segments;
        if (mine && !b.failed) segments = int(b.segments);
        std::function<JsonRef()> geometry;
        if (mine && b.segments > 0) geometry = b.geometry;
        const std::size_t slash = path.find_last_of("/\\");
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        auto composed = compose(s, segments, geometry, preview_, name);
        Status saved = composed ? parts_.host.writeElsewhere(path, composed->text) : Status(composed.error());
        if (saved) {
            copied_ = std::pair{s, snapshots_};
            editor_.say("Saved a copy as " + path + ".");
        } else {
            editor_.say(saved.message().rfind("Couldn't save", 0) == 0 ? saved.message()
                                                                       : "Couldn't save: " + saved.message(),
                        true);
        }
        next();
        if (done) done(saved);
    });
}

bool LevelSession::unsaved() const {
    if (!mark_) return false;
    const BlockoutRef& s = editor_.committed();
    if (s == mark_->state && snapshots_ == mark_->snapshots) return false;
    return !(copied_ && copied_->first == s && copied_->second == snapshots_);
}

void LevelSession::userActed() {
    // At most one try a second however fast the user clicks: each writes the whole file.
    if (!retry_.pending() || parts_.clock.now() - lastTry_ < USER_RETRY_MS) return;
    retry_.stop();
    queueAutosave();
}

std::vector<std::string_view> LevelSession::snapshotLines() {
    // Snapshots don't change once taken but for their name: their text is kept between saves.
    std::map<SnapshotKey, CachedText> texts;
    auto keyOf = [](const Snapshot& s) { return SnapshotKey{s.level.get(), s.id, s.name, s.at}; };
    for (const Snapshot& s : *snapshots_) {
        const SnapshotKey key = keyOf(s);
        if (texts.count(key)) continue;
        auto it = snapshotTexts_.find(key);
        if (it != snapshotTexts_.end()) texts.emplace(key, std::move(it->second));
        else texts.emplace(key, CachedText{s.level, snapshotText(s)});
    }
    snapshotTexts_ = std::move(texts);
    std::vector<std::string_view> lines;
    lines.reserve(snapshots_->size() + keptSnapshots());
    for (const Snapshot& s : *snapshots_) lines.push_back(snapshotTexts_.at(keyOf(s)).text);
    if (kept_) lines.insert(lines.end(), kept_->begin(), kept_->end());
    return lines;
}

std::int64_t LevelSession::snapshotBytes() {
    std::int64_t n = 0;
    for (std::string_view line : snapshotLines()) n += std::int64_t(line.size()) + 4;
    return n;
}

}  // namespace cubrik
