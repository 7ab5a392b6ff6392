#pragma once
// The game's tables as its table file sets them up (BITMAPS.TBL as text, or BITMAPS.BIN, each
// line encoded): the shareware and 1.0 texture files keep their tables there, not in the file.
#include <cstdint>
#include <span>
#include <string_view>

#include "cubrik/Result.h"
#include "cubrik/fly/pig/PigFile.h"

namespace cubrik::pig {

// Which textures and clips the table file lists, in the order the game numbers them, with the
// bitmaps they name found in the texture file by name. Lines marked '@' (registered only) are
// left out for a shareware file, as the game leaves them out. Fails with a sentence naming the
// file when it lists more textures than the game holds.
Result<PigTables> readBitmapTable(std::span<const std::uint8_t> table, bool encoded, const PigFile& pig,
                                  std::string_view fileName);

// A line of BITMAPS.BIN decoded, one byte at a time.
std::uint8_t decodeTableByte(std::uint8_t c);

}  // namespace cubrik::pig
