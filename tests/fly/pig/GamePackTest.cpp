/*
 * Checks how the first game's texture file becomes a Pack. Each test builds a texture file, a
 * palette and, where needed, an archive or a table with GameData.h. It hands them to
 * pig::packFromGameFiles, or writes them into a TempFolder for pig::packFromGame, and reads the
 * result back through parsePack. The expectations fix the layer order: the texture table's entries
 * first, then one sprite per video clip taken from the clip's first frame. They also fix which
 * pixels are carried over or replaced, and the exact sentence each kind of bad input gives. The
 * helpers parsed, picture, inCell, standIn and with254As turn those rules into expected byte
 * arrays.
 */
#include "cubrik/fly/pig/GamePack.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "GameData.h"
#include "cubrik/fly/Pack.h"
#include "cubrik/fly/pig/BitmapTable.h"

namespace cubrik {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Eight bitmaps of every kind the pack must handle: plain, compressed with see-through pixels
// (and a lone byte that looks like a run), two frames of an animation, super-transparent, one
// with an ordinary 254, a small compressed sprite and a sprite too big for its cell.
std::vector<TestBitmap> bitmaps() {
    // Nine entries, numbered from 1 in the file in this order: rock 1, grate 2, door#0 3, door#1
    // 4, hole 5, plain 6, pow#0 7, big 8, pow#1 9. The grate's x % 8 == 5 pixel is 230, which has
    // its top three bits set, so rleRow must write it as a count of one and then the byte. pow#1
    // comes last, so cutting the file's tail reaches its data first.
    return {
        {"rock", -1, 64, 64, 0, false,
         filled(64, 64, [](int x, int y) { return (x * 3 + y * 5) % 200 + 1; })},
        {"grate", -1, 64, 64, 1, true,
         filled(64, 64, [](int x, int y) { return x % 8 < 4    ? 255
                                                  : x % 8 == 5 ? 230
                                                               : 40 + y % 10; })},
        {"door", 0, 64, 64, 0, false, filled(64, 64, [](int, int) { return 100; })},
        {"door", 1, 64, 64, 0, false, filled(64, 64, [](int, int) { return 101; })},
        {"hole", -1, 64, 64, 2, false, filled(64, 64, [](int x, int) { return x < 32 ? 254 : 77; })},
        {"plain", -1, 64, 64, 0, false, filled(64, 64, [](int x, int) { return x == 0 ? 254 : 78; })},
        {"pow", 0, 24, 20, 1, true,
         filled(24, 20, [](int x, int y) { return (x + y) % 3 == 0 ? 255 : 150 + x % 4; })},
        {"big", -1, 128, 64, 0, false, filled(128, 64, [](int x, int) { return x < 64 ? 10 : 20; })},
        {"pow", 1, 24, 20, 1, false, filled(24, 20, [](int, int) { return 151; })},
    };
}

// The texture table picks rock, grate, door#0, hole, plain and bitmap 0. Clip 0 runs pow#0 then
// pow#1, clip 1 has no frames and clip 2 shows big. So door#1 appears in neither table, and pow#1
// appears only as a later frame.
TestPig registeredPig() {
    TestPig p;
    p.bitmaps = bitmaps();
    p.textures = {1, 2, 3, 5, 6, 0};
    p.vclips = {{7, 9}, {}, {8}};
    return p;
}

// The palette of makePalette: index 253 (61, 63, 2) is the nearest to 254's (62, 63, 1); the
// stand-in's blue (0, 0, 63) is index 0 and its red (63, 0, 0) nearest index 63 (63, 15, 0).
constexpr std::uint8_t PLAIN_254 = 253;
constexpr std::uint8_t STAND_IN_FILL = 0;
constexpr std::uint8_t STAND_IN_CROSS = 63;

// Records any failure as a test failure and returns an empty Pack, so the caller's later checks
// fail instead of reading an error result.
Pack parsed(const Result<std::vector<std::uint8_t>>& bytes) {
    EXPECT_TRUE(bytes.ok()) << (bytes.ok() ? "" : bytes.message());
    if (!bytes) return {};
    Result<Pack> p = parsePack(*bytes);
    EXPECT_TRUE(p.ok()) << (p.ok() ? "" : p.message());
    return p.ok() ? *p : Pack{};
}

// Copies one layer's pixels out of the Pack so whole layers can be compared with EXPECT_EQ against
// plain vectors.
std::vector<std::uint8_t> picture(const Pack& p, int layer) {
    const auto s = p.picture(layer);
    return {s.begin(), s.end()};
}

// The 64 x 64 cell of a w x h picture at its top left, the rest see-through.
std::vector<std::uint8_t> inCell(const std::vector<std::uint8_t>& pixels, int w, int h) {
    // Expects w and h of at most 64; the source rows are w wide and are copied into rows 64 wide,
    // leaving the rest SEE_THROUGH.
    std::vector<std::uint8_t> cell(PICTURE_BYTES, SEE_THROUGH);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            cell[static_cast<std::size_t>(y * 64 + x)] = pixels[static_cast<std::size_t>(y * w + x)];
    return cell;
}

// The picture expected for a table entry naming bitmap 0: STAND_IN_FILL everywhere, with both
// diagonals in STAND_IN_CROSS. Index i * 64 + i walks the main diagonal and i * 64 + 63 - i the
// other.
std::vector<std::uint8_t> standIn() {
    std::vector<std::uint8_t> cell(PICTURE_BYTES, STAND_IN_FILL);
    for (int i = 0; i < 64; ++i)
        cell[static_cast<std::size_t>(i * 64 + i)] = cell[static_cast<std::size_t>(i * 64 + 63 - i)] =
            STAND_IN_CROSS;
    return cell;
}

// Expected output for a bitmap without the super-transparent flag: every 254 becomes c, because
// there 254 is an ordinary colour that must not turn see-through.
std::vector<std::uint8_t> with254As(std::vector<std::uint8_t> pixels, std::uint8_t c) {
    std::replace(pixels.begin(), pixels.end(), std::uint8_t{254}, c);
    return pixels;
}

// Bundles in-memory files under the names the messages quote. table and tableName are left unset,
// so a shareware file passed through here has no table unless the caller adds one.
pig::GameFiles files(const Bytes& pig, const Bytes& palette = makePalette()) {
    pig::GameFiles f;
    f.pig = pig;
    f.pigName = "DESCENT.PIG";
    f.palette = palette;
    f.paletteName = "PALETTE.256";
    return f;
}

// A folder of its own under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    // Two random numbers in the name make a clash with another run's folder unlikely.
    TempFolder() {
        std::random_device random;
        path_ =
            fs::temp_directory_path() / ("cubrik-pig-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(path_);
    }
    // The error_code form of remove_all keeps the destructor from throwing when removal fails.
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    // Binary mode keeps the bytes unchanged by line-ending translation; a file of the same name is
    // overwritten.
    void write(const std::string& name, const Bytes& bytes) const {
        std::ofstream(path_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    fs::path path_;
};

// Six textures and three sprites give nine layers; names and bitmap numbers follow the layers. An
// empty name and 0 mark the texture of bitmap 0 and the clip without frames. spriteSize holds
// width and height per sprite: 24 x 20 for pow#0, 0 x 0 for the empty clip, and 64 x 32 for big,
// whose 128 x 64 is halved to fit the 64 x 64 cell.
TEST(GamePack, RegisteredFileGivesTheGameTexturesInOrderPictureByPicture) {
    const std::vector<TestBitmap> b = bitmaps();
    const Pack p = parsed(pig::packFromGameFiles(files(makePig(registeredPig()))));
    ASSERT_EQ(p.textures, 6);
    ASSERT_EQ(p.sprites, 3);
    EXPECT_EQ(p.game, 1);
    EXPECT_EQ(p.names,
              (std::vector<std::string>{"rock", "grate", "door#0", "hole", "plain", "", "pow#0", "", "big"}));
    EXPECT_EQ(p.bitmaps, (std::vector<std::uint16_t>{1, 2, 3, 5, 6, 0, 7, 0, 8}));
    EXPECT_EQ(p.slide, std::vector<float>(12, 0.0f));
    EXPECT_EQ(p.spriteSize, (std::vector<std::uint8_t>{24, 20, 0, 0, 64, 32}));

    EXPECT_EQ(picture(p, 0), b[0].pixels);
    EXPECT_EQ(picture(p, 1), b[1].pixels) << "compressed, see-through 255 kept";
    EXPECT_EQ(picture(p, 2), b[2].pixels) << "an animation's first frame";
    EXPECT_EQ(picture(p, 3), b[4].pixels) << "super-transparent 254 kept";
    EXPECT_EQ(picture(p, 4), with254As(b[5].pixels, PLAIN_254)) << "an ordinary 254 cuts no hole";
    EXPECT_EQ(picture(p, 5), standIn()) << "texture of bitmap 0";
    EXPECT_EQ(picture(p, 6), inCell(b[6].pixels, 24, 20)) << "a compressed sprite at the top left";
    EXPECT_EQ(picture(p, 7), std::vector<std::uint8_t>(PICTURE_BYTES, SEE_THROUGH)) << "an unused clip";
    EXPECT_EQ(picture(p, 8), inCell(filled(64, 32, [](int x, int) { return x < 32 ? 10 : 20; }), 64, 32))
        << "a 128 x 64 sprite halved";
}

TEST(GamePack, ADamagedBitmapNothingUsesIsPassedOver) {
    Bytes b = makePig(registeredPig());
    // The first four bytes of a registered file hold where the bitmap headers begin; the low three
    // bytes are enough for files this small.
    const std::size_t bitmapsAt = b[0] | b[1] << 8 | b[2] << 16;
    // Each header is 17 bytes (8 of name, then frame, width, height, flags, a zero byte and a
    // 4-byte offset). So bitmapsAt + 8 + 8 * 17 + 13 is the ninth header's offset field, just past
    // the two counts and eight headers.
    set32(b, bitmapsAt + 8 + 8 * 17 + 13, 0x7FFFFFF0);  // the second frame of "pow", no clip's first
    const Pack p = parsed(pig::packFromGameFiles(files(b)));
    // The pack still succeeds with six textures because only bitmaps that some layer uses are
    // read.
    EXPECT_EQ(p.textures, 6);
}

// Colours 0 and 255 appear in both a plain and a compressed bitmap, so the swap is checked on both
// paths.
TEST(GamePack, MacintoshFileHasColours0And255SwappedBack) {
    TestPig p;
    p.bitmaps = {{"rock", -1, 64, 64, 0, false,
                  filled(64, 64, [](int x, int) { return x < 10   ? 0
                                                         : x < 20 ? 255
                                                                  : 5; })},
                 {"rle", -1, 64, 64, 0, true, filled(64, 64, [](int x, int) { return x < 32 ? 0 : 255; })}};
    p.textures = {1, 2};
    Bytes mac = makePig(p);
    mac.resize(pig::D1_MAC_SHARE_PIGSIZE, 0);  // the game knows the Macintosh files by their size
    const Pack pack = parsed(pig::packFromGameFiles(files(mac)));
    EXPECT_EQ(picture(pack, 0), filled(64, 64, [](int x, int) { return x < 10 ? 255 : x < 20 ? 0 : 5; }));
    EXPECT_EQ(picture(pack, 1), filled(64, 64, [](int x, int) { return x < 32 ? 255 : 0; }));
}

// The light table holds one four-byte entry per fade row and colour index, so entry (row, i)
// starts at 4 * (row * 256 + i).
TEST(GamePack, PaletteAndLightTableComeFromThePaletteFile) {
    const Pack p = parsed(pig::packFromGameFiles(files(makePig(registeredPig()))));
    ASSERT_EQ(p.lut.size(), LUT_BYTES);
    // Scales six-bit colours to eight bits, rounding to nearest: 63 gives (16065 + 31) / 63 = 255,
    // and 26 gives (6630 + 31) / 63 = 105.
    auto eightBit = [](int v) { return static_cast<std::uint8_t>((v * 255 + 31) / 63); };
    for (int row : {0, 12, 31})
        for (int i : {0, 5, 63, 200, 253, 254, 255}) {
            SCOPED_TRACE(std::to_string(row) + " " + std::to_string(i));
            // The fade row of makePalette, but 255 stays 255 in every row as the game makes it.
            const int lit = i == 255 ? 255 : (i + 33 - row) % 254;
            const std::size_t at = 4 * (static_cast<std::size_t>(row) * 256 + static_cast<std::size_t>(i));
            // For row 12 and i = 5, lit = (5 + 33 - 12) % 254 = 26. So red is eightBit(26) = 105,
            // green eightBit(6) = 24 and blue eightBit(37) = 150.
            EXPECT_EQ(p.lut[at], eightBit(lit % 64));
            EXPECT_EQ(p.lut[at + 1], eightBit((lit / 4) % 64));
            EXPECT_EQ(p.lut[at + 2], eightBit(63 - lit % 64));
            // The fourth byte is expected to be 255 for every entry.
            EXPECT_EQ(p.lut[at + 3], 255);
        }
}

// The shareware file keeps its tables in BITMAPS.BIN inside DESCENT.HOG: the textures are
// numbered as the game numbers them while it reads that table.
constexpr const char* SHAREWARE_TABLE =
    "; the game's own table, much shortened\n"
    "$TEXTURES\n"
    "rock.bbm\n"
    "@rock.bbm\t\t; registered only: left out, its number kept\n"
    "grate.bbm lighting=0.5 damage=0\n"
    "$ECLIP clip_num=0 time=1.0 abm_flag=1 vlighting=0.1 dest_bm=hole.bbm dest_vclip=1 dest_size=2 door.abm\n"
    "$WCLIP clip_num=1 time=1 abm_flag=1 open_sound=3 door.abm\n"
    "$TEXTURES\n"
    "PLAIN.BBM\n"
    "$VCLIP clip_num=0 time=1 abm_flag=1 pow.abm\n"
    "$VCLIP clip_num=2 time=1 frames=1 vlighting=0.5 big.bbm\n"
    "$POWERUP name=\"Energy\" vclip_num=0 hit_sound=1 size=3 rock.bbm\n"
    "$SOUND 10 laser.raw\n";

// The texture file is written as lowercase descent.pig, so it must be found whatever its case.
// BITMAPS.BIN and PALETTE.256 exist only inside DESCENT.HOG.
TEST(GamePack, SharewareFileTakesItsTablesFromTheArchive) {
    TempFolder folder;
    TestPig pig;
    pig.registered = false;
    pig.bitmaps = bitmaps();
    folder.write("descent.pig", makePig(pig));
    folder.write("DESCENT.HOG",
                 makeHog({{"BITMAPS.BIN", encodeTable(SHAREWARE_TABLE)}, {"PALETTE.256", makePalette()}}));

    const std::vector<TestBitmap> b = bitmaps();
    const Pack p = parsed(pig::packFromGame(folder.path()));
    // Read against the table, the expected textures are: rock 1, the @rock line as 0, grate 2, the
    // $ECLIP's door#0 3 and its dest_bm hole 5, the $WCLIP's door#0 3 and door#1 4, and PLAIN.BBM
    // 6 matched to plain. The $VCLIP lines for clips 0 and 2 give pow#0 and big, with clip 1 left
    // empty.
    ASSERT_EQ(p.textures, 8);
    ASSERT_EQ(p.sprites, 3);
    EXPECT_EQ(p.bitmaps, (std::vector<std::uint16_t>{1, 0, 2, 3, 5, 3, 4, 6, 7, 0, 8}));
    EXPECT_EQ(p.names, (std::vector<std::string>{"rock", "", "grate", "door#0", "hole", "door#0", "door#1",
                                                 "plain", "pow#0", "", "big"}));
    // Layer 1, the left-out @rock, is drawn as standIn(); layer 6 is the door's second frame,
    // b[3].
    EXPECT_EQ(picture(p, 1), standIn());
    EXPECT_EQ(picture(p, 2), b[1].pixels);
    EXPECT_EQ(picture(p, 6), b[3].pixels);
    EXPECT_EQ(picture(p, 8), inCell(b[6].pixels, 24, 20));
}

// Here the path names the file itself, and the table is an unencoded Bitmaps.tbl. The line ending
// in a backslash carries on to grate.bbm, yet both rock and grate are still expected, and @plain
// as 0. With no $VCLIP line there are no sprites.
TEST(GamePack, LooseTextTableAndPaletteBesideTheFileAreUsed) {
    TempFolder folder;
    TestPig pig;
    pig.registered = false;
    pig.bitmaps = bitmaps();
    folder.write("DESCENT.PIG", makePig(pig));
    folder.write("palette.256", makePalette());
    // A text table may go on over a line ending in a backslash.
    const std::string table = "$TEXTURES\nrock.bbm \\\ngrate.bbm\n@plain.bbm\n";
    folder.write("Bitmaps.tbl", Bytes(table.begin(), table.end()));

    const Pack p = parsed(pig::packFromGame(folder.path() / "DESCENT.PIG"));
    EXPECT_EQ(p.bitmaps, (std::vector<std::uint16_t>{1, 2, 0}));
    EXPECT_EQ(p.sprites, 0);
}

// A round trip through encodeTable checks that decodeTableByte undoes it for every character but
// the line feed, which encodeTable leaves as it is. The 0x0A check pins that byte decoded on its
// own.
TEST(GamePack, TableBytesDecodeAsTheGameDecodesThem) {
    const Bytes encoded = encodeTable("$TEXTURES rock.bbm");
    std::string decoded;
    for (std::uint8_t c : encoded) decoded += static_cast<char>(pig::decodeTableByte(c));
    EXPECT_EQ(decoded, "$TEXTURES rock.bbm");
    EXPECT_EQ(pig::decodeTableByte(0x0A), 0x8F) << "the rotate, xor 0xD3, rotate of the game";
}

// Truncates the file, so cuts can fall at chosen points.
Bytes cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

// One bad texture file, palette or archive each, with the sentence it must give.
struct BadCase {
    const char* what;
    std::function<pig::GameFiles()> files;
    const char* message;
};

TEST(GamePack, BadInputGivesASentenceNamingTheFile) {
    const Bytes good = makePig(registeredPig());
    // Each case builds its files lazily through a function; they go through packFromGameFiles and
    // must fail with exactly the case's sentence.
    const std::size_t bitmapsAt = good[0] | good[1] << 8 | good[2] << 16;
    auto withPig = [](Bytes pig) { return [pig] { return files(pig); }; };
    auto changed = [&](std::function<void(Bytes&)> change) {
        Bytes b = good;
        change(b);
        return withPig(b);
    };
    // The compressed grate's data: its size, 64 row sizes, then its rows (the first begins with
    // a run of four 255s).
    const std::size_t grateAt = bitmapsAt + 8 + 9 * 17 + 2 * 20 + 64 * 64;
    // The registered tables take 28652 bytes plus 300 of padding, so a cut at 20000 lands in them,
    // and bitmapsAt + 8 + 40 lands in the third header. Dropping the last 600 bytes removes all
    // 480 of pow#1, which is unused, and 120 of big. The palette must hold 768 + 34 * 256 = 9472
    // bytes.
    const std::vector<BadCase> cases = {
        {"text", withPig(Bytes(40, 'x')), "DESCENT.PIG isn't the first game's texture file (DESCENT.PIG)."},
        {"empty", withPig({}), "DESCENT.PIG isn't the first game's texture file (DESCENT.PIG)."},
        {"a pack", withPig(Bytes{'D', 'T', 'E', 'X', 3, 0, 1, 0, 1, 0, 0, 0}),
         "DESCENT.PIG isn't the first game's texture file (DESCENT.PIG)."},
        {"second game", withPig(Bytes{'P', 'P', 'I', 'G', 2, 0, 0, 0, 0, 0, 0, 0}),
         "DESCENT.PIG is a texture file of the second game; the textures come from the first game's "
         "DESCENT.PIG."},
        {"cut in the tables", withPig(cut(good, 20000)),
         "DESCENT.PIG ends early: it is cut short or damaged."},
        {"cut in the headers", withPig(cut(good, bitmapsAt + 8 + 40)),
         "DESCENT.PIG ends early: it is cut short or damaged."},
        {"cut in a bitmap that is used", withPig(cut(good, good.size() - 600)),
         "DESCENT.PIG is damaged: bitmap big lies past its end."},
        {"bitmaps past the end",
         changed([](Bytes& b) { set32(b, 0, static_cast<std::uint32_t>(b.size() - 4)); }),
         "DESCENT.PIG ends early: it is cut short or damaged."},
        {"too many textures", changed([](Bytes& b) { set32(b, 4, 801); }),
         "DESCENT.PIG isn't the first game's texture file (DESCENT.PIG)."},
        {"offset past the end", changed([&](Bytes& b) { set32(b, bitmapsAt + 8 + 13, 0x7FFFFFF0); }),
         "DESCENT.PIG is damaged: bitmap rock lies past its end."},
        {"compressed size past the end", changed([&](Bytes& b) { set32(b, grateAt, 0x00FFFFFF); }),
         "DESCENT.PIG is damaged: bitmap grate lies past its end."},
        {"a row that runs over", changed([&](Bytes& b) { b[grateAt + 4 + 64] = 0xFF; }),
         "DESCENT.PIG is damaged: the compressed rows of bitmap grate run over."},
        {"a row without its end", changed([&](Bytes& b) { set32(b, grateAt, 4 + 64 + 3); }),
         "DESCENT.PIG is damaged: the compressed rows of bitmap grate run over."},
        {"palette too short", [&] { return files(good, cut(makePalette(), 768)); },
         "PALETTE.256 isn't the game's palette: it holds 768 bytes, not 9472."},
        {"shareware without its table",
         [&] {
             TestPig p = registeredPig();
             p.registered = false;
             return files(makePig(p));
         },
         "DESCENT.PIG keeps its tables in BITMAPS.BIN, which is neither beside it nor in DESCENT.HOG."},
        {"a table of too many textures",
         [&] {
             TestPig p = registeredPig();
             p.registered = false;
             pig::GameFiles f = files(makePig(p));
             std::string text = "$TEXTURES\n";
             for (int i = 0; i < 801; ++i) text += "rock.bbm\n";
             f.table = encodeTable(text);
             f.tableName = "BITMAPS.BIN in DESCENT.HOG";
             return f;
         },
         "BITMAPS.BIN in DESCENT.HOG lists more textures than the game holds."},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        Result<std::vector<std::uint8_t>> r = pig::packFromGameFiles(c.files());
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.message(), c.message);
    }
}

// Each case empties the folder and writes only its own files before packFromGame reads it.
TEST(GamePack, ArchiveAndFolderProblemsGiveASentence) {
    TempFolder folder;
    TestPig shareware;
    shareware.registered = false;
    shareware.bitmaps = bitmaps();
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, Bytes>> files;
        std::string message;
    };
    // The registered file carries its own tables, so without an archive the palette alone is
    // missing. The lowercase palette.256 in the archive is found, but its 9000 bytes fall short of
    // 9472.
    const std::vector<Case> cases = {
        {"no texture file",
         {},
         folder.path().string() + " has no DESCENT.PIG: choose the folder the game is installed in."},
        {"no palette",
         {{"DESCENT.PIG", makePig(registeredPig())}},
         "The game's palette wasn't found: PALETTE.256 is neither beside DESCENT.PIG nor in DESCENT.HOG."},
        {"not an archive",
         {{"DESCENT.PIG", makePig(registeredPig())}, {"DESCENT.HOG", Bytes(50, 'x')}},
         "DESCENT.HOG isn't the game's archive (DESCENT.HOG)."},
        {"archive cut short",
         {{"DESCENT.PIG", makePig(registeredPig())},
          {"DESCENT.HOG", cut(makeHog({{"PALETTE.256", makePalette()}}), 500)}},
         "DESCENT.HOG ends early: it is cut short or damaged."},
        {"palette in the archive the wrong size",
         {{"DESCENT.PIG", makePig(registeredPig())},
          {"DESCENT.HOG", makeHog({{"palette.256", Bytes(9000, 1)}})}},
         "PALETTE.256 in DESCENT.HOG isn't the game's palette: it holds 9000 bytes, not 9472."},
        {"shareware, archive without the table",
         {{"DESCENT.PIG", makePig(shareware)}, {"DESCENT.HOG", makeHog({{"PALETTE.256", makePalette()}})}},
         "DESCENT.PIG keeps its tables in BITMAPS.BIN, which is neither beside it nor in DESCENT.HOG."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's files so one case's archive cannot satisfy the next.
        for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove(entry.path());
        for (const auto& [name, bytes] : c.files) folder.write(name, bytes);
        Result<std::vector<std::uint8_t>> r = pig::packFromGame(folder.path());
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.message(), c.message);
    }
}

}  // namespace
}  // namespace cubrik
