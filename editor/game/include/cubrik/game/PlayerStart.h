#pragma once
// The player starts a level places: object records the game reads field by field.
#include <array>
#include <cstddef>
#include <cstdint>

#include "cubrik/builder/V3.h"
#include "cubrik/game/Level.h"

namespace cubrik {

inline constexpr std::size_t PLAYER_START_BYTES = 215;
inline constexpr int MAX_PLAYER_STARTS = 8;

// Player n's start in a segment, at a place in units: a player object facing +z, with the
// ship's model and no physics of its own yet.
Bytes playerStart(int player, int segment, V3 place);
// The same, turned: the orientation's rows (right, up, forward) in 16.16.
Bytes playerStart(int player, int segment, V3 place, const std::array<std::int32_t, 9>& orient);

}  // namespace cubrik
