#pragma once
// Texture packs ("DTEX" version 3): the games' palette, light table and every texture and sprite
// as a 64 x 64 picture of palette indices.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cubrik/Result.h"

namespace cubrik {

inline constexpr int PACK_VERSION = 3;
inline constexpr int PICTURE_SIDE = 64;
inline constexpr std::size_t PICTURE_BYTES = 64 * 64;
inline constexpr int LIGHT_ROWS = 32;
inline constexpr std::size_t LUT_BYTES = LIGHT_ROWS * 256 * 4;
// Far more than the games have (about 900); also what OpenGL is sure to hold as layers at most.
inline constexpr int MAX_PACK_PICTURES = 2048;
// No pack of MAX_PACK_PICTURES comes near this; a gzip stream is never inflated past it.
inline constexpr std::size_t MAX_PACK_BYTES = 32u << 20;

inline constexpr std::uint8_t SEE_THROUGH = 255;  // palette index drawn as nothing
inline constexpr std::uint8_t HOLE = 254;         // in an overlay: cuts through the base too

inline constexpr const char* PACK_UNKNOWN = "The textures are in a form this page doesn't know.";
inline constexpr const char* PACK_INCOMPLETE = "The textures came incomplete. Try again.";

inline constexpr std::uint8_t SEE_THROUGH_MARK = 1;
inline constexpr std::uint8_t HOLE_MARK = 2;

struct Pack {
    int game = 0;
    int textures = 0;  // T
    int sprites = 0;   // S
    // 32 rows of 256 RGBA colours: row r, column i is the palette colour of light row r at i.
    std::vector<std::uint8_t> lut;
    std::vector<float> slide;              // 2 a texture: u and v, tiles a second
    std::vector<std::uint8_t> spriteSize;  // 2 a sprite: width and height, at most 64
    // The pictures in entry order, 4096 bytes each: texture k is layer k, sprite k layer T + k.
    std::vector<std::uint8_t> layers;
    std::vector<std::uint16_t> bitmaps;  // one an entry, carried along unused
    std::vector<std::string> names;      // "{name}#{frame}", or the name alone
    // For each entry, which indices it holds that draw nothing: SEE_THROUGH_MARK when any texel
    // is 255, HOLE_MARK when any is 254. Drawing can skip the per-texel test for the rest.
    std::vector<std::uint8_t> marks;

    int pictures() const { return textures + sprites; }
    // The picture of one entry, row 0 (the top) first.
    std::span<const std::uint8_t> picture(int layer) const {
        return std::span(layers).subspan(static_cast<std::size_t>(layer) * PICTURE_BYTES, PICTURE_BYTES);
    }
};

// The size of an uncompressed pack of T textures and S sprites, pictures included.
std::size_t packSize(int textures, int sprites);

// The colour table from a palette (768 bytes) and a light table (32 rows of 256).
std::vector<std::uint8_t> makeLut(std::span<const std::uint8_t> palette,
                                  std::span<const std::uint8_t> lightTable);

// The pack in uncompressed bytes; fails with PACK_UNKNOWN for another format or too many
// pictures, PACK_INCOMPLETE when the bytes end before the pictures do.
Result<Pack> parsePack(std::span<const std::uint8_t> bytes);

// Whether bytes begin as a gzip stream does.
bool isGzip(std::span<const std::uint8_t> bytes);

// A gzip-wrapped pack inflated, never past the size its own header implies: a stream that is
// damaged, ends early or runs over fails with PACK_INCOMPLETE.
Result<std::vector<std::uint8_t>> inflatePack(std::span<const std::uint8_t> gzip);

// A pack as a source gives it: inflated when gzip-wrapped, then parsed.
Result<Pack> readPack(std::span<const std::uint8_t> bytes);

// Whether bytes, gzip-wrapped or not, hold a whole pack, with the message readPack would give;
// cheaper than readPack, for deciding what to keep in a cache.
Status checkPack(std::span<const std::uint8_t> bytes);

}  // namespace cubrik
