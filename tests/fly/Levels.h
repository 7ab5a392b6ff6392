/*
 * Helpers that build level data for the reader's tests. Little-endian 32-bit reads and writes
 * patch byte buffers in place. ObjectSpec and objectBytes lay down one object's record with the
 * zero-filled blocks its control, movement and render types call for. oneBox assembles the
 * editor's single-box level with its preamble and one player object. written turns any Level into
 * file bytes.
 */
#pragma once
// Level files for the reader's tests: the editor's one-box level, object records, and bytes laid
// down by hand.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "../game/ByteImage.h"
#include "cubrik/game/Level.h"
#include "cubrik/game/LevelFile.h"

namespace cubrik::test {

using B = std::vector<std::uint8_t>;
// One whole unit in the 16.16 fixed point the level coordinates use, so 20 * UNIT is a 20-unit
// edge.
constexpr std::int32_t UNIT = 65536;

using Image = ByteImage;

// Reads four bytes little-endian through at(), so a read past the end throws. The top byte is
// widened to unsigned first, so shifting it by 24 cannot overflow a signed int; bytes 00 00 01 00
// give 65536.
inline std::int32_t i32At(const B& b, std::size_t at) {
    return static_cast<std::int32_t>(b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 |
                                     static_cast<std::uint32_t>(b.at(at + 3)) << 24);
}

// Writes the low four bytes of v little-endian, so -1 lays down FF FF FF FF, and so do 4294967295
// and any value that agrees in those bytes.
inline void putI32(B& b, std::size_t at, std::int64_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

// An object's record as the game data holds it.
struct ObjectSpec {
    int type = 4, id = 0, control = 0, movement = 1, render = 1;
    int segment = 0;
    // Fixed-point position, all zero by default.
    std::array<std::int32_t, 3> pos{};
    // The identity matrix in fixed point, row by row.
    std::array<std::int32_t, 9> orient = {UNIT, 0, 0, 0, UNIT, 0, 0, 0, UNIT};
    std::int32_t size = 0;
    std::int32_t vclip = -1;  // written for render types that carry one
};

// Lays down eight header bytes (five type bytes, a zero, the 16-bit segment), then position,
// orientation, size and 19 zero bytes. After that come blocks chosen by each type, whose lengths
// are all the reader can check. The default spec at game version 25 gives 8 + 12 + 36 + 4 + 19 +
// 64 (movement 1) + 72 (render 1) = 215 bytes. The control-1 block is 24 bytes up to version 25
// and 20 after, and control 13 adds a block only from version 25 on.
inline B objectBytes(const ObjectSpec& o, int gameVersion = 25) {
    Image i;
    i.u8(o.type).u8(o.id).u8(o.control).u8(o.movement).u8(o.render).u8(0).i16(o.segment);
    for (std::int32_t x : o.pos) i.i32(x);
    for (std::int32_t x : o.orient) i.i32(x);
    i.i32(o.size).zeros(19);
    if (o.movement == 1) i.zeros(64);
    if (o.movement == 3) i.zeros(12);
    if (o.control == 1) i.zeros(gameVersion <= 25 ? 24 : 20);
    if (o.control == 2) i.zeros(10);
    if (o.control == 9) i.zeros(8);
    if (o.control == 14 || (o.control == 13 && gameVersion >= 25)) i.zeros(4);
    if (o.render == 1 || o.render == 6) i.zeros(72);
    // Only these render types carry the vclip number, followed by five zero bytes.
    if (o.render == 2 || o.render == 4 || o.render == 5 || o.render == 7) i.i32(o.vclip).zeros(5);
    return i.b;
}

inline const std::array<Uvl, 4> UVLS = {
    {{0, 0, 26214}, {0, 2048, 26214}, {2048, 2048, 26214}, {2048, 0, 26214}}};

// The level the editor builds for one 20-unit box named "Test".
inline Level oneBox() {
    Level l;
    l.version = 1;
    l.reactorTime = 30;
    l.secretOrient = {UNIT, 0, 0, 0, UNIT, 0, 0, 0, UNIT};
    // Corner order of the box: the z = 0 face first, then the z = 1 face in the same order,
    // matching verts 0 to 7.
    const int corner[8][3] = {{1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0},
                              {1, 1, 1}, {1, 0, 1}, {0, 0, 1}, {0, 1, 1}};
    for (const auto& c : corner)
        l.vertices.push_back({c[0] * 20 * UNIT, c[1] * 20 * UNIT, c[2] * 20 * UNIT});
    Segment s;
    s.verts = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 6; ++i) {
        // Side 1 and side 3 get their own textures, and every other side gets texture 1.
        s.sides[i].tmap = i == 1 ? 263 : i == 3 ? 14 : 1;
        s.sides[i].uvls = UVLS;
    }
    s.light = 52428;
    l.segments = {s};

    FileInfo& f = l.fileInfo;
    f.version = 25;
    f.size = 119;
    f.mineFilename = B(15, 0);
    f.sizes.values = {264, 24, 16, 54, 0, 42, 16, 6, 8};
    for (auto& e : f.emptyOffset.values) e = -1;
    Image pre;
    const std::string name = "Test";
    // Preamble: the level name with its terminating zero, the count 25, then 25 names each padded
    // with zeros to 13 bytes. "robot10.pof" has 11 characters and gets 2 zeros, so the preamble is
    // 5 + 2 + 25 * 13 = 332 bytes.
    pre.raw({name.begin(), name.end()}).u8(0).i16(25);
    for (int i = 0; i < 25; ++i) {
        std::string pof = "robot" + std::to_string(10 + i) + ".pof";
        pre.raw({pof.begin(), pof.end()}).zeros(13 - pof.size());
    }
    l.preamble = pre.b;
    // Objects start after the 119-byte file-info block and the preamble, so here at 451.
    f.playerOffset = 119 + static_cast<std::int32_t>(l.preamble.size());
    ObjectSpec player;
    player.pos = {10 * UNIT, 10 * UNIT, 10 * UNIT};
    player.size = 4 * UNIT;
    // A player at the centre of the box with the default layout; RoundTripTest rebuilds the same
    // spec to check it.
    l.objects = {{objectBytes(player)}};
    l.reactor = {{0, std::vector<std::int16_t>(10, 0), std::vector<std::int16_t>(10, 0)}};
    return l;
}

// A failed write gives an empty buffer rather than throwing, so a test fails on its byte checks
// instead of aborting.
inline B written(const Level& level) {
    Result<Bytes> r = writeLevelFile(level);
    return r.ok() ? *r : B{};
}

}  // namespace cubrik::test
