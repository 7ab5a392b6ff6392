// The reader of the game's tables for the level's values, on any bytes. The first byte chooses
// how they are used: as the whole texture file, or as changes to a well-formed registered file (where
// its tables after the video clips end, then byte edits anywhere in them), which reach the
// tables' deeper sections. Each must give values within the game's limits, or one of its
// finished sentences naming the file.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "../tests/fly/pig/GameTablesData.h"
#include "cubrik/fly/pig/GameTables.h"

using namespace cubrik;
using namespace cubrik::pig;

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// Tables that read through to their end, with a door and a reactor.
const test::Bytes& wellFormedTables() {
    static const test::Bytes b = [] {
        test::TestTables t;
        t.wallClips = {{3, 4, 0}, {3, 5, WCF_BLASTABLE}, {0xFFFF, 6, 0}, {5, 7, 0}};
        t.powerupVclips = {0, 1, 2, 11, 12, -1, 6, 7};
        t.models = {{0x50000, 100}, {0x8AC00, 0}, {0x9C4D1, 37}};
        t.objectTypes = {{1, 0}, {3, 2}, {4, 2}, {4, 1}};
        return test::makeTables(t).bytes;
    }();
    return b;
}

void values(std::span<const std::uint8_t> bytes) {
    Result<PigFile> pig = readPig(bytes, "DESCENT.PIG");
    if (!pig) return;
    Result<GameValues> v = gameValuesFromPig(*pig);
    if (!v) {
        const std::string& m = v.message();
        check(m.starts_with("DESCENT.PIG ") && m.back() == '.');
        return;
    }
    check(v->fromGameData);
    for (const DoorLook* d : {&v->door, &v->blueDoor, &v->redDoor, &v->goldDoor, &v->exit})
        check(d->clip < MAX_WALL_ANIMS && d->texture < MAX_TEXTURES);
    for (std::int32_t c : v->powerupVclip) check(c >= 0 && c < MAX_VCLIPS);
    check(v->reactorModel >= 0 && v->reactorModel < MAX_POLYGON_MODELS && v->reactorSize > 0);
}

void edited(std::span<const std::uint8_t> in) {
    test::Bytes tables = wellFormedTables();
    if (in.size() >= 2) {
        // Where the tables end: anywhere up to their whole length.
        const std::size_t cut = (static_cast<std::size_t>(in[0]) << 8 | in[1]) * (tables.size() + 1) / 65536;
        tables.resize(cut);
        in = in.subspan(2);
    }
    for (; in.size() >= 4 && !tables.empty(); in = in.subspan(4)) {
        const std::size_t at = (static_cast<std::size_t>(in[0]) << 16 | static_cast<std::size_t>(in[1]) << 8 | in[2]) %
                               tables.size();
        tables[at] = in[3];
    }
    test::TestPig p;
    p.textures.assign(10, 1);
    p.vclips.assign(12, {1});
    p.afterClips = std::move(tables);
    p.padAfterTables = 0;
    p.sounds = 0;
    values(test::makePig(p));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    if (data[0] % 2 == 0)
        values(bytes);
    else
        edited(bytes);
    return 0;
}
