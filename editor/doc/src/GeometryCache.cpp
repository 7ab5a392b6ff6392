/*
 * Builds and writes the stored form of built geometry. cacheKey hashes the builder's identity
 * together with every box's canonical text and the segment size, so a change to any of these gives
 * a new key. makeGeometryCache lists each box that a segment refers to once, in order of first
 * reference. writeGeometryCache writes those boxes and then the segments, which point at them by
 * index as {"$r": n}.
 */
#include "cubrik/doc/GeometryCache.h"

#include <unordered_map>

#include <nlohmann/json.hpp>

#include "cubrik/builder/BuilderIdentity.h"
#include "cubrik/doc/CanonicalJson.h"
#include "cubrik/doc/Cyrb53.h"
#include "cubrik/doc/LevelWriter.h"

namespace cubrik {

namespace {

// Rooms by first reference: segment by segment, room, around, bent, then inner's solid.
class RoomIndex {
public:
    int of(const RoomRef& r) {
        // The current size becomes the index of a new room; a room seen before keeps its first
        // index. Rooms are keyed by address, so two equal rooms held apart get two entries.
        auto [it, added] = index_.try_emplace(r.get(), static_cast<int>(rooms_.size()));
        if (added) rooms_.push_back(r);
        return it->second;
    }
    // Moves the list out, leaving it empty; the index map isn't cleared, so this is meant as the
    // last call.
    std::vector<RoomRef> take() { return std::move(rooms_); }

private:
    std::unordered_map<const Room*, int> index_;
    std::vector<RoomRef> rooms_;
};

void writeRef(JsonWriter& w, std::string_view key, int index) {
    w.key(key).beginObject().key("$r").integer(index).endObject();
}

void writePoint(JsonWriter& w, const V3& p) {
    w.beginArray().number(p.x).number(p.y).number(p.z).endArray();
}

// at.at throws std::out_of_range for a room that isn't in the list.
void writeSegment(JsonWriter& w, const SegmentBox& s, const std::unordered_map<const Room*, int>& at) {
    w.beginObject();
    w.key("lo");
    writePoint(w, s.lo);
    w.key("hi");
    writePoint(w, s.hi);
    writeRef(w, "room", at.at(s.room.get()));
    if (s.pts) {
        w.key("pts").beginArray();
        for (const V3& p : *s.pts) writePoint(w, p);
        w.endArray();
    }
    if (s.around) writeRef(w, "around", at.at(s.around.get()));
    if (s.bent) writeRef(w, "bent", at.at(s.bent.get()));
    if (s.inner) {
        const InnerSide& in = *s.inner;
        w.key("inner").beginObject();
        w.key("side").integer(in.side);
        writeRef(w, "solid", at.at(in.solid.get()));
        w.key("uv").beginArray();
        for (const auto& uv : in.uv) w.beginArray().number(uv[0]).number(uv[1]).endArray();
        w.endArray();
        if (in.look) w.key("look").integer(*in.look);
        w.key("plain").boolean(in.plain);
        w.endObject();
    }
    w.endObject();
}

}  // namespace

// Before the second hash the text reads as the identity's hash, then ":[[", the boxes' canonical
// texts joined by commas, "],", maxSegment and "]". The 160 bytes per box are only a guess for
// reserve.
std::string cacheKey(const Blockout& b) {
    std::string text = cyrb53Text(BUILDER_IDENTITY);
    text.reserve(text.size() + 160 * b.rooms.size());
    text += ":[[";
    for (std::size_t i = 0; i < b.rooms.size(); ++i) {
        if (i) text += ',';
        appendCanonicalRoom(text, *b.rooms[i]);
    }
    text += "],";
    text += std::to_string(b.maxSegment);
    text += ']';
    return cyrb53Text(text);
}

GeometryCache makeGeometryCache(const Blockout& b, SegmentsRef segs) {
    RoomIndex index;
    for (const SegmentBox& s : *segs) {
        index.of(s.room);
        if (s.around) index.of(s.around);
        if (s.bent) index.of(s.bent);
        if (s.inner && s.inner->solid) index.of(s.inner->solid);
    }
    return {cacheKey(b), index.take(), std::move(segs)};
}

void writeGeometryCache(JsonWriter& w, const GeometryCache& cache) {
    // Maps each room's address to its place in cache.rooms, so segments can name rooms by index.
    std::unordered_map<const Room*, int> at;
    for (std::size_t i = 0; i < cache.rooms.size(); ++i)
        at.emplace(cache.rooms[i].get(), static_cast<int>(i));
    w.beginObject();
    w.key("key").string(cache.key);
    w.key("rooms").beginArray();
    for (const RoomRef& r : cache.rooms) writeRoom(w, *r);
    w.endArray();
    w.key("segs").beginArray();
    if (cache.segs)
        for (const SegmentBox& s : *cache.segs) writeSegment(w, s, at);
    w.endArray();
    w.endObject();
}

std::string geometryText(const GeometryCache& cache) {
    std::string out;
    JsonWriter w(out);
    writeGeometryCache(w, cache);
    return out;
}

// Goes through text, so the Json holds exactly what would be written.
Json geometryJson(const GeometryCache& cache) { return Json::parse(geometryText(cache)); }

}  // namespace cubrik
