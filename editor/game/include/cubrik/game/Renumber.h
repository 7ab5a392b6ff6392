#pragma once
// Numbering a level's vertices again so that the game splits chosen sides along chosen
// diagonals: the game runs a shared side's diagonal through its lowest-numbered vertex.
#include <array>
#include <span>

#include "cubrik/game/Level.h"

namespace cubrik {

// A side, by its four vertex numbers in its order, and the vertex its diagonal should run
// through; the diagonal's other end is the vertex two places on.
struct WantedDiagonal {
    std::array<int, 4> verts{};
    int through = 0;
};

// The level with its vertices numbered again, and the segments' corners with them, so that as
// many wanted sides as can be have an end of their diagonal as their lowest-numbered vertex.
// Where nothing asks otherwise the old order stands; with no wanted sides nothing moves.
Level renumber(const Level& level, std::span<const WantedDiagonal> wanted);

}  // namespace cubrik
