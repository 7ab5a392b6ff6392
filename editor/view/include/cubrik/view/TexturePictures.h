#pragma once
// The textures the edit view draws with: palette-indexed 64 × 64 pictures and the colour table
// they are looked up in. Filled from the texture pack "d1"; the view draws flat colours without.
#include <cstdint>
#include <span>
#include <vector>

namespace cubrik::view {

inline constexpr int PICTURE_SIDE = 64;
inline constexpr int PICTURE_BYTES = PICTURE_SIDE * PICTURE_SIDE;
inline constexpr int FULL_LIGHT_ROW = 31;
inline constexpr int SEE_THROUGH = 255;

struct TexturePictures {
    int textures = 0;                 // T: pictures 0 to T - 1 are the game's textures
    std::vector<std::uint8_t> layers; // PICTURE_BYTES palette indices a picture, row 0 the top
    std::vector<std::uint8_t> lut;    // 32 rows of 256 RGBA colours; row 31 is full light

    // Texture number tex's picture, or an empty span when the pack has no such texture.
    std::span<const std::uint8_t> picture(int tex) const {
        if (tex < 0 || tex >= textures || layers.size() < std::size_t(tex + 1) * PICTURE_BYTES) return {};
        return {layers.data() + std::size_t(tex) * PICTURE_BYTES, PICTURE_BYTES};
    }
    // A texture's RGBA texels: each palette index's full-light colour; index 255 see-through.
    // Empty when the pack has no such texture or its colour table is short.
    std::vector<std::uint8_t> rgba(int tex) const {
        auto pic = picture(tex);
        if (pic.empty() || lut.size() < 32 * 256 * 4) return {};
        std::vector<std::uint8_t> out(PICTURE_BYTES * 4);
        const std::uint8_t* row = lut.data() + FULL_LIGHT_ROW * 256 * 4;
        for (int i = 0; i < PICTURE_BYTES; ++i) {
            int idx = pic[i];
            for (int c = 0; c < 3; ++c) out[i * 4 + c] = row[idx * 4 + c];
            out[i * 4 + 3] = idx == SEE_THROUGH ? 0 : 255;
        }
        return out;
    }
};

}  // namespace cubrik::view
