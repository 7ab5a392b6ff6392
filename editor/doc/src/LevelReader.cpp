/*
 * Turns a parsed JSON level into a shared, read-only Blockout, or into the message for the first
 * field the editor can't use. Each reading helper throws a Refusal carrying its message, and
 * readLevel is the only place that catches it and turns it into an Error. readBlockout checks the
 * room list and its count first. It then reads the name and light, each room, the id and largest
 * segment, and the things, in that order, so the message names the earliest bad field. Ids are
 * made unique across rooms and things only after both lists are read, and the rooms are then
 * frozen as shared const Rooms.
 */
#include "cubrik/doc/LevelReader.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "cubrik/builder/Numbers.h"
#include "cubrik/doc/Bounds.h"
#include "cubrik/doc/Text.h"

namespace cubrik {

namespace {

// Ends the reading of a level with its message.
struct Refusal {
    std::string message;
};

// The member, or nothing when it is missing. A null counts as present: it is no number or text.
const Json* member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A number within the bound, else the number message for what.
double numberIn(const Json* v, Bound bound, const std::string& what) {
    // A missing member, a null, text, or a number outside the bound all give this same message.
    // The bound is checked on the value as stored, before any rounding.
    if (v && v->is_number()) {
        double x = v->get<double>();
        if (bound.holds(x)) return x;
    }
    throw Refusal{what + " isn't a number the editor can use."};
}

// As numberIn, checked before it is rounded to a whole number.
int wholeIn(const Json* v, Bound bound, const std::string& what) {
    // The bound is checked on the unrounded value, and the rounding with roundHalfUp comes after
    // it.
    return static_cast<int>(roundHalfUp(numberIn(v, bound, what)));
}

// Unlike the quiet readers below, a missing member refuses here just as a non-string does. The
// text is cut to at most `chars` characters, counted as decoded UTF-8 characters and not as bytes.
std::string textOf(const Json* v, std::size_t chars, const std::string& what) {
    if (!v || !v->is_string()) throw Refusal{what + " isn't text."};
    return firstChars(v->get_ref<const std::string&>(), chars);
}

// The quiet form for optional text: anything but a string gives null rather than a refusal.
const std::string* stringOf(const Json* v) {
    return v && v->is_string() ? &v->get_ref<const std::string&>() : nullptr;
}

// An exact comparison of the double value, so an integer 2 and a float 2.0 both match 2, while the
// string "2" does not.
bool numberIs(const Json* v, double x) { return v && v->is_number() && v->get<double>() == x; }

// Non-strings and unknown face ids are skipped, and repeats are dropped in first-seen order. For
// example, [a, 5, a, b] with a and b known gives [a, b].
std::vector<FaceId> facesOf(const Json* v) {
    std::vector<FaceId> faces;
    if (!v || !v->is_array()) return faces;
    for (const Json& item : *v) {
        const std::string* s = stringOf(&item);
        if (!s) continue;
        auto face = faceFromId(*s);
        if (face && std::find(faces.begin(), faces.end(), *face) == faces.end())
            faces.push_back(*face);
    }
    return faces;
}

// Fields are read in this order so that the first bad one picks the message. Positions and sizes
// have separate bounds.
void readPlace(const Json& v, const std::string& box, Room& room) {
    room.x = wholeIn(member(v, "x"), POSITION_BOUND, box + "'s x");
    room.y = wholeIn(member(v, "y"), POSITION_BOUND, box + "'s y");
    room.z = wholeIn(member(v, "z"), POSITION_BOUND, box + "'s z");
    room.w = wholeIn(member(v, "w"), SIZE_BOUND, box + "'s width");
    room.h = wholeIn(member(v, "h"), SIZE_BOUND, box + "'s height");
    room.d = wholeIn(member(v, "d"), SIZE_BOUND, box + "'s depth");
}

// Nothing here refuses: every field falls back to a default when it is missing or unknown.
void readLooks(const Json& v, Room& room) {
    const std::string* theme = stringOf(member(v, "theme"));
    // A missing theme and an unknown theme both become Rock.
    room.theme = theme ? themeFromId(*theme).value_or(ThemeId::Rock) : ThemeId::Rock;
    const Json* solid = member(v, "solid");
    // Only a boolean true makes the room solid. A string "true" or the number 1 leave it not
    // solid.
    room.solid = solid && solid->is_boolean() && solid->get<bool>();
    const std::string* sides = stringOf(member(v, "sides"));
    // "open" leaves room.sides at its default, and an unknown id becomes Open.
    if (sides && *sides != "open") room.sides = sideKindFromId(*sides).value_or(SideKind::Open);
    const std::string* key = stringOf(member(v, "key"));
    // This has to come after solid and sides are read, because a key is kept only for a non-solid
    // door room.
    if (key && !room.solid && room.sides == SideKind::Door)
        room.key = doorKeyFromId(*key).value_or(DoorKey::None);
    const Json* energy = member(v, "energy");
    // Energy is dropped for solid rooms, so it depends on `solid` having been read first.
    room.energy = !room.solid && energy && energy->is_boolean() && energy->get<bool>();
    const Json* grate = member(v, "grate");
    // The grate is set only when its number equals an id listed in GRATES. Otherwise room.grate
    // keeps its default.
    for (const auto& row : GRATES)
        if (numberIs(grate, row.id)) room.grate = row.id;
    room.open = facesOf(member(v, "open"));
}

void readForm(const Json& v, const std::string& box, Room& room) {
    const Json* rot = member(v, "rot");
    // A turn is read only from an array of exactly three items. Once it is read, each angle must
    // lie in TURN_BOUND or the whole level refuses.
    if (rot && rot->is_array() && rot->size() == 3) {
        std::array<double, 3> angles{};
        for (std::size_t k = 0; k < 3; ++k)
            angles[k] = numberIn(&(*rot)[k], TURN_BOUND, box + "'s turn");
        room.rot = angles;
    }
    const std::string* shapeName = stringOf(member(v, "shape"));
    auto stored = shapeName ? shapeFromId(*shapeName) : std::nullopt;
    // Box and Polygon are not stored directly. Missing or unknown shapes leave room.shape as it
    // was.
    if (stored && *stored != Shape::Box && *stored != Shape::Polygon) room.shape = *stored;
    const Json* sideCount = member(v, "sideCount");
    // A null sideCount counts as present, so it refuses rather than being skipped.
    if (sideCount)
        room.sideCount = wholeIn(sideCount, SIDE_COUNT_BOUND, box + "'s sides");
    // oldShape gets the stored shape (Box when missing or unknown) together with the side count.
    // When it returns a value, that value replaces both fields.
    if (auto now = oldShape(stored.value_or(Shape::Box), room.sideCount)) {
        room.shape = now->shape;
        room.sideCount = now->sideCount;
    }
    const Json* axis = member(v, "axis");
    // Only axis 0 or 2 is taken; any other value leaves room.axis at its default.
    if (numberIs(axis, 0)) room.axis = 0;
    if (numberIs(axis, 2)) room.axis = 2;
}

// The room at place n (from 1), its fields read in the order that picks the first message.
Room readRoom(const Json& v, std::size_t n) {
    std::string box = "Box " + std::to_string(n);
    if (!v.is_object()) throw Refusal{box + " isn't a box."};
    Room room;
    // The id must be text. An empty id becomes "b" plus the place, so the third box gets "b3";
    // clashes are settled later by makeIdsUnique.
    room.id = textOf(member(v, "id"), ROOM_TEXT_CHARS, box + "'s id");
    if (room.id.empty()) room.id = "b" + std::to_string(n);
    // The name is required text, with no default.
    room.name = textOf(member(v, "name"), ROOM_TEXT_CHARS, box + "'s name");
    readPlace(v, box, room);
    readLooks(v, room);
    readForm(v, box, room);
    return room;
}

// The type a thing of this kind names, or nothing when the kind has types and this one is not
// one of the editor's.
std::optional<int> typeOf(ThingKind kind, const Json& v) {
    // Kinds without types give 0. That is still a value, so such things are never kept raw for
    // want of a type.
    if (kind != ThingKind::Robot && kind != ThingKind::Powerup) return 0;
    const std::string* type = stringOf(member(v, "type"));
    if (!type) return std::nullopt;
    return kind == ThingKind::Robot ? robotFromId(*type) : powerupFromId(*type);
}

// The thing at place n (from 1). One of a kind or type this editor doesn't know is kept as it
// stands, for a newer editor to read.
Thing readThing(const Json& v, std::size_t n) {
    const std::string what = "Thing " + std::to_string(n);
    if (!v.is_object()) throw Refusal{what + " isn't a thing."};
    Thing t;
    const std::string* kindName = stringOf(member(v, "kind"));
    const auto kind = kindName ? thingKindFromId(*kindName) : std::nullopt;
    const auto type = kind ? typeOf(*kind, v) : std::nullopt;
    // An unknown kind, or a typed kind with a missing or unknown type, is stored as its raw JSON
    // text with no kind or type set. Its id is cut but never refuses, and an empty id is not
    // replaced by a "t" number.
    if (!kind || !type) {
        t.raw = jsonText(v);
        const std::string* id = stringOf(member(v, "id"));
        t.id = id ? firstChars(*id, ROOM_TEXT_CHARS) : "";
        return t;
    }
    t.kind = *kind;
    t.type = *type;
    const Json* id = member(v, "id");
    // For a known thing, an id that is present must be text. A missing id, like an empty one,
    // becomes "t" plus the place.
    t.id = id ? textOf(id, ROOM_TEXT_CHARS, what + "'s id") : "";
    if (t.id.empty()) t.id = "t" + std::to_string(n);
    t.at.x = numberIn(member(v, "x"), POSITION_BOUND, what + "'s x");
    t.at.y = numberIn(member(v, "y"), POSITION_BOUND, what + "'s y");
    t.at.z = numberIn(member(v, "z"), POSITION_BOUND, what + "'s z");
    // Facing is optional, but a member that is present, even a null, must be a number within
    // TURN_BOUND.
    if (const Json* facing = member(v, "facing"))
        t.facing = numberIn(facing, TURN_BOUND, what + "'s facing");
    return t;
}

std::vector<Thing> readThings(const Json* list) {
    std::vector<Thing> things;
    if (!list || !list->is_array()) return things;
    // The count is checked before any thing is read, so an overlong list gets this message even
    // when an early thing is bad.
    if (list->size() > MAX_THINGS)
        throw Refusal{"It has more than " + std::to_string(MAX_THINGS) + " things."};
    things.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) things.push_back(readThing((*list)[i], i + 1));
    return things;
}

// An id that an earlier one already has gets a new one, drawn until nothing has it.
template <class Item>
void makeUnique(std::vector<Item>& items, std::unordered_set<std::string>& all,
                std::unordered_set<std::string>& seen, const IdSource& ids) {
    for (Item& r : items) {
        // `all` holds every id from the start. A drawn id therefore can't take one that a later
        // item still holds, and adding it to `all` stops two draws from matching.
        if (seen.count(r.id)) {
            std::string id = ids();
            while (all.count(id)) id = ids();
            all.insert(id);
            r.id = std::move(id);
        }
        seen.insert(r.id);
    }
}

// Rooms and things are picked by id alike, so no thing shares an id with a room either. A thing
// kept as it stands keeps its own, and a thing the editor knows gives way to it.
void makeIdsUnique(std::vector<Room>& rooms, std::vector<Thing>& things, const IdSource& ids) {
    std::unordered_set<std::string> all, seen;
    for (const Room& r : rooms) all.insert(r.id);
    for (const Thing& t : things) all.insert(t.id);
    // Rooms go first, so when a room and a thing share an id, the room keeps it.
    makeUnique(rooms, all, seen, ids);
    // The ids of raw things enter `seen` before any known thing is checked. A known thing sharing
    // one is renamed even when it comes earlier in the list, and raw things are never renamed
    // here.
    for (const Thing& t : things)
        if (t.kind == ThingKind::Unknown) seen.insert(t.id);
    for (Thing& t : things)
        if (t.kind != ThingKind::Unknown) {
            if (seen.count(t.id)) {
                std::string id = ids();
                while (all.count(id)) id = ids();
                all.insert(id);
                t.id = std::move(id);
            }
            seen.insert(t.id);
        }
}

Blockout readBlockout(const Json& v, const IdSource& ids) {
    // A top level that isn't an object and one without a rooms array give the same message.
    const Json* roomList = v.is_object() ? member(v, "rooms") : nullptr;
    if (!roomList || !roomList->is_array()) throw Refusal{"It has no level in it."};
    // The count is checked before any room is read, so this message wins over any bad box.
    if (roomList->size() > MAX_ROOMS)
        throw Refusal{"It has more than " + std::to_string(MAX_ROOMS) + " boxes."};
    Blockout b;
    const std::string* name = stringOf(member(v, "name"));
    // A missing or non-text name becomes "Level". A name that is present is cut to
    // LEVEL_NAME_CHARS characters.
    b.name = name ? firstChars(*name, LEVEL_NAME_CHARS) : "Level";
    const Json* light = member(v, "light");
    // A light that is present must lie in 0..1, else the level refuses; a missing one takes
    // DEFAULT_LIGHT. Either value is then clamped to LIGHT_BOUND.
    b.light = light ? numberIn(light, {0, 1}, "The light") : DEFAULT_LIGHT;
    b.light = LIGHT_BOUND.clamp(b.light);
    std::vector<Room> rooms;
    rooms.reserve(roomList->size());
    for (std::size_t i = 0; i < roomList->size(); ++i) rooms.push_back(readRoom((*roomList)[i], i + 1));
    const std::string* id = stringOf(member(v, "id"));
    // An id that fails validId is dropped without a message, and b.id stays unset.
    if (id && validId(*id)) b.id = *id;
    const Json* maxSegment = member(v, "maxSegment");
    if (maxSegment)
        b.maxSegment = wholeIn(maxSegment, SEGMENT_SIZE_BOUND, "The largest segment");
    // Things are read after every room, so a bad box's message wins over a bad thing's.
    std::vector<Thing> things = readThings(member(v, "things"));
    makeIdsUnique(rooms, things, ids);
    b.things = std::move(things);
    b.rooms.reserve(rooms.size());
    // Rooms become shared const objects only after their ids are final, because makeIdsUnique
    // needs to change them.
    for (Room& r : rooms) b.rooms.push_back(std::make_shared<const Room>(std::move(r)));
    return b;
}

}  // namespace

// Only a Refusal is caught. Any other exception thrown while reading passes to the caller.
Result<BlockoutRef> readLevel(const Json& v, const IdSource& ids) {
    try {
        return BlockoutRef(std::make_shared<const Blockout>(readBlockout(v, ids)));
    } catch (const Refusal& refusal) {
        return Error{refusal.message};
    }
}

}  // namespace cubrik
