/*
 * Writes a Blockout back as JSON through JsonWriter in a fixed key order, and builds a key for
 * telling whether two levels differ. Every room carries its id, name, place, size and theme, while
 * the other fields are written only when they differ from their plain values. Things of unknown
 * kind are written back from their stored raw text.
 */
#include "cubrik/doc/LevelWriter.h"

#include <nlohmann/json.hpp>

namespace cubrik {

namespace {

void writeOptional(JsonWriter& w, const Room& r) {
    if (r.solid) w.key("solid").boolean(true);
    if (r.sides != SideKind::Open) w.key("sides").string(idOf(r.sides));
    // The first GRATES row counts as no grate, so it is left out.
    if (grateOf(r) != GRATES[0].id) w.key("grate").integer(grateOf(r));
    if (!r.open.empty()) {
        w.key("open").beginArray();
        for (FaceId f : r.open) w.string(idOf(f));
        w.endArray();
    }
    if (r.rot) {
        w.key("rot").beginArray();
        for (double a : *r.rot) w.number(a);
        w.endArray();
    }
    if (r.shape != Shape::Box) w.key("shape").string(idOf(r.shape));
    if (r.sideCount) w.key("sideCount").number(*r.sideCount);
    if (r.axis == 0 || r.axis == 2) w.key("axis").integer(r.axis);
    // The test goes through doorKeyOf(r), so a key is written only when that gives something other
    // than None.
    if (doorKeyOf(r) != DoorKey::None) w.key("key").string(idOf(r.key));
    // Energy is left out for solid rooms, as the reader drops it for them anyway.
    if (r.energy && !r.solid) w.key("energy").boolean(true);
}

}  // namespace

void writeRoom(JsonWriter& w, const Room& r) {
    w.beginObject();
    w.key("id").string(r.id);
    w.key("name").string(r.name);
    w.key("x").integer(r.x);
    w.key("y").integer(r.y);
    w.key("z").integer(r.z);
    w.key("w").integer(r.w);
    w.key("h").integer(r.h);
    w.key("d").integer(r.d);
    w.key("theme").string(idOf(r.theme));
    writeOptional(w, r);
    w.endObject();
}

void writeThing(JsonWriter& w, const Thing& t) {
    if (t.kind == ThingKind::Unknown) {
        // The raw text is parsed again and written as it was read, so a thing this editor doesn't
        // know survives a save.
        w.value(Json::parse(t.raw));
        return;
    }
    w.beginObject();
    w.key("id").string(t.id);
    w.key("kind").string(idOf(t.kind));
    // The type is written only when typeIdOf gives a non-empty id, which is how kinds without
    // types go without one.
    if (const std::string_view type = typeIdOf(t); !type.empty()) w.key("type").string(type);
    w.key("x").number(t.at.x);
    w.key("y").number(t.at.y);
    w.key("z").number(t.at.z);
    // A facing of 0 is left out.
    if (t.facing != 0) w.key("facing").number(t.facing);
    w.endObject();
}

namespace {

void writeThings(JsonWriter& w, const Blockout& b) {
    w.beginArray();
    for (const Thing& t : b.things) writeThing(w, t);
    w.endArray();
}

void writeRooms(JsonWriter& w, const Blockout& b) {
    w.beginArray();
    for (const RoomRef& r : b.rooms) writeRoom(w, *r);
    w.endArray();
}

}  // namespace

void writeLevel(JsonWriter& w, const Blockout& b) {
    w.beginObject();
    w.key("name").string(b.name);
    w.key("light").number(b.light);
    w.key("rooms");
    writeRooms(w, b);
    if (b.id) w.key("id").string(*b.id);
    // A maxSegment of 0 is not written, so a level without one reads back with the member missing.
    if (b.maxSegment != 0) w.key("maxSegment").integer(b.maxSegment);
    if (!b.things.empty()) {
        w.key("things");
        writeThings(w, b);
    }
    w.endObject();
}

std::string levelText(const Blockout& b) {
    std::string out;
    JsonWriter w(out);
    writeLevel(w, b);
    return out;
}

// The key covers rooms, light, largest segment and things, in that order, but not the name or id,
// so renaming alone leaves two levels the same. Because it is built from the writer's output, it
// follows the writer's rules for leaving fields out.
std::string sameLevelKey(const Blockout& b) {
    std::string out;
    JsonWriter w(out);
    w.beginArray();
    writeRooms(w, b);
    w.number(b.light);
    w.integer(b.maxSegment);
    // Levels without things compare as they always have.
    if (!b.things.empty()) writeThings(w, b);
    w.endArray();
    return out;
}

bool sameLevel(const Blockout& a, const Blockout& b) { return sameLevelKey(a) == sameLevelKey(b); }

}  // namespace cubrik
