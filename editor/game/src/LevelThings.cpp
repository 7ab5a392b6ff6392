// The things of a level: objects in their segments, the reactor's segment and energy centres,
// and the exit's trigger with the reactor's record that opens it.
#include <algorithm>

#include "BuildLevelParts.h"
#include "cubrik/game/BuildLevel.h"
#include "cubrik/game/PlayerStart.h"
#include "cubrik/game/ThingObjects.h"
#include "cubrik/game/ThingPlaces.h"

namespace cubrik {
namespace {

// Segment specials (`segment.h`).
constexpr std::uint8_t SPECIAL_FUELCEN = 1;
constexpr std::uint8_t SPECIAL_CONTROLCEN = 3;
// The exit trigger's flags (`switch.h`: TRIGGER_EXIT) and its unused link number.
constexpr std::uint16_t TRIGGER_EXIT = 8;
constexpr std::uint8_t NO_LINK = 0xFF;
constexpr std::size_t TRIGGER_LINKS = 10;

// Player starts: those placed as things first, then the level's own, numbered again, eight at
// most.
std::vector<Object> starts(const Blockout& b, const std::vector<int>& where,
                           std::vector<Object> automatic) {
    std::vector<Object> out;
    for (std::size_t i = 0; i < b.things.size() && out.size() < MAX_PLAYER_STARTS; ++i) {
        const Thing& t = b.things[i];
        if (t.kind != ThingKind::Start || where[i] < 0) continue;
        out.push_back({playerStart(static_cast<int>(out.size()), where[i], t.at, facingOrient(t.facing))});
    }
    for (Object& o : automatic) {
        if (out.size() >= MAX_PLAYER_STARTS) break;
        o.bytes[1] = static_cast<std::uint8_t>(out.size());
        out.push_back(std::move(o));
    }
    return out;
}

void markSegments(const Blockout& b, const Segments& segs, const std::vector<int>& where,
                  Level& level) {
    for (std::size_t i = 0; i < segs.size(); ++i)
        if (segs[i].room && segs[i].room->energy && !segs[i].room->solid)
            level.segments[i].special = SPECIAL_FUELCEN;
    for (std::size_t i = 0; i < b.things.size(); ++i)
        if (b.things[i].kind == ThingKind::Reactor && where[i] >= 0) {
            level.segments[where[i]].special = SPECIAL_CONTROLCEN;
            break;  // the game takes the first reactor
        }
}

// The exit trigger on the walls a ship leaves the mine by, and the reactor's record opening
// them (the record holds ten at most).
void linkExit(Level& level) {
    std::vector<const Wall*> exits;
    for (const Wall& w : level.walls)
        if (w.trigger == EXIT_TRIGGER) exits.push_back(&w);
    if (exits.empty()) return;
    Trigger exit;
    exit.flags = TRIGGER_EXIT;
    exit.pad = NO_LINK;
    exit.segs.assign(TRIGGER_LINKS, 0);
    exit.sides.assign(TRIGGER_LINKS, 0);
    level.triggers = {exit};
    ReactorTrigger& r = level.reactor.front();
    r.links = static_cast<std::int16_t>(std::min(exits.size(), REACTOR_LINKS));
    for (std::size_t k = 0; k < static_cast<std::size_t>(r.links); ++k) {
        r.segs[k] = static_cast<std::int16_t>(exits[k]->segment);
        r.sides[k] = static_cast<std::int16_t>(exits[k]->side);
    }
}

}  // namespace

void addThings(const Blockout& b, const Segments& segs, const GameValues& values, Level& level) {
    linkExit(level);
    const bool anyEnergy = std::any_of(b.rooms.begin(), b.rooms.end(),
                                       [](const RoomRef& r) { return r->energy && !r->solid; });
    if (b.things.empty() && !anyEnergy) return;
    const std::vector<int> where = thingSegments(b, segs);
    markSegments(b, segs, where, level);
    if (b.things.empty()) return;
    std::vector<Object> objects = starts(b, where, std::move(level.objects));
    for (std::size_t i = 0; i < b.things.size(); ++i) {
        if (where[i] < 0 || b.things[i].kind == ThingKind::Start) continue;
        Bytes bytes = thingObject(b.things[i], where[i], values);
        if (!bytes.empty()) objects.push_back({std::move(bytes)});
    }
    level.objects = std::move(objects);
}

}  // namespace cubrik
