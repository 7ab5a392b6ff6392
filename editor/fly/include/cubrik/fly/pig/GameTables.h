#pragma once
// The numbers a level needs that only the player's game data holds (door clips and their closed
// look, powerup sprites, the reactor's model and size), read from the tables at the head of the
// registered DESCENT.PIG the way the game reads them at start-up (`bm.cpp: properties_read_cmp`).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "cubrik/Result.h"
#include "cubrik/fly/pig/PigFile.h"
#include "cubrik/game/GameValues.h"

namespace cubrik::pig {

// The game's limits on its tables (the first game's).
inline constexpr int MAX_EFFECTS = 60;
inline constexpr int MAX_WALL_ANIMS = 30;
inline constexpr int MAX_CLIP_FRAMES = 20;
inline constexpr int MAX_ROBOT_TYPES = 30;
inline constexpr int MAX_ROBOT_JOINTS = 600;
inline constexpr int MAX_WEAPON_TYPES = 30;
inline constexpr int MAX_POWERUP_TYPES = 29;
inline constexpr int MAX_POLYGON_MODELS = 85;
inline constexpr int MAX_OBJTYPE = 100;

// Wall clip flags (`wall.h`).
inline constexpr std::uint16_t WCF_EXPLODES = 1;
inline constexpr std::uint16_t WCF_BLASTABLE = 2;
inline constexpr std::uint16_t WCF_TMAP1 = 4;
inline constexpr std::uint16_t WCF_HIDDEN = 8;

// The values from a registered texture file (PigKind::Registered), with fromGameData set. Fails
// with a sentence naming the file for the shareware and 1.0 files (whose tables come from
// BITMAPS.BIN), for tables cut short or holding more than the game's limits, and when they name
// no door clip or no reactor model. The hostage's sprite isn't in these tables: it keeps its
// stand-in.
Result<GameValues> gameValuesFromPig(const PigFile& pig);

// The same from a game folder (its DESCENT.PIG, the name in any case) or from the file itself.
// The hostage's sprite comes from a hostage in the game's first level (LEVEL01.RDL in
// DESCENT.HOG beside the texture file) when there is one.
Result<GameValues> gameValuesFromGame(const std::filesystem::path& folderOrPig);

// The sprite of the first hostage in a first-game level file; nothing when it holds none or
// can't be read.
std::optional<std::int32_t> hostageSprite(std::span<const std::uint8_t> level);

}  // namespace cubrik::pig
