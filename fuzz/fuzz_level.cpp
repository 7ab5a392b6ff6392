// The level readers on any bytes: the textured level must have arrays that agree with its counts,
// corners that name its vertices and door, exit and reactor sides that name its sides, and the
// game's records one entry a segment; else each gives one of its finished sentences. The doors
// of a small level are then flown at.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <span>

#include "cubrik/fly/Collision.h"
#include "cubrik/fly/FlyState.h"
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
    const auto aSide = [&](std::int64_t side) { return side >= 0 && side < static_cast<std::int64_t>(6 * n); };
    for (const DoorWall& w : t.doorWalls) check(aSide(w.side) && t.wallType[w.side] == WALL_DOOR);
    for (std::int32_t s : t.exitSides) check(aSide(s));
    for (std::int32_t s : t.reactorSides) check(aSide(s));
}

// Flies at each of the first doors of a small level, destroying the reactor half way.
void flyDoors(const TexturedLevel& t) {
    if (t.segments > 200) return;
    CollisionTables tables = makeCollisionTables(t);
    FlyState state(t);
    state.applyTo(tables);
    const std::size_t doors = std::min<std::size_t>(state.doors().size(), 4);
    for (std::size_t d = 0; d < doors; ++d) {
        const int side = state.doors()[d].sides[0];
        check(side >= 0 && static_cast<std::size_t>(side) < tables.sides.size());
        const Placed from{tables.sides[static_cast<std::size_t>(side)].point, side / 6};
        for (int frame = 0; frame < 10; ++frame) state.advance(tables, from, from, 0.5);
        if (d == doors / 2) state.destroyReactor();
        const Placed through = moveWithCollision(tables, from, tables.sides[static_cast<std::size_t>(side)].normal * -4);
        state.advance(tables, from, through, 0.1);
        check(state.openness(side) >= 0 && state.openness(side) <= 1);
    }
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
    flyDoors(*r);
    return 0;
}
