#pragma once
// Synthetic texture packs for the tests and benchmarks: a palette of distinct colours (red is
// the index itself), a light table that shifts indices by the rows below full light, and each
// texture filled with one palette index of its own, so that no game data is needed.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace cubrik::test {

using PackImage = std::vector<std::uint8_t>;

inline std::array<std::uint8_t, 3> testColour(int index) {
    return {static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(index * 7 + 50),
            static_cast<std::uint8_t>(255 - index)};
}

// Light row r maps index i to i + (31 - r), kept below 254; 254 and 255 stay as they are.
inline std::uint8_t testLight(int row, int index) {
    if (index >= 254) return static_cast<std::uint8_t>(index);
    return static_cast<std::uint8_t>((index + 31 - row) % 254);
}

// The one palette index texture k is filled with by default.
inline std::uint8_t textureIndex(int k) { return static_cast<std::uint8_t>(k % 250 + 1); }

// What a test pack is made of: its header fields and the pixels of its pictures.
struct PackPlan {
    int textures = 4;
    int sprites = 0;
    int game = 1;
    int version = 3;
    std::string magic = "DTEX";
    // The palette index at column x, row y of entry e (sprites follow the textures).
    std::function<std::uint8_t(int e, int x, int y)> pixel = [](int e, int, int) { return textureIndex(e); };
    std::vector<std::pair<std::int16_t, std::int16_t>> slide;  // per texture, 1/256 tiles a second
    std::vector<std::pair<std::uint8_t, std::uint8_t>> spriteSize = {};  // default 64 x 64
    std::vector<std::pair<std::string, std::uint8_t>> names;  // name, frame byte; default "tex{e}", 255
};

inline PackImage makeTestPack(const PackPlan& s) {
    PackImage b;
    auto u8 = [&](int v) { b.push_back(static_cast<std::uint8_t>(v)); };
    auto u16 = [&](int v) { u8(v & 255); u8((v >> 8) & 255); };
    for (char c : s.magic) u8(c);
    u16(s.version);
    u8(s.game);
    u8(0);
    u16(s.textures);
    u16(s.sprites);
    for (int i = 0; i < 256; ++i)
        for (std::uint8_t c : testColour(i)) u8(c);
    for (int r = 0; r < 32; ++r)
        for (int i = 0; i < 256; ++i) u8(testLight(r, i));
    for (int t = 0; t < s.textures; ++t) {
        auto sl = t < static_cast<int>(s.slide.size()) ? s.slide[t] : std::pair<std::int16_t, std::int16_t>{0, 0};
        u16(static_cast<std::uint16_t>(sl.first));
        u16(static_cast<std::uint16_t>(sl.second));
    }
    for (int k = 0; k < s.sprites; ++k) {
        auto size = k < static_cast<int>(s.spriteSize.size()) ? s.spriteSize[k] : std::pair<std::uint8_t, std::uint8_t>{64, 64};
        u8(size.first);
        u8(size.second);
    }
    const int entries = s.textures + s.sprites;
    for (int e = 0; e < entries; ++e) u16(1000 + e);
    for (int e = 0; e < entries; ++e) {
        auto name = e < static_cast<int>(s.names.size())
                        ? s.names[e]
                        : std::pair<std::string, std::uint8_t>{"tex" + std::to_string(e), 255};
        for (std::size_t i = 0; i < 8; ++i) u8(i < name.first.size() ? name.first[i] : 0);
        u8(name.second);
    }
    while (b.size() % 4 != 0) u8(0);
    for (int e = 0; e < entries; ++e)
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) u8(s.pixel(e, x, y));
    return b;
}

inline PackImage gzipped(const PackImage& plain) {
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    PackImage out(deflateBound(&z, static_cast<uLong>(plain.size())) + 64);
    z.next_in = const_cast<Bytef*>(plain.data());
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace cubrik::test
