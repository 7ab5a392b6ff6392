#pragma once
// Getting the player's game ready for the level: a private folder with the mission unpacked where
// the source port looks for missions, a private home for the port (so that the player's own
// configuration and pilots are never touched) whose configuration names our mission as the last
// one, and the port's command line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cubrik/Result.h"
#include "cubrik/play/GameSettings.h"

namespace cubrik {

// The port takes its home (configuration, pilots, missions/) from this variable on Unix.
inline constexpr std::string_view PORT_HOME_VARIABLE = "D1X_REBIRTH_HOME";
inline constexpr std::string_view PORT_CONFIG_FILE = "descent.cfg";
inline constexpr std::string_view PORT_MISSIONS_FOLDER = "missions";
inline constexpr std::string_view PORT_OUTPUT_FILE = "output.txt";
// Lines of what a port printed that a message shows.
inline constexpr int PRINTED_LINES_SHOWN = 3;
inline constexpr std::size_t PRINTED_CHARS_SHOWN = 300;

struct PlayFolder {
    std::filesystem::path root;    // the private temporary folder
    std::filesystem::path home;    // the port's home in it
    std::filesystem::path output;  // where the port's printed lines go
    std::string title;             // the mission's title, as the port lists it
    std::optional<std::string> pilot;  // the pilot's name when a pilot file was taken along
};

// The port's configuration: our mission (by its title) as the last one, and the pilot as the last
// one when there is one.
std::string portConfig(std::string_view title, const std::optional<std::string>& pilot);

// Writes, under `root` (an existing private folder), the port's home with the level's mission in
// its missions folder ("{base}.msn" and "{base}.hog"), the configuration, and a copy of the
// settings' pilot file (with its ".plx" beside it, when there is one). Fails with a sentence when
// a file can't be written or copied.
Result<PlayFolder> preparePlayFolder(const std::filesystem::path& root, std::string_view levelName,
                                     std::span<const std::uint8_t> level, const GameSettings& settings);

struct PortCommand {
    std::string program;
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> environment;  // added to the editor's own
    std::filesystem::path workingDirectory;
    std::filesystem::path output;  // the port's output and errors both go here
};

// The port started on the folder: the game data folder as its hog folder, in a window, without the
// title screens, with the pilot chosen when one was taken along; its home from PORT_HOME_VARIABLE.
// Only options that the port's own argument parser takes: an unknown one makes it quit.
PortCommand portCommand(const GameSettings& settings, const PlayFolder& folder);

// The message for a port that quit at once, with the first lines it printed.
std::string quitAtOnceMessage(std::string_view printed);

}  // namespace cubrik
