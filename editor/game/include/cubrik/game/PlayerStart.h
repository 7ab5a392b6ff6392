#pragma once
// The player starts a level places: object records the game reads field by field.
#include <cstddef>

#include "cubrik/builder/V3.h"
#include "cubrik/game/Level.h"

namespace cubrik {

inline constexpr std::size_t PLAYER_START_BYTES = 215;
inline constexpr int MAX_PLAYER_STARTS = 8;

// Player n's start in a segment, at a place in units: a player object facing +z, with the
// ship's model and no physics of its own yet.
Bytes playerStart(int player, int segment, V3 place);

}  // namespace cubrik
