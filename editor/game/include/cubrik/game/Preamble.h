#pragma once
// What a level of the first game lists right after its game-data header: its name and the
// names of the models its objects may use.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "cubrik/game/Level.h"

namespace cubrik {

// The model names every level of the first game lists, repeats and all. A level that lists
// none can't be loaded by a port that divides by their count.
inline constexpr std::array<std::string_view, 25> POF_NAMES = {
    "robot09.pof", "robot09s.pof", "robot17.pof", "robot22.pof", "robot22s.pof",
    "robot01.pof", "robot01s.pof", "robot23.pof", "robot23s.pof", "robot37.pof",
    "robot37s.pof", "robot09.pof", "robot09s.pof", "robot26.pof", "robot27.pof",
    "robot27s.pof", "robot42.pof", "robot42s.pof", "robot08.pof", "robot16.pof",
    "robot16.pof", "robot31.pof", "robot32.pof", "robot32s.pof", "robot43.pof",
};
inline constexpr std::size_t POF_NAME_BYTES = 13;

// The game reads the name with a line read of at most 35 bytes: a name of 35 bytes leaves its
// end mark unread, and the count of model names after it is then misread. So at most 34.
inline constexpr std::size_t WRITTEN_NAME_CHARS = 35;
inline constexpr std::size_t WRITTEN_NAME_BYTES = 34;

// The name as the level file holds it: "Untitled" when empty, else its first 35 characters,
// fewer when their UTF-8 is longer than 34 bytes. A zero byte, a line feed or a carriage
// return, any of which would end the name early for some reader of the file, becomes a space.
std::string writtenLevelName(std::string_view name);

// The name, its end mark, the count of model names and each in 13 bytes.
Bytes preamble(std::string_view name);

}  // namespace cubrik
