#pragma once
// Numbers that only the player's game data holds (the tables at the head of the registered
// `descent.pig`, read by the game's `bm.cpp: properties_read_cmp`): door clips and their closed
// look, powerup and hostage sprites, the reactor's model and size. A level built with the
// player's game folder takes them from there (`pig::gameValuesFromGame`, in the fly module, reads
// them; all but the hostage's sprite); without one the build uses the stand-ins below.
//
// Where each stand-in comes from, and what the game does with it (the game's loader,
// `gamesave.cpp: read_object`/`verify_object` and `wall.cpp`):
// - door clips: `WallAnims[]` numbers. Any clip the data has works as a door (the loader takes
//   the number as written; opening animates it). Stand-in 0, the first clip, for every door.
// - door textures: `WallAnims[clip].frames[0]`, written as the side's overlay so the door shows
//   closed (`medwall.cpp: wall_assign_door`). Stand-in 0: no overlay, so a door is drawn with
//   its box's wall texture until it opens.
// - powerup sprites: `Powerup_info[id].vclip_num`, which the game draws from the object's own
//   record and never corrects. Stand-in 0 for every powerup.
// - hostage sprite: `Hostage_vclip_num`, only in the shareware table text. Stand-in 0.
// - reactor model: replaced on load by the model the data names for the reactor
//   (`ObjId[OL_CONTROL_CENTER]`), so any valid number works. Stand-in 0.
// - reactor size: kept as written (the game's editor writes the model's radius). Stand-in
//   10 units, half a standard cube.
// Robots need nothing from here: the game fills their model, size and strength from its data.
#include <array>
#include <cstdint>

namespace cubrik {

struct DoorLook {
    std::uint8_t clip = 0;
    std::uint16_t texture = 0;  // the closed door's overlay; 0: none
    friend bool operator==(const DoorLook&, const DoorLook&) = default;
};

inline constexpr int POWERUP_IDS = 29;  // the first game's powerup table holds this many

struct GameValues {
    bool fromGameData = false;  // false: the stand-ins
    DoorLook door, blueDoor, redDoor, goldDoor, exit;
    std::int32_t reactorModel = 0;
    std::int32_t reactorSize = 10 * 65536;  // 16.16
    std::array<std::int32_t, POWERUP_IDS> powerupVclip{};
    std::int32_t hostageVclip = 0;
    friend bool operator==(const GameValues&, const GameValues&) = default;
};

// The stand-ins, for a build without the player's game data.
inline constexpr GameValues STAND_IN_GAME_VALUES{};

}  // namespace cubrik
