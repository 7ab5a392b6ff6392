/*
 * Reads and writes a document's snapshots: named, timed copies of a level with an optional
 * picture. readSnapshot drops a snapshot whose id, name, time or level can't be used, rather than
 * refusing the document. readSnapshots keeps the readable ones among the first MAX_SNAPSHOTS
 * entries. readSnapshotsKeeping also returns every other entry as raw JSON text so that it can be
 * written back. snapshotText writes one snapshot through writeLevel.
 */
#include "cubrik/doc/Snapshot.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "cubrik/doc/LevelReader.h"
#include "cubrik/doc/LevelWriter.h"
#include "cubrik/doc/Limits.h"
#include "cubrik/doc/Text.h"

namespace cubrik {

namespace {

bool base64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '+' || c == '/' || c == '=';
}

const std::string* stringAt(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

std::optional<Snapshot> readSnapshot(const Json& v, const IdSource& ids) {
    if (!v.is_object()) return std::nullopt;
    Snapshot s;
    const std::string* id = stringAt(v, "id");
    const std::string* name = stringAt(v, "name");
    // The name must be text, but an empty one is allowed and becomes "Snapshot".
    if (!id || !validId(*id) || !name) return std::nullopt;
    s.id = *id;
    s.name = firstChars(*name, SNAPSHOT_NAME_CHARS);
    if (s.name.empty()) s.name = "Snapshot";
    auto at = v.find("at");
    if (at == v.end() || !at->is_number()) return std::nullopt;
    s.at = at->get<double>();
    // The negated range test also fails for NaN.
    if (!(s.at >= 0 && s.at <= MAX_SNAPSHOT_TIME)) return std::nullopt;
    auto level = v.find("level");
    if (level == v.end()) return std::nullopt;
    // A level that refuses drops only this snapshot; its message is not passed on.
    auto read = readLevel(*level, ids);
    if (!read) return std::nullopt;
    s.level = std::move(read.value());
    const std::string* preview = stringAt(v, "preview");
    // A preview that is too long, or isn't a picture data URL, is dropped without dropping the
    // snapshot.
    if (preview && preview->size() < MAX_SNAPSHOT_PREVIEW && pictureUrl(*preview))
        s.preview = *preview;
    return s;
}

}  // namespace

bool pictureUrl(std::string_view text) {
    for (std::string_view head : {"data:image/jpeg;base64,", "data:image/png;base64,"}) {
        if (text.substr(0, head.size()) == head) {
            std::string_view data = text.substr(head.size());
            // Only the base64 alphabet is checked, not the length or where the '=' falls, so the
            // bare prefix with no data passes.
            return std::all_of(data.begin(), data.end(), base64Char);
        }
    }
    return false;
}

Snapshots readSnapshots(const Json& v, const IdSource& ids) {
    Snapshots out;
    if (!v.is_array()) return out;
    std::size_t n = std::min(v.size(), MAX_SNAPSHOTS);
    for (std::size_t i = 0; i < n; ++i)
        if (auto s = readSnapshot(v[i], ids)) out.push_back(std::move(*s));
    return out;
}

SnapshotsRead readSnapshotsKeeping(const Json& v, const IdSource& ids) {
    SnapshotsRead out;
    if (!v.is_array()) return out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::optional<Snapshot> s;
        // Entries past MAX_SNAPSHOTS are not read at all and go to `kept`. The two lists each keep
        // their own order but lose how the entries were mixed.
        if (i < MAX_SNAPSHOTS) s = readSnapshot(v[i], ids);
        if (s) out.shown.push_back(std::move(*s));
        else out.kept.push_back(jsonText(v[i]));
    }
    return out;
}

std::string snapshotText(const Snapshot& s) {
    std::string out;
    JsonWriter w(out);
    w.beginObject();
    w.key("id").string(s.id);
    w.key("name").string(s.name);
    w.key("at").number(s.at);
    w.key("level");
    writeLevel(w, *s.level);
    if (s.preview) w.key("preview").string(*s.preview);
    w.endObject();
    return out;
}

}  // namespace cubrik
