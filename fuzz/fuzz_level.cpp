// The level readers on any bytes: the textured level must have arrays that agree with its counts
// and corners that name its vertices, and the game's records one entry a segment; else each
// gives one of its finished sentences.
#include <cstddef>
#include <cstdint>
#include <span>

#include "cubrik/fly/GameRecords.h"
#include "cubrik/fly/LevelReader.h"

using namespace cubrik;

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void checkLevel(const TexturedLevel& t) {
    const std::size_t n = static_cast<std::size_t>(t.segments);
    check(t.version >= READ_VERSION_MIN && t.version <= READ_VERSION_MAX);
    check(t.segments >= 1 && t.segments <= MAX_READ_SEGMENTS);
    check(!t.positions.empty() && t.positions.size() % 3 == 0);
    check(t.verts.size() == 8 * n && t.children.size() == 6 * n && t.base.size() == 6 * n &&
          t.overlay.size() == 6 * n && t.uvl.size() == 72 * n && t.wallType.size() == 6 * n);
    const std::int64_t vertices = static_cast<std::int64_t>(t.positions.size() / 3);
    for (std::int32_t v : t.verts)
        check((v >= 0 && v < vertices) || (t.version >= EXTENDED_VERSION && v == 65535));
    for (std::int32_t b : t.base) check(b >= -1 && b < 32768);
    for (std::int16_t w : t.wallType) check(w >= -1 && w < 256);
    check(t.objects.size() <= 5000);
    check(t.radius >= 1);
}

void checkRecords(const GameRecords& g) {
    check(g.sideWalls.size() == g.children.size() && g.specials.size() == g.children.size());
    for (const auto& sides : g.sideWalls)
        for (int w : sides) check(w >= -1 && w < 255);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (Result<GameRecords> g = readGameRecords(std::span(data, size)); g) checkRecords(*g);
    else check(!g.message().empty() && g.message().back() == '.');
    Result<TexturedLevel> r = readTextured(std::span(data, size));
    if (!r) {
        const std::string& message = r.message();
        check(!message.empty() && message.back() == '.');
        return 0;
    }
    checkLevel(*r);
    return 0;
}
