/*
 * Builds the fixed-size byte record of one player start: zero-filled, then written field by field
 * at fixed offsets, with numbers little-endian and positions and orientation in 16.16 fixed point.
 */
#include "cubrik/game/PlayerStart.h"

#include <array>

#include "cubrik/builder/Numbers.h"

namespace cubrik {
namespace {

// The record's fields the game reads for a player with physics and a polygon model.
constexpr int OBJ_PLAYER = 4;
constexpr int CONTROL_NONE = 0;
constexpr int MOVEMENT_PHYSICS = 1;
constexpr int RENDER_POLYOBJ = 1;
constexpr std::int32_t PLAYER_SIZE = 289845;   // 4.4227 units
constexpr std::int32_t SHIELDS = 100 * 65536;
constexpr std::int32_t SHIP_MODEL = 43;
constexpr std::int32_t NO_OVERRIDE = -1;
// The identity matrix: 65536 is 1.0 in 16.16 fixed point, as SHIELDS is 100.0.
constexpr std::array<std::int32_t, 9> FACING_Z = {65536, 0, 0, 0, 65536, 0, 0, 0, 65536};

constexpr std::size_t AT_SEGMENT = 6, AT_POSITION = 8, AT_ORIENT = 20, AT_SIZE = 56,
                      AT_SHIELDS = 60, AT_LAST_POSITION = 64, AT_MODEL = 143,
                      AT_OVERRIDE = 211;

void put(Bytes& b, std::size_t at, std::int64_t v, int width) {
    // Low byte first; a negative value gives all-ones bytes, so NO_OVERRIDE writes FF FF FF FF.
    for (int i = 0; i < width; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void putPosition(Bytes& b, std::size_t at, V3 p) {
    for (int k = 0; k < 3; ++k)
        put(b, at + 4 * k, static_cast<std::int64_t>(roundHalfUp(p[k] * 65536.0)), 4);
}

}  // namespace

Bytes playerStart(int player, int segment, V3 place) {
    return playerStart(player, segment, place, FACING_Z);
}

Bytes playerStart(int player, int segment, V3 place, const std::array<std::int32_t, 9>& orient) {
    Bytes b(PLAYER_START_BYTES, 0);
    b[0] = OBJ_PLAYER;
    b[1] = static_cast<std::uint8_t>(player);
    b[2] = CONTROL_NONE;
    b[3] = MOVEMENT_PHYSICS;
    b[4] = RENDER_POLYOBJ;
    put(b, AT_SEGMENT, segment, 2);
    putPosition(b, AT_POSITION, place);
    for (std::size_t i = 0; i < orient.size(); ++i) put(b, AT_ORIENT + 4 * i, orient[i], 4);
    put(b, AT_SIZE, PLAYER_SIZE, 4);
    put(b, AT_SHIELDS, SHIELDS, 4);
    // The last position starts equal to the position.
    putPosition(b, AT_LAST_POSITION, place);
    put(b, AT_MODEL, SHIP_MODEL, 4);
    put(b, AT_OVERRIDE, NO_OVERRIDE, 4);
    return b;
}

}  // namespace cubrik
