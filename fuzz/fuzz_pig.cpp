// The readers of the game's own files on any bytes. The first byte chooses one: the texture file
// (its headers, every bitmap, and the pack made from its own tables), the table file against a
// small texture file, or the archive. Each must give a value that agrees with itself, or one
// of its finished sentences; a pack it makes must parse.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "cubrik/fly/Pack.h"
#include "cubrik/fly/pig/BitmapTable.h"
#include "cubrik/fly/pig/GameFiles.h"
#include "cubrik/fly/pig/GamePack.h"
#include "cubrik/fly/pig/PigFile.h"

using namespace cubrik;
using namespace cubrik::pig;

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// Every reader's failure message must be a non-empty sentence ending in a full stop; an empty
// message fails as well.
void checkMessage(const std::string& m) { check(!m.empty() && m.back() == '.'); }

// Built once per process and shared by every input. Each byte is `i * 7 % 64`, so all values stay
// in 0 to 63; for example byte 10 is 70 % 64 = 6.
const GamePalette& palette() {
    static const GamePalette p = [] {
        std::vector<std::uint8_t> b(PALETTE_FILE_BYTES);
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 7 % 64);
        return *readPalette(b, "PALETTE.256");
    }();
    return p;
}

// A shareware texture file of three bitmaps: "rock", and two frames of "door".
const std::vector<std::uint8_t>& smallPig() {
    // The counts and offsets are written as little-endian 32-bit words, low byte first. Three
    // entries follow the two leading words, and then 48 bytes of 7. Each entry has an 8-byte name
    // padded with zeros and five fixed bytes, and its last word is 0, 16 or 32, which steps
    // through those 48 bytes in 16-byte pieces.
    static const std::vector<std::uint8_t> b = [] {
        std::vector<std::uint8_t> out;
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        u32(3);
        u32(0);
        const char* names[] = {"rock", "door", "door"};
        const int dflags[] = {0, 64, 65};
        for (int i = 0; i < 3; ++i) {
            for (std::size_t c = 0; c < 8; ++c)
                out.push_back(c < std::strlen(names[i]) ? static_cast<std::uint8_t>(names[i][c]) : 0);
            out.insert(out.end(), {static_cast<std::uint8_t>(dflags[i]), 4, 4, 0, 0});
            u32(static_cast<std::uint32_t>(16 * i));
        }
        out.insert(out.end(), 48, 7);
        return out;
    }();
    return b;
}

// Bitmaps are numbered from 1 to `count()`. A bitmap that fails only has its message checked, and
// the rest are still decoded. When tables come with the file, the pack made from them must survive
// being written and parsed again, with the same texture and sprite counts.
void pigFile(std::span<const std::uint8_t> bytes) {
    Result<PigFile> pig = readPig(bytes, "DESCENT.PIG");
    if (!pig) return checkMessage(pig.message());
    check(pig->count() < MAX_BITMAPS);
    for (int n = 1; n <= pig->count(); ++n) {
        Result<Pixels> p = decodeBitmap(*pig, n);
        if (!p) {
            checkMessage(p.message());
            continue;
        }
        check(p->data.size() == static_cast<std::size_t>(p->width) * static_cast<std::size_t>(p->height));
    }
    if (!pig->tables) return;
    check(pig->tables->textures.size() <= MAX_TEXTURES && pig->tables->vclips.size() <= MAX_VCLIPS);
    Result<PackContents> contents = gamePack(*pig, *pig->tables, palette());
    if (!contents) return checkMessage(contents.message());
    Result<Pack> pack = parsePack(writePack(*contents));
    check(pack.ok() && pack->textures == contents->textures && pack->sprites == contents->sprites);
    for (std::uint8_t s : pack->spriteSize) check(s <= PICTURE_SIDE);
}

// Unlike `pigFile`, the texture file here is the fixed small one, so it must read. Any tables read
// against it must give texture indices within its bitmap count, and a pack made from them must be
// built and parse without error.
void tableFile(std::span<const std::uint8_t> bytes, bool encoded) {
    Result<PigFile> pig = readPig(smallPig(), "DESCENT.PIG");
    check(pig.ok());
    Result<PigTables> tables = readBitmapTable(bytes, encoded, *pig, "BITMAPS.BIN");
    if (!tables) return checkMessage(tables.message());
    check(tables->textures.size() <= MAX_TEXTURES && tables->vclips.size() <= MAX_VCLIPS);
    for (int n : tables->textures) check(n >= 0 && n <= pig->count());
    Result<PackContents> contents = gamePack(*pig, *tables, palette());
    check(contents.ok());
    check(parsePack(writePack(*contents)).ok());
}

void hogFileReader(std::span<const std::uint8_t> bytes) {
    Result<std::vector<HogEntry>> entries = readHog(bytes, "DESCENT.HOG");
    if (!entries) return checkMessage(entries.message());
    // The offset is checked first, so `bytes.size() - e.offset` cannot wrap below zero.
    for (const HogEntry& e : *entries) check(e.offset <= bytes.size() && e.size <= bytes.size() - e.offset);
    if (auto p = hogFile(bytes, *entries, "palette.256")) {
        Result<GamePalette> read = readPalette(*p, "PALETTE.256");
        if (!read) checkMessage(read.message());
    }
}

}  // namespace

// Empty input is skipped because the first byte is the selector; the remaining bytes go to the
// chosen reader. Values 1 and 2 differ only in the `encoded` flag passed to `readBitmapTable`, and
// 3 falls to `default`.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            pigFile(bytes);
            break;
        case 1:
            tableFile(bytes, true);
            break;
        case 2:
            tableFile(bytes, false);
            break;
        default:
            hogFileReader(bytes);
            break;
    }
    return 0;
}
