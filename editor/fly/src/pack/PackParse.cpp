/*
 * Parses a pack into a Pack. readHeader checks the magic and version and reads the texture and
 * sprite counts, and packSize derives the whole size from them. parsePack builds the colour lookup
 * from the palette and light table, reads the tables at TABLES_AT, copies the pictures from the
 * next four-byte boundary and marks pictures holding see-through or hole indices. readPack and
 * checkPack send gzip data through inflatePack first, which holds the inflated size to what the
 * header implies.
 */
#include <algorithm>
#include <cstring>

#include "PackHeader.h"
#include "cubrik/fly/ByteReader.h"
#include "cubrik/fly/Pack.h"

namespace cubrik {
namespace pack {

Result<Counts> readHeader(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t START[] = {'D', 'T', 'E', 'X', PACK_VERSION, 0};
    // Only the bytes present are compared, so a short prefix that differs fails as unknown, while
    // a short matching prefix goes on to fail as incomplete.
    const std::size_t known = std::min(bytes.size(), sizeof START);
    if (!std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(known), START))
        return Error{PACK_UNKNOWN};
    if (bytes.size() < HEADER_BYTES) return Error{PACK_INCOMPLETE};
    // Counts are little-endian 16-bit values, so each is at most 65535.
    const int textures = bytes[8] | bytes[9] << 8;
    const int sprites = bytes[10] | bytes[11] << 8;
    // More pictures than any game has would only cost memory, and more than OpenGL can hold.
    if (textures + sprites > MAX_PACK_PICTURES) return Error{PACK_UNKNOWN};
    return Counts{textures, sprites};
}

}  // namespace pack

namespace {

// Rounds up to a multiple of four: 9015 becomes 9016, and 9016 stays.
std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

// Tables hold 4 bytes for each texture, 2 for each sprite and 11 for each entry; with 2 textures
// and 1 sprite: 8972 + 8 + 2 + 33 = 9015, aligned to 9016.
std::size_t picturesAt(int textures, int sprites) {
    const std::size_t entries = static_cast<std::size_t>(textures + sprites);
    return align4(pack::TABLES_AT + 4 * static_cast<std::size_t>(textures) +
                  2 * static_cast<std::size_t>(sprites) + 11 * entries);
}

// Eight name bytes, cut at the first zero, then a frame byte; frame 255 means no frame, so "door"
// with frame 3 becomes "door#3". An empty name gets no suffix.
std::string entryName(ByteReader& r) {
    char raw[8];
    for (char& c : raw) c = static_cast<char>(r.u8());
    const int frame = r.u8();
    std::string name(raw, strnlen(raw, sizeof raw));
    if (!name.empty() && frame != 255) name += "#" + std::to_string(frame);
    return name;
}

void readTables(ByteReader& r, Pack& p) {
    const int entries = p.pictures();
    p.slide.reserve(2 * static_cast<std::size_t>(p.textures));
    // Slides are 8.8 fixed point: 384 reads as 1.5.
    for (int i = 0; i < 2 * p.textures; ++i) p.slide.push_back(static_cast<float>(r.i16()) / 256.0f);
    p.spriteSize.reserve(2 * static_cast<std::size_t>(p.sprites));
    // A sprite fills at most its 64 x 64 cell; a larger size would read past its picture.
    for (int i = 0; i < 2 * p.sprites; ++i) p.spriteSize.push_back(std::min<std::uint8_t>(r.u8(), PICTURE_SIDE));
    p.bitmaps.reserve(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) p.bitmaps.push_back(r.u16());
    p.names.reserve(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) p.names.push_back(entryName(r));
}

}  // namespace

std::size_t packSize(int textures, int sprites) {
    return picturesAt(textures, sprites) + PICTURE_BYTES * static_cast<std::size_t>(textures + sprites);
}

std::vector<std::uint8_t> makeLut(std::span<const std::uint8_t> palette,
                                  std::span<const std::uint8_t> lightTable) {
    std::vector<std::uint8_t> lut(LUT_BYTES);
    for (std::size_t k = 0; k < LIGHT_ROWS * 256; ++k) {
        // Each light-table byte is a palette index, so entry k takes that colour's three palette
        // bytes and full alpha.
        const std::size_t colour = 3 * std::size_t{lightTable[k]};
        lut[4 * k] = palette[colour];
        lut[4 * k + 1] = palette[colour + 1];
        lut[4 * k + 2] = palette[colour + 2];
        lut[4 * k + 3] = 255;
    }
    return lut;
}

Result<Pack> parsePack(std::span<const std::uint8_t> bytes) {
    Result<pack::Counts> counts = pack::readHeader(bytes);
    if (!counts) return counts.error();
    Pack p;
    p.game = bytes[6];
    p.textures = counts->textures;
    p.sprites = counts->sprites;
    const std::size_t pictures = picturesAt(p.textures, p.sprites);
    // Checked before any table or picture is read, so every read below stays inside bytes.
    if (bytes.size() < packSize(p.textures, p.sprites)) return Error{PACK_INCOMPLETE};
    p.lut = makeLut(bytes.subspan(pack::PALETTE_AT, 768), bytes.subspan(pack::LIGHT_AT, LIGHT_ROWS * 256));
    ByteReader r(bytes);
    r.seek(pack::TABLES_AT);
    readTables(r, p);  // all inside the size checked above
    const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(pictures);
    p.layers.assign(from, from + static_cast<std::ptrdiff_t>(PICTURE_BYTES * static_cast<std::size_t>(p.pictures())));
    p.marks.reserve(static_cast<std::size_t>(p.pictures()));
    for (int e = 0; e < p.pictures(); ++e) {
        const auto picture = p.picture(e);
        std::uint8_t mark = 0;
        // Marks let users skip pictures with no see-through or hole texels without scanning them.
        if (std::memchr(picture.data(), SEE_THROUGH, picture.size())) mark |= SEE_THROUGH_MARK;
        if (std::memchr(picture.data(), HOLE, picture.size())) mark |= HOLE_MARK;
        p.marks.push_back(mark);
    }
    return p;
}

bool isGzip(std::span<const std::uint8_t> bytes) {
    // The two gzip magic bytes; anything shorter is taken as an uncompressed pack.
    return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

Result<Pack> readPack(std::span<const std::uint8_t> bytes) {
    if (!isGzip(bytes)) return parsePack(bytes);
    Result<std::vector<std::uint8_t>> plain = inflatePack(bytes);
    if (!plain) return plain.error();
    return parsePack(*plain);
}

Status checkPack(std::span<const std::uint8_t> bytes) {
    if (isGzip(bytes)) {
        // The inflater already holds the stream to the header's size.
        Result<std::vector<std::uint8_t>> plain = inflatePack(bytes);
        if (!plain) return plain.error();
        return success();
    }
    // Without gzip only the header and size are checked; the tables and pictures are not parsed.
    Result<pack::Counts> counts = pack::readHeader(bytes);
    if (!counts) return counts.error();
    if (bytes.size() < packSize(counts->textures, counts->sprites)) return Error{PACK_INCOMPLETE};
    return success();
}

}  // namespace cubrik
