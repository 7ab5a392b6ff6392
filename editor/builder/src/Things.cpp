/*
 * Looks up things, robots and powerups by string id in THING_KINDS, ROBOTS and POWERUPS, and maps
 * a kind or table index back to its id or display name. Each lookup scans its table in order and
 * returns the first match.
 */
#include "cubrik/builder/Things.h"

#include "cubrik/builder/Blockout.h"

namespace cubrik {

std::string_view idOf(ThingKind k) {
    for (const auto& row : THING_KINDS)
        if (row.kind == k) return row.id;
    // Returns an empty id for a kind with no row.
    return "";
}

std::optional<ThingKind> thingKindFromId(std::string_view id) {
    for (const auto& row : THING_KINDS)
        if (row.id == id) return row.kind;
    return std::nullopt;
}

std::optional<int> robotFromId(std::string_view id) {
    for (std::size_t i = 0; i < ROBOTS.size(); ++i)
        if (ROBOTS[i].id == id) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> powerupFromId(std::string_view id) {
    for (std::size_t i = 0; i < POWERUPS.size(); ++i)
        if (POWERUPS[i].id == id) return static_cast<int>(i);
    return std::nullopt;
}

namespace {
// Guards table indexing. A negative or too-large type falls through to the empty id or to a more
// general name.
bool inTable(int type, std::size_t size) { return type >= 0 && static_cast<std::size_t>(type) < size; }
}  // namespace

std::string_view typeIdOf(const Thing& t) {
    if (t.kind == ThingKind::Robot && inTable(t.type, ROBOTS.size())) return ROBOTS[t.type].id;
    if (t.kind == ThingKind::Powerup && inTable(t.type, POWERUPS.size())) return POWERUPS[t.type].id;
    return "";
}

std::string thingName(const Thing& t) {
    if (t.kind == ThingKind::Robot && inTable(t.type, ROBOTS.size()))
        return std::string(ROBOTS[t.type].name);
    if (t.kind == ThingKind::Powerup && inTable(t.type, POWERUPS.size()))
        return std::string(POWERUPS[t.type].name);
    // Robots and powerups with bad types, and every other kind, use the name of their kind's row.
    for (const auto& row : THING_KINDS)
        if (row.kind == t.kind) return std::string(row.name);
    return "Unknown thing";
}

int keyOfPowerup(int type) {
    if (!inTable(type, POWERUPS.size())) return 0;
    // Only the game ids listed here give a door key. Every other powerup, like any out-of-range
    // type, gives 0.
    switch (POWERUPS[type].gameId) {
        case 4: return static_cast<int>(DoorKey::Blue);
        case 5: return static_cast<int>(DoorKey::Red);
        case 6: return static_cast<int>(DoorKey::Gold);
        default: return 0;
    }
}

}  // namespace cubrik
