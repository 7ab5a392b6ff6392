#pragma once
// Block-outs and segments that several benchmarks measure on.
#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/Corners.h"

namespace cubrik::bench {

inline RoomRef namedBox(const std::string& name, int x, int y, int z, int w, int h, int d) {
    auto r = std::make_shared<Room>();
    r->id = r->name = name;
    r->x = x, r->y = y, r->z = z;
    r->w = w, r->h = h, r->d = d;
    return r;
}

// A grid of halls, so many across and so many deep, joined by corridors; every third hall has a
// pillar, and the first ten a grate cage standing in them (a level holds few walls).
inline Blockout hallGrid(int across, int deep) {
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
