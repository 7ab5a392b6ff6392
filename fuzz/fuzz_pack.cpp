// The pack reader on any bytes, plain or gzip-wrapped: it must give a record whose arrays agree
// with its counts, or one of its finished sentences, and agree with the cheaper check.
#include <cstddef>
#include <cstdint>
#include <span>

#include "cubrik/fly/Pack.h"

using namespace cubrik;

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    Result<Pack> r = readPack(bytes);
    check(checkPack(bytes).ok() == r.ok());
    if (!r) {
        const std::string& message = r.message();
        check(message == PACK_UNKNOWN || message == PACK_INCOMPLETE);
        return 0;
    }
    const Pack& p = *r;
    const std::size_t entries = static_cast<std::size_t>(p.pictures());
    check(p.pictures() <= MAX_PACK_PICTURES);
    check(p.lut.size() == LUT_BYTES);
    check(p.slide.size() == 2 * static_cast<std::size_t>(p.textures));
    check(p.spriteSize.size() == 2 * static_cast<std::size_t>(p.sprites));
    for (std::uint8_t s : p.spriteSize) check(s <= PICTURE_SIDE);
    check(p.layers.size() == entries * PICTURE_BYTES);
    check(p.bitmaps.size() == entries && p.names.size() == entries);
    return 0;
}
