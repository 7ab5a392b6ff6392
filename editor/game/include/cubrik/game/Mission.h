#pragma once
// The level handed to the player as a mission ready to play: a zip holding the mission's
// description (.msn) and the game's archive of its levels (.hog) with the one level in it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cubrik/game/Level.h"
#include "cubrik/game/Zip.h"

namespace cubrik {

inline constexpr std::size_t BASE_NAME_CHARS = 8;
inline constexpr std::size_t MISSION_TITLE_CHARS = 25;
// The game keeps a title only when its bytes fit its 25-byte field; a longer one is dropped.
inline constexpr std::size_t MISSION_TITLE_BYTES = 25;
inline constexpr std::size_t HOG_NAME_BYTES = 13;  // the name and at least one zero

// The files' name: the level's name in lower case, only a to z and 0 to 9 kept, "level" when
// nothing is left, at most 8 characters. The game's file names fit it. A name Windows keeps
// for a device (con, prn, aux, nul, com1 to com9, lpt1 to lpt9) gets a 1 after it.
std::string exportBaseName(std::string_view levelName);

// The title the game's mission list shows: no line breaks or semicolons, trimmed, at most 25
// characters and 25 bytes (cut at a character's end), trimmed again, "Untitled" when nothing
// is left.
std::string missionTitle(std::string_view levelName);

// The .msn file: the title, a normal mission of one level, "{base}.rdl".
std::string missionFile(std::string_view base, std::string_view levelName);

// The .hog file holding the one level file "{base}.rdl".
Bytes hogFile(std::string_view base, std::span<const std::uint8_t> level);

// The zip holding "{base}.msn" and "{base}.hog", dated `when`.
Bytes missionArchive(std::string_view base, std::string_view levelName,
                     std::span<const std::uint8_t> level, DosTime when = dosTimeNow());

}  // namespace cubrik
