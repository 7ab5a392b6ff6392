#pragma once
// A level a player can finish: a hall with the reactor, a corridor behind a gold-key door, the
// exit at the corridor's end, and a fuel room beside the hall.
#include <memory>
#include <string>

#include "cubrik/builder/Blockout.h"

namespace cubrik::test {

inline RoomRef room(std::string id, int x, int y, int z, int w, int h, int d,
                    SideKind sides = SideKind::Open, DoorKey key = DoorKey::None,
                    bool energy = false) {
    auto r = std::make_shared<Room>();
    r->id = id;
    r->name = std::move(id);
    r->x = x, r->y = y, r->z = z, r->w = w, r->h = h, r->d = d;
    r->sides = sides;
    r->key = key;
    r->energy = energy;
    return r;
}

inline Thing thing(ThingKind kind, V3 at, int type = 0, double facing = 0) {
    static int next = 0;
    return {"t" + std::to_string(++next), kind, type, at, facing, ""};
}

// Hall 0..100 across and deep, corridor 40..60 across from z 100 to 200; the door box sits in
// the corridor's mouth (its one face inside another box is the corridor's), the exit box runs
// from inside the corridor's end out past it.
inline Blockout finishable() {
    Blockout b;
    b.name = "Finish";
    b.rooms = {
        room("hall", 0, 0, 0, 100, 40, 100),
        room("corridor", 40, 0, 100, 20, 20, 100),
        room("door", 40, 0, 100, 20, 20, 4, SideKind::Door, DoorKey::Gold),
        room("exit", 40, 0, 190, 20, 20, 30, SideKind::Exit),
        room("fuel", 100, 0, 0, 40, 20, 20, SideKind::Open, DoorKey::None, true),
    };
    b.things = {
        thing(ThingKind::Reactor, {50, 10, 50}),
        thing(ThingKind::Robot, {20, 10, 20}, *robotFromId("medium-hulk"), 90),
        thing(ThingKind::Powerup, {80, 5, 80}, *powerupFromId("energy")),
        thing(ThingKind::Powerup, {10, 5, 90}, *powerupFromId("gold-key")),
        thing(ThingKind::Start, {30, 10, 30}, 0, 90),
    };
    return b;
}

}  // namespace cubrik::test
