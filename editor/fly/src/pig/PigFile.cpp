/*
 * Reads a first-game texture file and decodes its bitmaps. readPig tells the kind of file from its
 * first word, reads the game's texture and video clip tables for a registered file, and then reads
 * the bitmap headers that follow the bitmap and sound counts. decodeBitmap expands one bitmap from
 * that header list, whether it is stored raw or run-length coded. Within this file, failures are
 * thrown as Failure and handed back as Error results.
 */
#include "cubrik/fly/pig/PigFile.h"

#include <algorithm>
#include <cstring>

#include "cubrik/fly/ByteReader.h"

namespace cubrik::pig {
namespace {

// 8-byte name, flags, width, height, bitmap flags, average colour, and a 4-byte offset into the
// pixel data.
constexpr std::size_t BITMAP_HEADER_BYTES = 17;
constexpr std::size_t SOUND_HEADER_BYTES = 20;
// For example, a stored width of 64 with this flag set gives a width of 320.
constexpr std::uint8_t DBM_FLAG_LARGE = 128;  // 256 more columns
constexpr std::uint8_t DBM_FLAG_ABM = 64;     // a frame of an animation
// When DBM_FLAG_ABM is set, these low six bits give the bitmap's frame number in its animation.
constexpr std::uint8_t DBM_NUM_FRAMES = 63;

// The game's tables at the start of a registered file: the texture count, the textures, their
// properties (26 bytes each), the sounds, then the video clips (82 bytes each).
constexpr std::size_t TEXTURE_COUNT_AT = 4;
constexpr std::size_t TEXTURES_AT = 8;
constexpr std::size_t TMAP_INFO_BYTES = 26;
// Texture numbers take 2 bytes each and sounds 2 bytes each, for the table's full capacity
// whatever the counts say.
constexpr std::size_t VCLIP_COUNT_AT =
    TEXTURES_AT + 2 * MAX_TEXTURES + TMAP_INFO_BYTES * MAX_TEXTURES + 2 * MAX_SOUNDS;
constexpr std::size_t VCLIPS_AT = VCLIP_COUNT_AT + 4;
constexpr std::size_t VCLIP_BYTES = 82;
constexpr std::size_t VCLIP_FRAMES_AT = 18;  // play time, frame count, frame time, flags, sound
// readValues in GameTables seeks to AFTER_VCLIPS_AT to go on reading, so this keeps both readers
// agreeing on where the clips end.
constexpr std::size_t TABLES_END = VCLIPS_AT + VCLIP_BYTES * MAX_VCLIPS;
static_assert(TABLES_END == AFTER_VCLIPS_AT);

// A byte with its top three bits set is a run code whose low five bits are the count: 0xE5 0x12
// writes five bytes of 0x12. A count of 0 (the byte 0xE0) ends the row, so pixel values 0xE0 to
// 0xFF can only appear as runs.
constexpr std::uint8_t RLE_CODE = 0xE0;
constexpr std::uint8_t RLE_COUNT = 0x1F;

struct Failure {
    std::string message;
};

std::string notPig(std::string_view fileName) {
    return std::string(fileName) + " isn't the first game's texture file (DESCENT.PIG).";
}
std::string cutShort(std::string_view fileName) {
    return std::string(fileName) + " ends early: it is cut short or damaged.";
}

// Little-endian; the caller makes sure at + 3 is in range.
std::uint32_t u32At(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// readPig checks the counts against the table limits and the size against TABLES_END first, so
// every read here stays inside the tables. Each clip gives its first frame, or -1 when it has no
// frames or more than VCLIP_FRAMES of them; gamePack draws -1 as an empty sprite.
PigTables readTables(std::span<const std::uint8_t> b) {
    PigTables t;
    ByteReader r(b);
    r.seek(TEXTURE_COUNT_AT);
    const std::uint32_t textures = r.u32();
    for (std::uint32_t i = 0; i < textures; ++i) t.textures.push_back(r.u16());
    r.seek(VCLIP_COUNT_AT);
    const std::uint32_t vclips = r.u32();
    for (std::uint32_t i = 0; i < vclips; ++i) {
        r.seek(VCLIPS_AT + i * VCLIP_BYTES + 4);
        const std::uint32_t frames = r.u32();
        r.seek(VCLIPS_AT + i * VCLIP_BYTES + VCLIP_FRAMES_AT);
        const int first = r.u16();
        // An unused clip has no frames (or the table's "none", all ones).
        t.vclips.push_back(frames == 0 || frames > VCLIP_FRAMES ? -1 : first);
    }
    return t;
}

void readHeaders(ByteReader& r, std::uint32_t count, PigFile& pig, std::size_t dataStart) {
    pig.bitmaps.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        PigBitmap b;
        char raw[8];
        for (char& c : raw) c = static_cast<char>(r.u8());
        // strnlen stops at 8 when the name has no terminating zero.
        b.name.assign(raw, strnlen(raw, sizeof raw));
        const std::uint8_t dflags = r.u8();
        b.width = r.u8() + ((dflags & DBM_FLAG_LARGE) ? 256 : 0);
        b.height = r.u8();
        b.flags = r.u8();
        r.skip(1);  // average colour
        // Offsets count from dataStart, the start of the pixel data after all the headers.
        b.offset = dataStart + r.u32();
        if (dflags & DBM_FLAG_ABM) b.frame = dflags & DBM_NUM_FRAMES;
        pig.bitmaps.push_back(std::move(b));
    }
}

// One row of run-length data into `row`: literal bytes, or a count (code 0xE1 to 0xFF) and the
// byte it repeats; 0xE0 ends the row.
void expandRow(ByteReader& r, std::uint8_t* row, int width, const PigFile& pig, const PigBitmap& b) {
    // A row that ends before its width leaves the rest zero, as expand clears the pixels first. A
    // run that would pass the width, or a read past the data, throws.
    int x = 0;
    auto overrun = [&] {
        return Failure{pig.fileName + " is damaged: the compressed rows of bitmap " + b.name + " run over."};
    };
    for (;;) {
        std::uint8_t c;
        try {
            c = r.u8();
        } catch (const ByteReader::PastEnd&) {
            throw overrun();
        }
        int count = 1;
        if ((c & RLE_CODE) == RLE_CODE) {
            count = c & RLE_COUNT;
            if (count == 0) return;
            try {
                c = r.u8();
            } catch (const ByteReader::PastEnd&) {
                throw overrun();
            }
        }
        if (count > width - x) throw overrun();
        std::fill_n(row + x, count, c);
        x += count;
    }
}

// A raw bitmap is width × height bytes at its offset. A compressed one starts with its total size,
// including that 4-byte word, then one row length per row (2 bytes each with BM_RLE_BIG), then the
// rows. The bounds checks subtract from the file size rather than adding to the offset, so they
// cannot overflow.
Pixels expand(const PigFile& pig, const PigBitmap& b) {
    const std::span<const std::uint8_t> bytes = pig.bytes;
    auto pastEnd = [&] {
        return Failure{pig.fileName + " is damaged: bitmap " + b.name + " lies past its end."};
    };
    Pixels p;
    p.width = b.width;
    p.height = b.height;
    const std::size_t area = static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height);
    p.data.assign(area, 0);
    if (!(b.flags & BM_RLE)) {
        if (b.offset > bytes.size() || area > bytes.size() - b.offset) throw pastEnd();
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(b.offset), area, p.data.begin());
        return p;
    }
    if (b.offset > bytes.size() || bytes.size() - b.offset < 4) throw pastEnd();
    const std::uint32_t size = u32At(bytes, b.offset);
    if (size > bytes.size() - b.offset) throw pastEnd();
    // The compressed data alone: nothing is read outside it.
    const std::span<const std::uint8_t> data = bytes.subspan(b.offset, size);
    const bool big = b.flags & BM_RLE_BIG;
    const std::size_t rowsAt = 4 + static_cast<std::size_t>(b.height) * (big ? 2 : 1);
    if (rowsAt > data.size())
        throw Failure{pig.fileName + " is damaged: the compressed rows of bitmap " + b.name + " run over."};
    // With a height of 64 and 1-byte lengths, the rows start at 4 + 64 = 68.
    std::size_t at = rowsAt;
    for (int y = 0; y < b.height; ++y) {
        // Each row starts at the sum of the earlier row lengths, not where the previous row's
        // codes ended. Clamping the seek to the data's end turns a bad length into the overrun
        // failure.
        ByteReader r(data);
        r.seek(std::min(at, data.size()));
        expandRow(r, p.data.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width), b.width,
                  pig, b);
        const std::size_t y0 = static_cast<std::size_t>(y);
        // rowsAt ≤ data.size() was checked, so the length table itself is always in range.
        at += big ? (data[4 + 2 * y0] | data[5 + 2 * y0] << 8) : data[4 + y0];
    }
    return p;
}

}  // namespace

