#pragma once
// The first game's smaller data files that a texture pack needs besides DESCENT.PIG: its archive
// (DESCENT.HOG) and its palette (PALETTE.256, loose or inside the archive).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cubrik/Result.h"

namespace cubrik::pig {

// 256 colours of three 6-bit values, then 34 rows of the game's fade table.
inline constexpr std::size_t PALETTE_FILE_BYTES = 9472;
inline constexpr int FADE_ROWS = 34;
inline constexpr int LIGHT_ROWS_USED = 32;  // the rows the game lights with; row 31 is full light

struct GamePalette {
    std::array<std::uint8_t, 768> game{};  // as the file has them, 0 to 63
    std::array<std::uint8_t, 768> rgb{};   // the same colours in 0 to 255
    // Rows 0 to 31 of the fade table: row r maps each index to its colour at light r. Index 255
    // stays 255 in every row, as the game makes it.
    std::array<std::uint8_t, LIGHT_ROWS_USED * 256> light{};
};

// The palette in a palette file's bytes; one of another size fails with a sentence naming the
// file.
Result<GamePalette> readPalette(std::span<const std::uint8_t> bytes, std::string_view fileName);

// The palette index whose colour lies nearest (6-bit r, g, b), among 0 to 253: never one of the
// two see-through indices.
std::uint8_t closestColour(const GamePalette& palette, int r, int g, int b);

struct HogEntry {
    std::string name;  // as the archive spells it
    std::size_t offset = 0;
    std::size_t size = 0;
};

// The files in a game archive ("DHF", then each file's 13-byte name, i32 size and data). Fails
// with a sentence naming the archive when it isn't one or a file runs past its end.
Result<std::vector<HogEntry>> readHog(std::span<const std::uint8_t> bytes, std::string_view fileName);

// The bytes of the file of that name (in any case) in an archive read by readHog.
std::optional<std::span<const std::uint8_t>> hogFile(std::span<const std::uint8_t> hog,
                                                     const std::vector<HogEntry>& entries,
                                                     std::string_view name);

// Whether two file names are the same but for case.
bool sameName(std::string_view a, std::string_view b);

}  // namespace cubrik::pig
