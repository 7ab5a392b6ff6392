/*
 * Tests of readPack and checkPack on packs built by makeTestPack, plain and gzipped. They check
 * how each header field and table is decoded, where the pictures start, that both encodings give
 * one record, and how sprite sizes are clamped. They also give every kind of bad input its
 * expected message, the same from both functions.
 */
#include "cubrik/fly/Pack.h"

#include <gtest/gtest.h>

#include "TestPack.h"

namespace cubrik {
namespace {

using namespace test;

// Reports a parse failure with its message but still returns an empty Pack, so the checks that
// follow can run.
Pack parsed(const PackImage& bytes) {
    Result<Pack> r = readPack(bytes);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.message());
    return r.ok() ? *r : Pack{};
}

// Returns "(parsed)" on success so a wrong outcome shows up as a mismatch with the expected
// message.
std::string failure(const PackImage& bytes) {
    Result<Pack> r = readPack(bytes);
    return r.ok() ? "(parsed)" : r.message();
}

TEST(Pack, ReadsTheRecord) {
    PackPlan s;
    s.textures = 2;
    s.sprites = 1;
    s.game = 2;
    s.slide = {{256, -128}, {0, 0}};
    s.spriteSize = {{20, 40}};
    s.names = {{"rock0001", 3}, {"door", 255}, {"", 0}};
    s.pixel = [](int e, int x, int y) { return static_cast<std::uint8_t>(e * 50 + (x + y) % 7); };
    const Pack p = parsed(makeTestPack(s));
    EXPECT_EQ(p.game, 2);
    EXPECT_EQ(p.textures, 2);
    EXPECT_EQ(p.sprites, 1);
    // Slide is stored in 1/256 tiles a second, so 256 reads as 1.0 and -128 as -0.5. The four
    // floats are two per texture.
    EXPECT_EQ(p.slide, (std::vector<float>{1.0f, -0.5f, 0, 0}));
    EXPECT_EQ(p.spriteSize, (std::vector<std::uint8_t>{20, 40}));
    // The bitmap numbers makeTestPack writes: 1000 plus the entry index.
    EXPECT_EQ(p.bitmaps, (std::vector<std::uint16_t>{1000, 1001, 1002}));
    // A frame byte other than 255 is appended as "#n". Frame 255 leaves the name bare, and an
    // empty name stays empty.
    EXPECT_EQ(p.names, (std::vector<std::string>{"rock0001#3", "door", ""}));
    // Textures and sprites share one picture array, three entries here.
    ASSERT_EQ(p.layers.size(), 3 * PICTURE_BYTES);
    for (int e = 0; e < 3; ++e)
        for (int y : {0, 5, 63})
            for (int x : {0, 9, 63}) EXPECT_EQ(p.picture(e)[y * 64 + x], s.pixel(e, x, y)) << e << " " << x << " " << y;
    ASSERT_EQ(p.lut.size(), LUT_BYTES);
    for (int row : {0, 17, 31})
        for (int i : {0, 3, 200, 254, 255}) {
            const auto c = testColour(testLight(row, i));
            // The table is 256 RGBA entries per light row; colour comes from the palette at the
            // light-shifted index, and alpha is always 255.
            const std::size_t at = 4 * (static_cast<std::size_t>(row) * 256 + i);
            EXPECT_EQ(p.lut[at], c[0]);
            EXPECT_EQ(p.lut[at + 1], c[1]);
            EXPECT_EQ(p.lut[at + 2], c[2]);
            EXPECT_EQ(p.lut[at + 3], 255);
        }
}

TEST(Pack, PicturesStartAtTheNextMultipleOfFourFromThePacksStart) {
    PackPlan s;
    s.textures = 1;
    // 10 header bytes + 768 palette + 32 * 256 light table + 15 table bytes for one texture make
    // 8985, rounded up to 8988 before one 4096-byte picture.
    EXPECT_EQ(packSize(1, 0), 8988u + 4096u);
    PackImage b = makeTestPack(s);
    ASSERT_EQ(b.size(), 8988u + 4096u);
    // Marks the first picture byte, which must be the first byte of layers.
    b[8988] = 77;
    EXPECT_EQ(parsed(b).layers[0], 77);
}

TEST(Pack, GzipAndPlainGiveTheSameRecord) {
    PackPlan s;
    s.textures = 5;
    s.sprites = 2;
    s.pixel = [](int e, int x, int y) { return static_cast<std::uint8_t>(e + x * y); };
    const PackImage plain = makeTestPack(s);
    const Pack a = parsed(plain);
    const Pack b = parsed(gzipped(plain));
    EXPECT_EQ(a.layers, b.layers);
    EXPECT_EQ(a.lut, b.lut);
    EXPECT_EQ(a.names, b.names);
    EXPECT_EQ(a.slide, b.slide);
    EXPECT_EQ(a.spriteSize, b.spriteSize);
    EXPECT_TRUE(checkPack(plain).ok());
    EXPECT_TRUE(checkPack(gzipped(plain)).ok());
}

TEST(Pack, SpriteSizesAreKeptInsideTheirCell) {
    PackPlan s;
    s.textures = 1;
    s.sprites = 1;
    s.spriteSize = {{200, 65}};
    // A 200 by 65 sprite size is clamped to 64 by 64.
    EXPECT_EQ(parsed(makeTestPack(s)).spriteSize, (std::vector<std::uint8_t>{64, 64}));
}

PackImage cut(PackImage b, std::size_t size) {
    b.resize(size);
    return b;
}

TEST(Pack, BadInputGetsItsMessage) {
    PackPlan one;
    one.textures = 3;
    one.sprites = 1;
    const PackImage good = makeTestPack(one);
    PackPlan v2 = one;
    v2.version = 2;
    PackPlan magic = one;
    magic.magic = "DTEZ";
    PackPlan many = one;
    // 2049 pictures, one more than the 2048 allowed.
    many.textures = 2000;
    many.sprites = 49;
    many.pixel = [](int, int, int) { return 0; };
    PackImage overrun = good;
    overrun.insert(overrun.end(), 100, 9);
    PackImage corrupt = gzipped(good);
    // Flips 40 bytes of the compressed data after the 10-byte gzip header.
    for (std::size_t i = 20; i < 60; ++i) corrupt[i] ^= 0x5A;

    const struct {
        const char* what;
        PackImage bytes;
        std::string message;
    } cases[] = {
        {"empty", {}, PACK_INCOMPLETE},
        {"wrong magic", makeTestPack(magic), PACK_UNKNOWN},
        {"version 2", makeTestPack(v2), PACK_UNKNOWN},
        {"text", PackImage{'<', 'h', 't', 'm', 'l', '>'}, PACK_UNKNOWN},
        {"header cut short", cut(good, 10), PACK_INCOMPLETE},
        {"palette cut short", cut(good, 400), PACK_INCOMPLETE},
        {"tables cut short", cut(good, 8980), PACK_INCOMPLETE},
        {"pictures a byte short", cut(good, good.size() - 1), PACK_INCOMPLETE},
        {"over 2048 pictures", makeTestPack(many), PACK_UNKNOWN},
        {"gzip of another format", gzipped(makeTestPack(v2)), PACK_UNKNOWN},
        {"gzip truncated", cut(gzipped(good), gzipped(good).size() / 2), PACK_INCOMPLETE},
        {"gzip without its trailer", cut(gzipped(good), gzipped(good).size() - 4), PACK_INCOMPLETE},
        {"gzip header only", cut(gzipped(good), 10), PACK_INCOMPLETE},
        {"gzip corrupt", corrupt, PACK_INCOMPLETE},
        {"gzip inflating past the size", gzipped(overrun), PACK_INCOMPLETE},
        {"gzip of a short pack", gzipped(cut(good, good.size() - 100)), PACK_INCOMPLETE},
        {"gzip of too many pictures", gzipped(makeTestPack(many)), PACK_UNKNOWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // readPack and checkPack must agree on every case's message.
        EXPECT_EQ(failure(c.bytes), c.message);
        Status check = checkPack(c.bytes);
        EXPECT_EQ(check.ok() ? "(fine)" : check.message(), c.message);
    }
    // A plain pack may carry bytes after its pictures.
    EXPECT_TRUE(readPack(overrun).ok());
}

TEST(Pack, ThePacksLargestFormStaysUnderTheInflateCap) {
    // packSize with the largest picture count and no extra must stay below the inflate cap, or a
    // valid gzipped pack could be rejected.
    EXPECT_LT(packSize(MAX_PACK_PICTURES, 0), MAX_PACK_BYTES);
}

}  // namespace
}  // namespace cubrik
