#pragma once
// Where the player's own game is: the source port's program, the folder with the game's data and
// an optional pilot file, and what keeps the game from being started with them.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace cubrik {

struct GameSettings {
    std::string program;  // the source port's executable (a Descent 1 build)
    std::string data;     // the folder holding descent.hog and descent.pig
    std::string pilot;    // a pilot file (.plr) to take along; empty: none
    friend bool operator==(const GameSettings&, const GameSettings&) = default;
};

// The game's files the data folder must hold (in any letter case, as the port finds them).
inline constexpr std::array<std::string_view, 2> GAME_DATA_FILES = {"descent.hog", "descent.pig"};
// The port keeps a pilot's name in 8 characters.
inline constexpr std::size_t PILOT_NAME_MOST = 8;

// What keeps the game from being started with these settings, as one sentence; none when the
// program can be run, the data folder holds the game's files and the pilot file, if any, is there.
std::optional<std::string> missingForPlay(const GameSettings& settings);

// The pilot's name from its file's path: the name without ".plr", in lower case, up to 8 letters,
// digits, "_" or "-"; none for any other file.
std::optional<std::string> pilotName(std::string_view file);

}  // namespace cubrik
