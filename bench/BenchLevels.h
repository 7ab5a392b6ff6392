#pragma once
// Block-outs and segments that several benchmarks measure on.
#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Things.h"

namespace cubrik::bench {

inline RoomRef namedBox(const std::string& name, int x, int y, int z, int w, int h, int d) {
    auto r = std::make_shared<Room>();
    r->id = r->name = name;
    r->x = x, r->y = y, r->z = z;
    r->w = w, r->h = h, r->d = d;
    return r;
}

// What a grid of halls holds besides its halls and corridors.
struct GridExtras {
    bool apart = false;        // one more hall at the far end, standing apart
    bool doorAndExit = false;  // a gold-key door into the last hall and an exit out of it
    int things = 0;            // spread over the halls: the reactor, the key, robots, powerups
};

// A grid of halls, so many across and so many deep, joined by corridors; every third hall has a
// pillar, and the first ten a grate cage standing in them (a level holds few walls).
// The extras asked for follow them.
inline Blockout hallGrid(int across, int deep, const GridExtras& extras = {}) {
    Blockout b;
    b.name = "Grid";
    for (int i = 0; i < across; ++i)
        for (int j = 0; j < deep; ++j) {
            const int x = 100 * i, z = 100 * j, n = i * deep + j;
            const std::string at = std::to_string(i) + "," + std::to_string(j);
            b.rooms.push_back(namedBox("Hall " + at, x, 0, z, 60, 40, 60));
            if (i + 1 < across) b.rooms.push_back(namedBox("East " + at, x + 60, 0, z + 20, 40, 20, 20));
            if (j + 1 < deep) b.rooms.push_back(namedBox("North " + at, x + 20, 0, z + 60, 20, 20, 40));
            if (n % 3 == 0) {
                auto p = std::make_shared<Room>(*namedBox("Pillar " + at, x + 40, 0, z + 40, 10, 40, 10));
                p->solid = true;
                b.rooms.push_back(p);
            }
            if (n < 10) {
                auto c = std::make_shared<Room>(*namedBox("Cage " + at, x + 5, 0, z + 5, 10, 30, 10));
                c->sides = SideKind::Grate;
                b.rooms.push_back(c);
            }
        }
    if (extras.apart) b.rooms.push_back(namedBox("Apart", 100 * across + 500, 0, 0, 60, 40, 60));
    if (extras.doorAndExit) {
        const int x = 100 * (across - 1), z = 100 * (deep - 1);
        auto door = std::make_shared<Room>(*namedBox("Door", x - 40, 0, z + 20, 4, 20, 20));
        door->sides = SideKind::Door;
        door->key = DoorKey::Gold;
        auto exit = std::make_shared<Room>(*namedBox("Exit", x + 20, 0, z + 50, 20, 20, 30));
        exit->sides = SideKind::Exit;
        b.rooms.push_back(door);
        b.rooms.push_back(exit);
    }
    for (int n = 0; n < extras.things; ++n) {
        const int hall = (n * 7) % (across * deep);
        const V3 at{100.0 * (hall / deep) + 10 + n % 5, 5, 100.0 * (hall % deep) + 20 + n % 3};
        Thing t{"t" + std::to_string(n), ThingKind::Robot, n % 17, at, 0, ""};
        if (n == 0) t.kind = ThingKind::Reactor;
        if (n == 1) t = {"key", ThingKind::Powerup, *powerupFromId("gold-key"), at, 0, ""};
        if (n % 2 == 0 && n > 1) t = {t.id, ThingKind::Powerup, n % 23, at, 0, ""};
        b.things.push_back(t);
    }
    return b;
}

// Cubes of one cell with every corner moved a little, some of them enough to fold a side.
inline std::vector<std::array<V3, 8>> nudgedCubes(int n) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> nudge(-4, 4);
    std::vector<std::array<V3, 8>> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        SegmentBox s;
        s.lo = {20.0 * (i % 50), 20.0 * (i / 50 % 50), 20.0 * (i / 2500)};
        s.hi = s.lo + V3{20, 20, 20};
        std::array<V3, 8> p = segmentCorners(s);
        for (V3& c : p) c = c + V3{nudge(rng), nudge(rng), nudge(rng)};
        out.push_back(p);
    }
    return out;
}

// 2000 boxes, the most a document holds, in rooms of a 20 by 20 grid five high; some solid,
// turned or shaped.
inline BlockoutRef twoThousandBoxes() {
    auto b = std::make_shared<Blockout>();
    b->name = "Two thousand boxes";
    for (int i = 0; i < 2000; ++i) {
        Room r;
        r.id = "r" + std::to_string(i);
        r.name = "Box " + std::to_string(i + 1);
        r.x = (i % 20) * 40 - 400;
        r.y = (i / 400) * 40;
        r.z = ((i / 20) % 20) * 40 - 400;
        r.w = 40, r.h = 40, r.d = 40;
        if (i % 7 == 0) r.solid = true;
        if (i % 11 == 0) r.rot = std::array<double, 3>{0, 22.5 + i % 5, 0};
        if (i % 13 == 0) r.shape = Shape::Cylinder;
        b->rooms.push_back(std::make_shared<const Room>(std::move(r)));
    }
    return b;
}

}  // namespace cubrik::bench
