/*
 * Checks a player's game settings before play and reports only the first problem, as one sentence
 * for the user, or nothing when all checks pass. The program must exist and be runnable. The data
 * folder must hold both game files, in any letter case. A named pilot file must exist and have a
 * name the port takes. `pilotName` also gives the lower-case pilot name that the play folder uses.
 */
#include "cubrik/play/GameSettings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace cubrik {

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads the bytes as UTF-8, so non-ASCII names aren't taken in the local narrow encoding.
fs::path pathOf(std::string_view s) { return fs::path(std::u8string(s.begin(), s.end())); }

// On Windows only an .exe extension counts as runnable; elsewhere the execute permission is tested
// for the current user.
bool runnable(const fs::path& p) {
#ifdef _WIN32
    return lower(p.extension().string()) == ".exe";
#else
    return ::access(p.c_str(), X_OK) == 0;
#endif
}

// The game's files the folder lacks, compared without letter case.
std::vector<std::string_view> lackedDataFiles(const fs::path& folder) {
    std::vector<std::string_view> lacked(GAME_DATA_FILES.begin(), GAME_DATA_FILES.end());
    std::error_code ec;
    // A folder that can't be listed stops the loop and leaves every file lacked. An entry whose
    // type can't be read fails `is_regular_file` and is skipped.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = lower(it->path().filename().string());
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        std::erase_if(lacked, [&](std::string_view f) { return f == name; });
    }
    return lacked;
}

std::optional<std::string> programMissing(const std::string& program) {
    if (program.empty()) return "Choose the game's program first: a Descent 1 build of a source port.";
    const fs::path p = pathOf(program);
    std::error_code ec;
    if (!fs::exists(p, ec)) return "The game's program isn't there: " + program + ".";
    if (!fs::is_regular_file(p, ec) || !runnable(p)) return "The game's program can't be run: " + program + ".";
    return std::nullopt;
}

std::optional<std::string> dataMissing(const std::string& data) {
    if (data.empty()) return "Choose the folder with the game's descent.hog and descent.pig first.";
    const fs::path p = pathOf(data);
    std::error_code ec;
    if (!fs::is_directory(p, ec)) return "The game data folder isn't there: " + data + ".";
    const auto lacked = lackedDataFiles(p);
    if (lacked.empty()) return std::nullopt;
    // Names at most the first two lacked files. For example, when both are missing it gives
    // "descent.hog or descent.pig".
    std::string files(lacked.front());
    if (lacked.size() > 1) files += " or " + std::string(lacked[1]);
    return "The game data folder has no " + files + ": " + data + ".";
}

std::optional<std::string> pilotMissing(const std::string& pilot) {
    if (pilot.empty()) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(pathOf(pilot), ec)) return "The pilot file isn't there: " + pilot + ".";
    if (!pilotName(pilot))
        return "The game takes a pilot file named with up to 8 letters or digits and ending in .plr: " +
               pilot + ".";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> missingForPlay(const GameSettings& s) {
    // Checks run in this order (program, then data, then pilot), and the first failure is the only
    // one returned.
    if (auto m = programMissing(s.program)) return m;
    if (auto m = dataMissing(s.data)) return m;
    return pilotMissing(s.pilot);
}

std::optional<std::string> pilotName(std::string_view file) {
    const fs::path p = pathOf(file);
    if (lower(p.extension().string()) != ".plr") return std::nullopt;
    const std::string name = lower(p.stem().string());
    if (name.empty() || name.size() > PILOT_NAME_MOST) return std::nullopt;
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
    // For example, "Pilot1.PLR" gives "pilot1", while "-ace.plr" and "ninechars.plr" (nine
    // letters) give none.
    if (!plain || name.front() == '-') return std::nullopt;
    return name;
}

}  // namespace cubrik
