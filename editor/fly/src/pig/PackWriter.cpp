/*
 * Lays out a pack's contents as bytes in one fixed order: the header, palette and light table,
 * then two slide values per texture, two size bytes per sprite, the bitmap numbers, names and
 * frames of all entries, padding, and the picture layers last.
 */
#include <algorithm>

#include "cubrik/fly/Pack.h"
#include "cubrik/fly/pig/GamePack.h"

namespace cubrik::pig {

std::vector<std::uint8_t> writePack(const PackContents& c) {
    const int entries = c.textures + c.sprites;
    std::vector<std::uint8_t> b;
    b.reserve(packSize(c.textures, c.sprites));
    auto u8 = [&](int v) { b.push_back(static_cast<std::uint8_t>(v)); };
    // Low byte first: 300 is written as 44, 1.
    auto u16 = [&](int v) {
        u8(v & 255);
        u8((v >> 8) & 255);
    };
    for (char m : {'D', 'T', 'E', 'X'}) u8(m);
    u16(PACK_VERSION);
    u8(c.game);
    u8(0);
    u16(c.textures);
    u16(c.sprites);
    b.insert(b.end(), c.palette.begin(), c.palette.end());
    b.insert(b.end(), c.light.begin(), c.light.end());
    // Expects slide to hold 2 × textures values, spriteSize 2 × sprites bytes, and bitmaps, names
    // and frames one value per entry, as gamePack fills them.
    for (int i = 0; i < 2 * c.textures; ++i)
        u16(static_cast<std::uint16_t>(c.slide[static_cast<std::size_t>(i)]));
    for (int i = 0; i < 2 * c.sprites; ++i) u8(c.spriteSize[static_cast<std::size_t>(i)]);
    for (int e = 0; e < entries; ++e) u16(c.bitmaps[static_cast<std::size_t>(e)]);
    for (int e = 0; e < entries; ++e) {
        const std::string& name = c.names[static_cast<std::size_t>(e)];
        // A name is cut to 8 bytes; a shorter one is padded with zeros.
        for (std::size_t i = 0; i < 8; ++i) u8(i < name.size() ? name[i] : 0);
        u8(c.frames[static_cast<std::size_t>(e)]);
    }
    while (b.size() % 4 != 0) u8(0);
    b.insert(b.end(), c.layers.begin(), c.layers.end());
    return b;
}

}  // namespace cubrik::pig
