#pragma once
// From a block-out and its segments to the record of a level of the first game (level format
// version 1, game-data version 25), ready for the level file writer.
#include <cstdint>

#include "cubrik/Result.h"
#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/SegmentBox.h"
#include "cubrik/game/GameValues.h"
#include "cubrik/game/Level.h"
#include "cubrik/game/LevelFileError.h"

namespace cubrik {

inline constexpr int GAME_DATA_VERSION = 25;
inline constexpr std::int32_t GAME_DATA_HEADER_BYTES = 119;
inline constexpr std::size_t MINE_FILENAME_BYTES = 15;
inline constexpr std::size_t REACTOR_LINKS = 10;
// A side's wall number is a byte and 255 means none.
inline constexpr int FILE_WALLS = 255;
// Positions are signed 16.16: no corner may lie further than this from the middle on any axis.
inline constexpr double FILE_REACH = 32767;

// The failure of a state whose segment build stopped past FILE_SEGMENTS (segmentsPassed).
LevelFileError segmentsPassedError();

// Corner light at 32768 for full, from the block-out's light (kept within 0.05 and 1).
std::uint16_t cornerLight(double light);

// The level of a block-out with these segments (the state's own segments, `segmentsOf`, by
// default). Fails with a LevelFileError when there is nothing to build, or when the level
// needs more segments, walls or corners, or reaches further, than a level file can hold (also
// when its segment build stopped for that, giving no segments).
Result<Level> buildLevel(const BlockoutRef& b, const Segments& segs);
// The same with the door clips, sprites and reactor model from the player's game data.
Result<Level> buildLevel(const BlockoutRef& b, const Segments& segs, const GameValues& values);
Result<Level> buildLevel(const BlockoutRef& b);

}  // namespace cubrik
