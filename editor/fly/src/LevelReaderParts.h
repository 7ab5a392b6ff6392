#pragma once
// The steps of reading a level file for the fly-through.
#include <cstdint>
#include <span>
#include <vector>

#include "cubrik/fly/TexturedLevel.h"

namespace cubrik::level_reader {

inline constexpr int NO_WALL = -1;

// What the mine data leaves for the game data to fill in: each side's wall number.
struct MineSides {
    std::vector<std::int32_t> wall;  // 6 a segment: wall number, NO_WALL for none
};

// The wall types and objects of the game data at `offset`, when it can be read: a side's wall
// type is set where its wall's record is there; objects that run past the end are all dropped.
void readGameData(std::span<const std::uint8_t> bytes, std::int64_t offset,
                  const MineSides& sides, TexturedLevel& level);

}  // namespace cubrik::level_reader
