/*
 * Writes the built segments, and the level's things placed in them, as JSON. segment writes one
 * box, with its optional keys present only when set. The things' segments come from thingSegments,
 * whose result is indexed in step with b.things.
 */
#include "cubrik/cli/SegmentsJson.h"

#include "cubrik/doc/JsonWriter.h"
#include "cubrik/game/ThingPlaces.h"

namespace cubrik::cli {

namespace {

void point(JsonWriter& w, V3 p) { w.beginArray().number(p.x).number(p.y).number(p.z).endArray(); }

// A missing room is written as null, so "room" and "solid" are always present.
void roomId(JsonWriter& w, const RoomRef& r) {
    if (r)
        w.string(r->id);
    else
        w.null();
}

void inner(JsonWriter& w, const InnerSide& side) {
    w.beginObject();
    w.key("side").integer(side.side);
    w.key("solid");
    roomId(w, side.solid);
    w.key("uv").beginArray();
    for (const auto& uv : side.uv) w.beginArray().number(uv[0]).number(uv[1]).endArray();
    w.endArray();
    if (side.look) w.key("look").integer(*side.look);
    if (side.plain) w.key("plain").boolean(true);
    w.endObject();
}

void segment(JsonWriter& w, const SegmentBox& s) {
    w.beginObject();
    w.key("room");
    roomId(w, s.room);
    w.key("lo");
    point(w, s.lo);
    w.key("hi");
    point(w, s.hi);
    if (s.pts) {
        w.key("pts").beginArray();
        for (V3 p : *s.pts) point(w, p);
        w.endArray();
    }
    if (s.around) w.key("around").string(s.around->id);
    if (s.bent) w.key("bent").string(s.bent->id);
    if (s.inner) {
        w.key("inner");
        inner(w, *s.inner);
    }
    w.endObject();
}

}  // namespace

// An empty Blockout has no things, so this output has no "things" key.
std::string segmentsJson(const Segments& segs) { return segmentsJson(Blockout{}, segs); }

std::string segmentsJson(const Blockout& b, const Segments& segs) {
    std::string out;
    JsonWriter w(out);
    w.beginObject().key("segments").beginArray();
    for (const SegmentBox& s : segs) segment(w, s);
    w.endArray();
    if (!b.things.empty()) {
        // Built only when there are things, once for all of them; where[i] is the segment of
        // b.things[i].
        const std::vector<int> where = thingSegments(b, segs);
        w.key("things").beginArray();
        for (std::size_t i = 0; i < b.things.size(); ++i) {
            const Thing& t = b.things[i];
            w.beginObject();
            w.key("id").string(t.id);
            // An unknown thing gets only its id and kind, with no position, facing or segment.
            if (t.kind == ThingKind::Unknown) {
                w.key("kind").string("unknown");
                w.endObject();
                continue;
            }
            w.key("kind").string(idOf(t.kind));
            // "type" is written only when typeIdOf gives a non-empty id.
            if (const auto type = typeIdOf(t); !type.empty()) w.key("type").string(type);
            w.key("at");
            point(w, t.at);
            w.key("facing").number(t.facing);
            w.key("segment").integer(where[i]);
            w.endObject();
        }
        w.endArray();
    }
    w.endObject();
    return out;
}

}  // namespace cubrik::cli
