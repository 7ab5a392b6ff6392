#pragma once
// Levels for the edit view's benchmarks.
#include <memory>
#include <string>

#include "cubrik/builder/Blockout.h"

namespace cubrik::bench {

// n rooms in a grid of 40-unit cells, side by side, with a solid in every
// seventh: one segment or a few each.
inline std::shared_ptr<Blockout> gridLevel(int n) {
    auto b = std::make_shared<Blockout>();
    b->name = "Grid";
    int across = 1;
    while (across * across < n) ++across;
    for (int i = 0; i < n; ++i) {
        auto r = std::make_shared<Room>();
        r->id = r->name = "r" + std::to_string(i);
        int gx = i % across, gz = i / across;
        r->x = gx * 40, r->z = gz * 40, r->y = 0;
        r->w = r->d = 40;
        r->h = 40;
        r->solid = i % 7 == 3;
        b->rooms.push_back(r);
    }
    return b;
}

}  // namespace cubrik::bench
