#pragma once
// The first game's texture file, DESCENT.PIG: its bitmaps' headers, the game's tables when the
// file holds them (registered 1.4 and 1.5), and each bitmap's pixels as the game decodes them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cubrik/Result.h"

namespace cubrik::pig {

inline constexpr int MAX_BITMAPS = 1800;  // the game's bitmap numbers, its stand-in 0 included
inline constexpr int MAX_TEXTURES = 800;
inline constexpr int MAX_VCLIPS = 70;
inline constexpr int VCLIP_FRAMES = 30;
inline constexpr int MAX_SOUNDS = 250;

// Bitmap flags as the file stores them.
inline constexpr std::uint8_t BM_TRANSPARENT = 1;
inline constexpr std::uint8_t BM_SUPER_TRANSPARENT = 2;
inline constexpr std::uint8_t BM_RLE = 8;
inline constexpr std::uint8_t BM_RLE_BIG = 32;

// Where a registered file's tables go on past the video clips (the effects' count).
inline constexpr std::size_t AFTER_VCLIPS_AT =
    8 + 2 * MAX_TEXTURES + 26 * MAX_TEXTURES + 2 * MAX_SOUNDS + 4 + 82 * MAX_VCLIPS;

// Sizes the game recognises its files by (where the layout alone can't tell).
inline constexpr std::size_t D1_10_PIGSIZE = 4520145;      // registered 1.0
inline constexpr std::size_t D1_10_BIG_PIGSIZE = 7640220;  // registered 1.0, uncompressed
inline constexpr std::size_t D1_MAC_PIGSIZE = 3975533;
inline constexpr std::size_t D1_MAC_SHARE_PIGSIZE = 2714487;

enum class PigKind {
    Registered,  // 1.4 and 1.5: the game's tables are inside the file
    Shareware,   // the tables come from BITMAPS.BIN, whose lines marked '@' are left out
    Early,       // registered 1.0: the tables come from BITMAPS.BIN, all of it
};

struct PigBitmap {
    std::string name;  // at most 8 characters
    int frame = -1;    // the frame of an animation, or -1
    int width = 0;
    int height = 0;
    std::uint8_t flags = 0;
    std::size_t offset = 0;  // of its data, from the start of the file (not yet checked)
};

// What the level file's numbers pick: the bitmap number of each texture and of each video
// clip's first frame (the sprites). 0 is the game's stand-in; -1, a clip that isn't there.
struct PigTables {
    std::vector<int> textures;
    std::vector<int> vclips;
};

struct PigFile {
    std::span<const std::uint8_t> bytes;  // the file's bytes, which must outlive this record
    std::string fileName;
    PigKind kind = PigKind::Registered;
    bool macColours = false;          // the Macintosh files swap colours 0 and 255
    std::vector<PigBitmap> bitmaps;   // bitmap number n is bitmaps[n - 1]
    std::optional<PigTables> tables;  // for Registered only
    // Registered only: where the game's tables end and the bitmaps begin, the file's first number.
    std::size_t tablesEnd = 0;

    int count() const { return static_cast<int>(bitmaps.size()); }
    // The bitmap of that number, or nothing for the stand-in 0 and numbers past the last.
    const PigBitmap* bitmap(int number) const {
        return number >= 1 && number <= count() ? &bitmaps[static_cast<std::size_t>(number - 1)] : nullptr;
    }
};

// The texture file's layout and headers. Fails with a sentence naming the file when it isn't the
// first game's texture file or is cut short before its headers end.
Result<PigFile> readPig(std::span<const std::uint8_t> bytes, std::string_view fileName);

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> data;  // width x height palette indices, row 0 (the top) first
};

// A bitmap's pixels as the game pages them in: run-length compressed ones expanded, 254 and 255
// kept as they are (the Macintosh files' 0 and 255 swapped back). Fails with a sentence naming
// the file and the bitmap when its data lies past the end of the file or its rows run over.
Result<Pixels> decodeBitmap(const PigFile& pig, int number);

}  // namespace cubrik::pig
