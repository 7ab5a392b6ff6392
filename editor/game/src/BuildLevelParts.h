#pragma once
// The steps of building a level, each on its own.
#include <cstdint>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/SegmentBox.h"
#include "cubrik/Result.h"
#include "cubrik/game/GameValues.h"
#include "cubrik/game/Level.h"
#include "cubrik/game/LevelFileError.h"

namespace cubrik {

// Numbers the corners in the order first met and gives the segments their corner numbers;
// fails, naming the box, at the first corner out of the file's reach.
Status numberCorners(const Segments& segs, Level& level);

// The first other segment that has this side's face; -1 when none.
int beyond(const FaceMap& faces, int segment, int side);
// Why a level file can't hold a level; the problem list says the same.
LevelFileError emptyLevelError();
LevelFileError tooManyError(std::size_t count, const char* what, int max);
LevelFileError outOfReachError(const Room& r);
LevelFileError untexturedError(const Room& r);

// Whether a corner lies within the file's reach on every axis (a NaN doesn't).
bool withinReach(V3 p);

// Whether a side's texture coordinates fit the file's 16-bit numbers, and the box that is
// named when they don't.
bool sideTextureFits(const SegmentBox& s, int side);
const RoomRef& texturedBox(const SegmentBox& s);

// Each segment's six sides (openings, walls and closed sides, with their textures and corner
// light) and the wall records, into the level's segments and walls.
// Fails, naming the box, when a side's texture coordinates span more than the file holds.
Status layOutSides(const BlockoutRef& b, const Segments& segs, std::uint16_t light,
                   const GameValues& values, Level& level);

// Wall flags and keys (`wall.h`).
inline constexpr std::uint8_t WALL_DOOR = 2;
inline constexpr std::uint8_t DOOR_LOCKED = 0x08;
inline constexpr std::uint8_t DOOR_AUTO = 0x10;
inline constexpr std::uint8_t KEY_NONE = 1;
// The exit's trigger is the only one a level has.
inline constexpr std::uint8_t EXIT_TRIGGER = 0;
// The keys a door's wall record holds: exactly one of blue 2, red 4 and gold 8, or none (1).
std::uint8_t doorKeys(DoorKey key);

// The things of a level and what they ask of it: objects in their segments after the player
// starts already placed (start things first, so player 0 is the first one placed), the
// reactor's segment and energy centres marked, and the exit's trigger with the reactor's record
// opening its doors. Changes nothing for a level without things, energy centres or an exit.
void addThings(const Blockout& b, const Segments& segs, const GameValues& values, Level& level);

// Up to eight player starts, for the first boxes that own segments.
std::vector<Object> placeStarts(const Blockout& b, const Segments& segs);

}  // namespace cubrik
