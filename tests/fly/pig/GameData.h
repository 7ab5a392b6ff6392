#pragma once
// Small files in the first game's own layouts, written by the tests themselves: a texture file
// (registered, with the game's tables inside, or shareware, without), a palette, an archive and
// an encoded table file. No game data is needed or kept.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace cubrik::test {

using Bytes = std::vector<std::uint8_t>;

struct TestBitmap {
    std::string name;
    int frame = -1;  // a frame of an animation: stored as "{name}#{frame}"
    int width = 64;
    int height = 64;
    std::uint8_t flags = 0;  // 1 transparent, 2 super-transparent; 8 (compressed) is added for rle
    bool rle = false;
    std::vector<std::uint8_t> pixels;  // width x height
};

struct TestPig {
    bool registered = true;
    std::vector<TestBitmap> bitmaps;       // numbered from 1
    std::vector<int> textures;             // registered: the texture table
    std::vector<std::vector<int>> vclips;  // registered: each clip's frames (empty: an unused clip)
    int sounds = 2;
    Bytes afterClips;                  // registered: the tables after the video clips, if any
    std::size_t padAfterTables = 300;  // registered: the other tables, which the pack passes over
};

inline void put8(Bytes& b, int v) { b.push_back(static_cast<std::uint8_t>(v)); }
inline void put16(Bytes& b, int v) {
    put8(b, v & 255);
    put8(b, (v >> 8) & 255);
}
inline void put32(Bytes& b, std::uint32_t v) {
    put16(b, static_cast<int>(v & 0xFFFF));
    put16(b, static_cast<int>(v >> 16));
}
inline void set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The game's run-length coding of one row: runs of up to 31 as a count (0xE0 + n) and the byte,
// a lone byte as itself unless it looks like a count; 0xE0 ends the row.
inline Bytes rleRow(const std::uint8_t* row, int width) {
    Bytes out;
    for (int x = 0; x < width;) {
        int n = 1;
        while (x + n < width && row[x + n] == row[x] && n < 31) ++n;
        if (n == 1 && (row[x] & 0xE0) != 0xE0) {
            put8(out, row[x]);
        } else {
            put8(out, 0xE0 | n);
            put8(out, row[x]);
        }
        x += n;
    }
    put8(out, 0xE0);
    return out;
}

inline Bytes bitmapData(const TestBitmap& b) {
    if (!b.rle) return b.pixels;
    Bytes rows;
    Bytes sizes;
    for (int y = 0; y < b.height; ++y) {
        const Bytes r = rleRow(b.pixels.data() + y * b.width, b.width);
        put8(sizes, static_cast<int>(r.size()));
        rows.insert(rows.end(), r.begin(), r.end());
    }
    Bytes out;
    put32(out, static_cast<std::uint32_t>(4 + sizes.size() + rows.size()));
    out.insert(out.end(), sizes.begin(), sizes.end());
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

// The game's tables at the start of a registered file, up to and with the video clips.
inline void putTables(Bytes& b, const TestPig& p) {
    put32(b, static_cast<std::uint32_t>(p.textures.size()));
    for (int i = 0; i < 800; ++i)
        put16(b, i < static_cast<int>(p.textures.size()) ? p.textures[static_cast<std::size_t>(i)] : 0);
    b.resize(b.size() + 800 * 26 + 2 * 250, 0);
    put32(b, static_cast<std::uint32_t>(p.vclips.size()));
    for (int v = 0; v < 70; ++v) {
        const std::vector<int> frames = v < static_cast<int>(p.vclips.size())
                                            ? p.vclips[static_cast<std::size_t>(v)]
                                            : std::vector<int>{};
        put32(b, 0x10000);
        put32(b, static_cast<std::uint32_t>(frames.size()));
        put32(b, 0x1000);
        put32(b, 0);
        put16(b, -1);
        for (int f = 0; f < 30; ++f)
            put16(b, f < static_cast<int>(frames.size()) ? frames[static_cast<std::size_t>(f)] : 0);
        put32(b, 0);
    }
}

inline Bytes makePig(const TestPig& p) {
    Bytes b;
    std::size_t start = 0;
    if (p.registered) {
        put32(b, 0);  // where the bitmaps begin, once known
        putTables(b, p);
        b.insert(b.end(), p.afterClips.begin(), p.afterClips.end());
        b.resize(b.size() + p.padAfterTables, 0);
        start = b.size();
        set32(b, 0, static_cast<std::uint32_t>(start));
    }
    put32(b, static_cast<std::uint32_t>(p.bitmaps.size()));
    put32(b, static_cast<std::uint32_t>(p.sounds));
    std::vector<Bytes> data;
    std::uint32_t offset = 0;
    for (const TestBitmap& m : p.bitmaps) {
        data.push_back(bitmapData(m));
        for (std::size_t i = 0; i < 8; ++i) put8(b, i < m.name.size() ? m.name[i] : 0);
        put8(b, (m.frame >= 0 ? 64 + m.frame : 0) | (m.width >= 256 ? 128 : 0));
        put8(b, m.width & 255);
        put8(b, m.height);
        put8(b, m.flags | (m.rle ? 8 : 0));
        put8(b, 0);
        put32(b, offset);
        offset += static_cast<std::uint32_t>(data.back().size());
    }
    for (int s = 0; s < p.sounds; ++s) {
        const std::string name = "snd" + std::to_string(s);
        for (std::size_t i = 0; i < 8; ++i) put8(b, i < name.size() ? name[i] : 0);
        put32(b, 0);
        put32(b, 0);
        put32(b, 0);
    }
    for (const Bytes& d : data) b.insert(b.end(), d.begin(), d.end());
    return b;
}

// A palette file: colour i is (i % 64, (i / 4) % 64, 63 - i % 64) in the game's six bits; fade
// row r takes index i to (i + 33 - r) % 254, so that each row is told apart.
inline Bytes makePalette() {
    Bytes b;
    for (int i = 0; i < 256; ++i) {
        put8(b, i % 64);
        put8(b, (i / 4) % 64);
        put8(b, 63 - i % 64);
    }
    for (int r = 0; r < 34; ++r)
        for (int i = 0; i < 256; ++i) put8(b, (i + 33 - r) % 254);
    return b;
}

// A game archive of the named files.
inline Bytes makeHog(const std::vector<std::pair<std::string, Bytes>>& files) {
    Bytes b{'D', 'H', 'F'};
    for (const auto& [name, data] : files) {
        for (std::size_t i = 0; i < 13; ++i) put8(b, i < name.size() ? name[i] : 0);
        put32(b, static_cast<std::uint32_t>(data.size()));
        b.insert(b.end(), data.begin(), data.end());
    }
    return b;
}

// A table file as BITMAPS.BIN has it: each byte but the line feeds encoded.
inline Bytes encodeTable(const std::string& text) {
    auto rotateRight = [](std::uint8_t c) { return static_cast<std::uint8_t>(c >> 1 | c << 7); };
    Bytes b;
    for (char ch : text) {
        const auto c = static_cast<std::uint8_t>(ch);
        b.push_back(c == '\n' ? c : rotateRight(static_cast<std::uint8_t>(rotateRight(c) ^ 0xD3)));
    }
    return b;
}

inline std::vector<std::uint8_t> filled(int width, int height, std::function<int(int x, int y)> f) {
    std::vector<std::uint8_t> p;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.push_back(static_cast<std::uint8_t>(f(x, y)));
    return p;
}

}  // namespace cubrik::test
