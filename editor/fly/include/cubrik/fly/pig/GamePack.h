#pragma once
// A "DTEX" version 3 pack made from the first game's own files: its textures in the game's
// texture order (so that the numbers a level file holds pick the right pictures), the first
// frame of each video clip as the sprites, its palette and its light table.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cubrik/Result.h"
#include "cubrik/fly/pig/GameFiles.h"
#include "cubrik/fly/pig/PigFile.h"

namespace cubrik::pig {

// What a pack holds, as its file lays it out.
struct PackContents {
    int game = 1;
    std::array<std::uint8_t, 768> palette{};
    std::array<std::uint8_t, 32 * 256> light{};
    int textures = 0;
    int sprites = 0;
    std::vector<std::int16_t> slide;       // u, v a texture, 1/256 tiles a second
    std::vector<std::uint8_t> spriteSize;  // width, height a sprite
    std::vector<std::uint16_t> bitmaps;    // one an entry
    std::vector<std::string> names;        // one an entry, at most 8 characters
    std::vector<std::uint8_t> frames;      // one an entry; 255: none
    std::vector<std::uint8_t> layers;      // 4096 bytes an entry
};

// The pack's bytes (uncompressed), as parsePack reads them.
std::vector<std::uint8_t> writePack(const PackContents& contents);

// The pack of a texture file read by readPig, with its tables (the file's own, or a table file's).
Result<PackContents> gamePack(const PigFile& pig, const PigTables& tables, const GamePalette& palette);

// The game's files as they were found.
struct GameFiles {
    std::vector<std::uint8_t> pig;
    std::string pigName;
    std::vector<std::uint8_t> palette;
    std::string paletteName;
    std::optional<std::vector<std::uint8_t>> table;  // BITMAPS.TBL or BITMAPS.BIN
    std::string tableName;
    bool tableEncoded = true;
};

// The pack's bytes from the game's files.
Result<std::vector<std::uint8_t>> packFromGameFiles(const GameFiles& files);

// The game's files from the folder the game is in: DESCENT.PIG, and PALETTE.256 and the table
// file loose beside it or else inside DESCENT.HOG (names in any case). `palette` replaces the
// palette found there. Fails with a sentence naming what is missing or can't be read.
Result<GameFiles> findGameFiles(const std::filesystem::path& pig,
                                const std::optional<std::filesystem::path>& palette = std::nullopt);

// The file of that name in a folder, in any case; nothing when there is none.
std::optional<std::filesystem::path> fileInFolder(const std::filesystem::path& folder, std::string_view name);

// Whether a pack may be written to `output` from these game files: not when it is one of the
// files the pack reads or looks for (the same file through a link too), nor a name the pack
// looks for in the game's folder, in any case. Fails with a sentence naming the output.
Status packOutputAllowed(const std::filesystem::path& folderOrPig,
                         const std::optional<std::filesystem::path>& palette,
                         const std::filesystem::path& output);

// The pack made from a game folder (one holding DESCENT.PIG) or from DESCENT.PIG itself.
Result<std::vector<std::uint8_t>> packFromGame(
    const std::filesystem::path& folderOrPig,
    const std::optional<std::filesystem::path>& palette = std::nullopt);

}  // namespace cubrik::pig