// The checks come in an order that makes each read safe. Bytes 4 to 7 are readable once the size
// is at least 8. The clip count is read only after the size reaches TABLES_END. A bitmap offset at
// most size − 8 leaves room for both counts.
Result<PigFile> readPig(std::span<const std::uint8_t> bytes, std::string_view fileName) {
    PigFile pig;
    pig.bytes = bytes;
    pig.fileName = fileName;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "PPIG", 4) == 0)
        return Error{
            std::string(fileName) +
            " is a texture file of the second game; the textures come from the first game's DESCENT.PIG."};
    if (bytes.size() < 8) return Error{notPig(fileName)};

    // The shareware and 1.0 files begin with their bitmap count; the others with where their
    // bitmaps begin, after the game's tables.
    std::size_t dataStart = 0;
    // The first word is either a bitmap count (below MAX_BITMAPS) or an offset past the tables.
    const std::uint32_t first = u32At(bytes, 0);
    if (first < MAX_BITMAPS) {
        pig.kind = bytes.size() == D1_10_PIGSIZE || bytes.size() == D1_10_BIG_PIGSIZE ? PigKind::Early
                                                                                      : PigKind::Shareware;
    } else {
        pig.kind = PigKind::Registered;
        pig.macColours = bytes.size() == D1_MAC_PIGSIZE || bytes.size() == D1_MAC_SHARE_PIGSIZE;
        if (u32At(bytes, TEXTURE_COUNT_AT) > MAX_TEXTURES) return Error{notPig(fileName)};
        if (bytes.size() < TABLES_END) return Error{cutShort(fileName)};
        if (u32At(bytes, VCLIP_COUNT_AT) > MAX_VCLIPS || first < TABLES_END) return Error{notPig(fileName)};
        if (first > bytes.size() - 8) return Error{cutShort(fileName)};
        dataStart = first;
        pig.tablesEnd = first;
        pig.tables = readTables(bytes);
    }

    const std::uint32_t count = u32At(bytes, dataStart);
    const std::uint32_t sounds = u32At(bytes, dataStart + 4);
    if (count >= MAX_BITMAPS || sounds > MAX_SOUNDS) return Error{notPig(fileName)};
    // count and sounds are bounded above, so this product cannot overflow.
    const std::size_t headers = count * BITMAP_HEADER_BYTES + sounds * SOUND_HEADER_BYTES;
    if (headers > bytes.size() - dataStart - 8) return Error{cutShort(fileName)};
    ByteReader r(bytes);
    r.seek(dataStart + 8);
    readHeaders(r, count, pig, dataStart + 8 + headers);
    return pig;
}

Result<Pixels> decodeBitmap(const PigFile& pig, int number) {
    const PigBitmap* b = pig.bitmap(number);
    if (!b) return Error{pig.fileName + " has no bitmap " + std::to_string(number) + "."};
    try {
        Pixels p = expand(pig, *b);
        if (pig.macColours)
            for (std::uint8_t& c : p.data) c = c == 0 ? 255 : c == 255 ? 0 : c;
        return p;
    } catch (const Failure& f) {
        return Error{f.message};
    }
}

}  // namespace cubrik::pig
