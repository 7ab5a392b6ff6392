/*
 * Reads the game's palette and archive. readPalette checks the file's size, scales each six-bit
 * palette value to eight bits and copies the light table that follows. readHog lists each archive
 * entry's name, offset and size, and hogFile finds one by name in any case, returning its bytes
 * only when they lie inside the archive. closestColour picks the nearest palette colour.
 */
#include "cubrik/fly/pig/GameFiles.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "cubrik/fly/ByteReader.h"

namespace cubrik::pig {
namespace {

constexpr std::size_t HOG_NAME_BYTES = 13;
constexpr std::uint8_t SEE_THROUGH_INDEX = 255;

std::string quoted(std::string_view fileName) { return std::string(fileName); }

}  // namespace

bool sameName(std::string_view a, std::string_view b) {
    // Equal length first, then letter by letter with case ignored.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

Result<GamePalette> readPalette(std::span<const std::uint8_t> bytes, std::string_view fileName) {
    if (bytes.size() != PALETTE_FILE_BYTES)
        return Error{quoted(fileName) + " isn't the game's palette: it holds " +
                     std::to_string(bytes.size()) + " bytes, not " + std::to_string(PALETTE_FILE_BYTES) +
                     "."};
    GamePalette p;
    for (std::size_t i = 0; i < 768; ++i) {
        // Six bits a colour; a value past 63 is out of the game's range and taken as full.
        const int v = std::min<int>(bytes[i], 63);
        p.game[i] = static_cast<std::uint8_t>(v);
        // Rounded scaling from 0..63 to 0..255: 63 gives 255, and 32 gives 8191 / 63 = 130.
        p.rgb[i] = static_cast<std::uint8_t>((v * 255 + 31) / 63);
    }
    std::copy_n(bytes.begin() + 768, p.light.size(), p.light.begin());
    for (int row = 0; row < LIGHT_ROWS_USED; ++row)
        p.light[static_cast<std::size_t>(row) * 256 + 255] = SEE_THROUGH_INDEX;
    return p;
}

std::uint8_t closestColour(const GamePalette& palette, int r, int g, int b) {
    int best = 0;
    int bestDistance = 1 << 30;
    // Only indices 0 to 253 are searched, measured against six-bit values, so r, g and b are on
    // the 0..63 scale.
    for (int i = 0; i < 254; ++i) {
        const int dr = palette.game[3 * i] - r;
        const int dg = palette.game[3 * i + 1] - g;
        const int db = palette.game[3 * i + 2] - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

Result<std::vector<HogEntry>> readHog(std::span<const std::uint8_t> bytes, std::string_view fileName) {
    if (bytes.size() < 3 || std::memcmp(bytes.data(), "DHF", 3) != 0)
        return Error{quoted(fileName) + " isn't the game's archive (DESCENT.HOG)."};
    std::vector<HogEntry> entries;
    ByteReader r(bytes);
    r.seek(3);
    try {
        // Each entry is a 13-byte name, a 32-bit size and that many bytes; a read past the end
        // throws PastEnd and fails the whole archive.
        while (r.position() < r.size()) {
            char raw[HOG_NAME_BYTES];
            for (char& c : raw) c = static_cast<char>(r.u8());
            HogEntry e;
            e.name.assign(raw, strnlen(raw, HOG_NAME_BYTES));
            const std::uint32_t size = r.u32();
            e.offset = r.position();
            e.size = size;
            r.skip(size);
            entries.push_back(std::move(e));
        }
    } catch (const ByteReader::PastEnd&) {
        return Error{quoted(fileName) + " ends early: it is cut short or damaged."};
    }
    return entries;
}

std::optional<std::span<const std::uint8_t>> hogFile(std::span<const std::uint8_t> hog,
                                                     const std::vector<HogEntry>& entries,
                                                     std::string_view name) {
    for (const HogEntry& e : entries)
        if (sameName(e.name, name) && e.offset <= hog.size() && e.size <= hog.size() - e.offset)
            return hog.subspan(e.offset, e.size);
    return std::nullopt;
}

}  // namespace cubrik::pig
