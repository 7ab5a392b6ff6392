#pragma once
// Choosing how the game splits the sides between segments, by the order of the vertices.
#include "cubrik/game/Level.h"

namespace cubrik {

struct Settled {
    Level level;
    int bent = 0;  // segments that still have an edge that bends in
};

// The level with its vertices numbered so that, where it can be done, every side between two
// segments is split along the diagonal that keeps both from bending in; and how many segments
// still bend in. A level where nothing bends in comes back unchanged.
Settled settleSplits(const Level& level);

}  // namespace cubrik
