/*
 * Writes a level, as the fly-through reads it, to JSON, with an optional "game" object holding the
 * records read from the level's game data. Small helpers each write one kind of record through the
 * same JsonWriter, so their begin and end calls must nest in the order they are made. texturedJson
 * opens the outer object and writes the level's arrays and objects. gameData then adds the section
 * table followed by the lists of objects, walls, triggers, the reactor and the segment specials.
 */
#include "cubrik/cli/InspectJson.h"

#include <algorithm>
#include <array>
#include <vector>

#include "cubrik/doc/JsonWriter.h"

namespace cubrik::cli {

namespace {

// Every element is widened to double, so integer and float vectors come out as the same kind of
// JSON number.
template <class T>
void numbers(JsonWriter& w, std::string_view key, const std::vector<T>& xs) {
    w.key(key).beginArray();
    for (T x : xs) w.number(static_cast<double>(x));
    w.endArray();
}

// The same for fixed-size arrays such as an object's position and orientation.
template <class T, std::size_t N>
void numbers(JsonWriter& w, std::string_view key, const std::array<T, N>& xs) {
    w.key(key).beginArray();
    for (T x : xs) w.number(static_cast<double>(x));
    w.endArray();
}

void object(JsonWriter& w, const LevelObject& o) {
    w.beginObject();
    w.key("type").integer(o.type);
    w.key("id").integer(o.id);
    w.key("segment").integer(o.segment);
    numbers(w, "pos", o.pos);
    numbers(w, "orient", o.orient);
    w.key("size").number(o.size);
    w.key("vclip").integer(o.vclip);
    w.endObject();
}

// Index i names g.sections[i] in gameData's loop, so these seven names must stay in the order of
// the sections.
constexpr std::array<std::string_view, 7> SECTION_NAMES = {
    "objects", "walls", "doors", "triggers", "links", "reactor", "matcens"};

void links(JsonWriter& w, int count, const std::array<std::int16_t, 10>& segs,
           const std::array<std::int16_t, 10>& sides) {
    // The count is written as it was read, but only clamp(count, 0, 10) entries are listed: a
    // count of 12 writes "links": 12 with ten segs and ten sides, and a count of -1 writes -1 with
    // empty arrays.
    const int used = std::clamp(count, 0, 10);
    w.key("links").integer(count);
    w.key("segs").beginArray();
    for (int k = 0; k < used; ++k) w.integer(segs[k]);
    w.endArray();
    w.key("sides").beginArray();
    for (int k = 0; k < used; ++k) w.integer(sides[k]);
    w.endArray();
}

void objectRecord(JsonWriter& w, const ObjectRecord& o) {
    w.beginObject();
    w.key("type").integer(o.type);
    w.key("id").integer(o.id);
    w.key("control").integer(o.control);
    w.key("movement").integer(o.movement);
    w.key("render").integer(o.render);
    w.key("segment").integer(o.segment);
    // The raw size is divided by 65536, so a stored 131072 shows as 2.
    w.key("size").number(o.size / 65536.0);
    // Each of the fields below is written only when it is 0 or more; a negative value leaves its
    // key out.
    if (o.behavior >= 0) w.key("behavior").integer(o.behavior);
    if (o.count >= 0) w.key("count").integer(o.count);
    if (o.model >= 0) w.key("model").integer(o.model);
    if (o.vclip >= 0) w.key("vclip").integer(o.vclip);
    w.endObject();
}

void wall(JsonWriter& w, const WallRecord& r) {
    w.beginObject();
    w.key("segment").integer(r.segment);
    w.key("side").integer(r.side);
    w.key("type").integer(r.type);
    w.key("flags").integer(r.flags);
    w.key("state").integer(r.state);
    w.key("trigger").integer(r.trigger);
    w.key("clip").integer(r.clip);
    w.key("keys").integer(r.keys);
    w.key("linked").integer(r.linked);
    w.endObject();
}

void gameData(JsonWriter& w, const GameRecords& g) {
    w.beginObject();
    w.key("version").integer(g.gameVersion);
    w.key("sections").beginObject();
    for (std::size_t i = 0; i < SECTION_NAMES.size(); ++i) {
        w.key(SECTION_NAMES[i]).beginObject();
        w.key("offset").integer(g.sections[i].offset);
        w.key("count").integer(g.sections[i].count);
        w.key("size").integer(g.sections[i].size);
        w.endObject();
    }
    w.endObject();
    w.key("objects").beginArray();
    for (const ObjectRecord& o : g.objects) objectRecord(w, o);
    w.endArray();
    w.key("walls").beginArray();
    for (const WallRecord& r : g.walls) wall(w, r);
    w.endArray();
    w.key("triggers").beginArray();
    for (const TriggerRecord& t : g.triggers) {
        w.beginObject();
        w.key("type").integer(t.type);
        w.key("flags").integer(t.flags);
        w.key("value").integer(t.value);
        w.key("time").integer(t.time);
        links(w, t.links, t.segs, t.sides);
        w.endObject();
    }
    w.endArray();
    w.key("reactor").beginObject();
    links(w, g.reactor.links, g.reactor.segs, g.reactor.sides);
    w.endObject();
    w.key("specials").beginArray();
    for (std::size_t i = 0; i < g.specials.size(); ++i) {
        const SegmentSpecial& s = g.specials[i];
        // Only segments with a special are listed, each carrying its own index as "segment", so a
        // position in this list is not a segment number.
        if (!s.present) continue;
        w.beginObject();
        w.key("segment").integer(static_cast<std::int64_t>(i));
        w.key("special").integer(s.special);
        w.key("matcen").integer(s.matcen);
        w.key("value").integer(s.value);
        w.endObject();
    }
    w.endArray();
    w.endObject();
}

}  // namespace

// Without game records, the output has no "game" key.
std::string texturedJson(const TexturedLevel& level) { return texturedJson(level, nullptr); }

std::string texturedJson(const TexturedLevel& level, const GameRecords* game) {
    std::string out;
    JsonWriter w(out);
    w.beginObject();
    w.key("version").integer(level.version);
    w.key("segments").integer(level.segments);
    numbers(w, "positions", level.positions);
    numbers(w, "verts", level.verts);
    numbers(w, "children", level.children);
    numbers(w, "base", level.base);
    numbers(w, "overlay", level.overlay);
    numbers(w, "uvl", level.uvl);
    numbers(w, "wallType", level.wallType);
    w.key("objects").beginArray();
    for (const LevelObject& o : level.objects) object(w, o);
    w.endArray();
    w.key("radius").number(level.radius);
    if (game) {
        w.key("game");
        gameData(w, *game);
    }
    w.endObject();
    return out;
}

}  // namespace cubrik::cli
