/*
 * Builds a private game home under a given root and the command that starts the port on it.
 * `preparePlayFolder` creates home/missions and writes the mission's .msn and .hog there. It then
 * copies the pilot file under its checked lower-case name, and last writes descent.cfg naming the
 * mission and the pilot. Any failure returns a sentence and leaves whatever was already written.
 * `portCommand` reads the finished `PlayFolder`, and `quitAtOnceMessage` turns what the port
 * printed into a short message.
 */
#include "cubrik/play/PlayFolder.h"

#include <fstream>
#include <system_error>

#include "cubrik/game/Mission.h"

namespace cubrik {

namespace fs = std::filesystem;

namespace {

fs::path pathOf(std::string_view s) { return fs::path(std::u8string(s.begin(), s.end())); }

Status writeFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // If the file didn't open, the write is skipped and the stream stays failed through `close`.
    // So one check after `close` covers open, write and flush failures.
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return Error{"Couldn't write " + path.string() + " for the game."};
    return success();
}

Status writeText(const fs::path& path, std::string_view text) {
    return writeFile(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

Status copyInto(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) return Error{"Couldn't copy " + from.string() + " for the game: " + ec.message() + "."};
    return success();
}

// The pilot file and, beside it, the port's extra pilot settings (".plx", in either case).
Status copyPilot(const fs::path& file, const std::string& name, const fs::path& home) {
    if (Status s = copyInto(file, home / (name + ".plr")); !s) return s;
    // Copies only the first spelling found, always saved as lower-case ".plx" beside the copied
    // .plr. A missing .plx is not an error.
    for (const char* ext : {".plx", ".PLX"}) {
        fs::path extra = file;
        extra.replace_extension(ext);
        std::error_code ec;
        if (fs::is_regular_file(extra, ec)) return copyInto(extra, home / (name + ".plx"));
    }
    return success();
}

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

// Cut to at most `most` bytes without splitting a UTF-8 character.
std::string cut(std::string s, std::size_t most) {
    if (s.size() <= most) return s;
    std::size_t end = most;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    s.resize(end);
    return s + "…";
}

}  // namespace

std::string portConfig(std::string_view title, const std::optional<std::string>& pilot) {
    std::string config;
    // Without a pilot, the configuration holds only the LastMission line.
    if (pilot) config += "LastPlayer=" + *pilot + "\n";
    config += "LastMission=" + std::string(title) + "\n";
    return config;
}

Result<PlayFolder> preparePlayFolder(const fs::path& root, std::string_view levelName,
                                     std::span<const std::uint8_t> level, const GameSettings& settings) {
    PlayFolder folder;
    folder.root = root;
    folder.home = root / "home";
    folder.output = root / PORT_OUTPUT_FILE;
    // The configuration names the mission by this title, so it must match what the port lists.
    folder.title = missionTitle(levelName);
    const fs::path missions = folder.home / PORT_MISSIONS_FOLDER;
    std::error_code ec;
    fs::create_directories(missions, ec);
    if (ec) return Error{"Couldn't make a folder for the game: " + ec.message() + "."};

    const std::string base = exportBaseName(levelName);
    if (Status s = writeText(missions / (base + ".msn"), missionFile(base, levelName)); !s) return s.error();
    if (Status s = writeFile(missions / (base + ".hog"), hogFile(base, level)); !s) return s.error();
    // An empty pilot means none. Otherwise the name is checked again here, so settings that
    // skipped `missingForPlay` still fail with a sentence rather than copying under an unusable
    // name.
    if (!settings.pilot.empty()) {
        folder.pilot = pilotName(settings.pilot);
        if (!folder.pilot) return Error{"The game can't take the pilot file " + settings.pilot + "."};
        if (Status s = copyPilot(pathOf(settings.pilot), *folder.pilot, folder.home); !s) return s.error();
    }
    if (Status s = writeText(folder.home / PORT_CONFIG_FILE, portConfig(folder.title, folder.pilot)); !s)
        return s.error();
    return folder;
}

PortCommand portCommand(const GameSettings& settings, const PlayFolder& folder) {
    PortCommand c;
    c.program = settings.program;
    // The data path follows -hogdir as its own argument.
    c.arguments = {"-hogdir", settings.data, "-window", "-notitles"};
    if (folder.pilot) {
        c.arguments.push_back("-pilot");
        c.arguments.push_back(*folder.pilot);
    }
    // The home is passed only through the environment, added to the editor's own variables.
    c.environment = {{std::string(PORT_HOME_VARIABLE), folder.home.string()}};
    c.workingDirectory = folder.root;
    c.output = folder.output;
    return c;
}

std::string quitAtOnceMessage(std::string_view printed) {
    std::string lines;
    int taken = 0;
    // Takes up to three non-blank lines, each trimmed and joined by " / "; blank lines don't count
    // toward the three. For example, "\n err A \r\nerr B\n" gives "err A / err B".
    while (!printed.empty() && taken < PRINTED_LINES_SHOWN) {
        const auto end = printed.find('\n');
        const std::string line = trimmed(printed.substr(0, end));
        printed = end == std::string_view::npos ? std::string_view{} : printed.substr(end + 1);
        if (line.empty()) continue;
        if (taken++ > 0) lines += " / ";
        lines += line;
    }
    if (lines.empty()) return "The game quit at once without a word.";
    // The cut is applied after joining, so the whole message stays within 300 bytes plus the
    // ellipsis.
    return "The game quit at once: " + cut(std::move(lines), PRINTED_CHARS_SHOWN);
}

}  // namespace cubrik
