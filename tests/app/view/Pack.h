#pragma once
// A synthetic texture pack: texture t is one palette index all over, and each index has a
// colour of its own at full light.
#include <memory>

#include "cubrik/view/TexturePictures.h"

namespace cubrik::view::test {

inline int indexOf(int tex) { return tex % 250; }

inline std::array<std::uint8_t, 3> colourOf(int index) {
    return {std::uint8_t(index * 7 % 256), std::uint8_t(40 + index * 13 % 200), std::uint8_t(index * 29 % 256)};
}

inline std::shared_ptr<TexturePictures> flatPack(int textures = 300) {
    auto p = std::make_shared<TexturePictures>();
    p->textures = textures;
    p->layers.resize(std::size_t(textures) * PICTURE_BYTES);
    for (int t = 0; t < textures; ++t)
        std::fill_n(p->layers.begin() + std::size_t(t) * PICTURE_BYTES, PICTURE_BYTES, std::uint8_t(indexOf(t)));
    p->lut.assign(32 * 256 * 4, 0);
    for (int row = 0; row < 32; ++row)
        for (int i = 0; i < 256; ++i) {
            auto c = colourOf(i);
            for (int k = 0; k < 3; ++k) p->lut[(row * 256 + i) * 4 + k] = c[k];
            p->lut[(row * 256 + i) * 4 + 3] = 255;
        }
    return p;
}

}  // namespace cubrik::view::test
