#pragma once
// Object records for the things of a level, as the first game's loader reads them at game-data
// version 25 (`gamesave.cpp: read_object`): a common part of 79 bytes, then the blocks its
// control, movement and render types call for.
#include <array>
#include <cstdint>

#include "cubrik/builder/Things.h"
#include "cubrik/game/GameValues.h"
#include "cubrik/game/Level.h"

namespace cubrik {

inline constexpr int OBJECT_ROBOT = 2;
inline constexpr int OBJECT_HOSTAGE = 3;
inline constexpr int OBJECT_PLAYER = 4;
inline constexpr int OBJECT_POWERUP = 7;
inline constexpr int OBJECT_REACTOR = 9;

inline constexpr std::size_t REACTOR_BYTES = 151;
inline constexpr std::size_t ROBOT_BYTES = 239;
inline constexpr std::size_t POWERUP_BYTES = 92;
inline constexpr std::size_t HOSTAGE_BYTES = 92;

// A robot's behaviour when the level starts: "normal" (`ai.h`, 0x81).
inline constexpr std::uint8_t AI_NORMAL = 0x81;

// The rows (right, up, forward) in 16.16 of an object facing `degrees` about the up axis:
// 0 faces +z, 90 faces +x.
std::array<std::int32_t, 9> facingOrient(double degrees);

// The object record of a thing in a segment: a reactor, robot, powerup or hostage (a start is
// `playerStart`); empty for kinds the level doesn't hold.
Bytes thingObject(const Thing& t, int segment, const GameValues& values);

}  // namespace cubrik
