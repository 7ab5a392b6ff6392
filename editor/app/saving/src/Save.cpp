// One save of the open level: what is written, to which file, and the record of it.
#include "cubrik/doc/Limits.h"
#include "cubrik/doc/NameMatch.h"
#include "cubrik/saving/LevelSession.h"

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

void LevelSession::failSave(const Error& error, const Done& done) {
    editor_.say("Couldn't save: " + error.message, true);
    done(error);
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

void LevelSession::writeTo(Target target, const BlockoutRef& s, std::optional<int> segments,
                           std::function<JsonRef()> geometry, int tries, Done done) {
    std::weak_ptr<bool> alive = alive_;
    parts_.pictures.picture(PREVIEW_WIDTH, PREVIEW_HEIGHT, [=, this](std::optional<std::string> picture) {
        if (alive.expired()) return;
        // A picture that can't be drawn keeps the one the file has.
        const auto preview = picture ? picture : preview_;
        Document doc;
        doc.level = s;
        doc.segments = segments;
        doc.preview = preview;
        doc.snapshots = snapshots_;
        doc.keptSnapshots = kept_;
        if (geometry) doc.geometry = geometry();
        const auto lines = snapshotLines();
        std::string text = writeDocument(doc, lines);
        // The geometry is only a speed-up: it goes first when the file would grow too big to
        // open again.
        if (std::int64_t(text.size()) > parts_.fileLimit && doc.geometry) {
            doc.geometry = nullptr;
            text = writeDocument(doc, lines);
        }
        if (std::int64_t(text.size()) > parts_.fileLimit)
            return failSave(Error{"The file would be too big to open again. Delete some snapshots."}, done);
        const bool wroteGeometry = doc.geometry != nullptr;
        const SnapshotsRef wroteSnapshots = snapshots_;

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
            preview_ = preview;
            storeLastFile();
            if (target.changedFrom)
                editor_.say(*target.changedFrom + " was changed outside the editor, so the level was saved as " +
                                target.file + ".",
                            true);
            done(success());
        };
        if (target.create) {
            parts_.host.create(target.file, text, parts_.context, written);
        } else {
            parts_.host.write(target.file, text, parts_.context, [written](Result<Unit> r) {
                if (r) written(true);
                else written(r.error());
            });
        }
    });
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
