/*
 * Writes the level out as a mission zip or an .rdl level file, either straight into the host's
 * export folder or to a place picked in a save dialog. exportToDownloads picks the extension from
 * `mission`. exportToChosen suggests the folder stored in the settings, or else the host's folder.
 * The typed extension wins over the dialog's filter, and on success the folder of the written file
 * is remembered. Each failure becomes an error message that names a folder when one is known.
 */
#include "cubrik/app/saving/Export.h"

#include <algorithm>
#include <cctype>

namespace cubrik {
namespace {

constexpr const char* MISSION_FILTER = "Mission to play (*.zip)";
constexpr const char* LEVEL_FILTER = "Level file for Descent (*.rdl)";

// Compares the ends without regard to case, so "Map.ZIP" ends with ".zip"; a text shorter than the
// ending is false before std::equal could run past its start.
bool endsWithNoCase(const std::string& text, const std::string& end) {
    if (text.size() < end.size()) return false;
    return std::equal(end.begin(), end.end(), text.end() - std::ptrdiff_t(end.size()),
                      [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
}

// The folder part of a path, separators of either kind.
std::string folderOf(const std::string& path) {
    // "a/b/c.zip" gives "a/b", "/c.zip" gives "/" (a cut at 0 keeps the root), and "c.zip" gives
    // "".
    const auto cut = path.find_last_of("/\\");
    if (cut == std::string::npos) return {};
    return cut == 0 ? path.substr(0, 1) : path.substr(0, cut);
}

ExportSaid failed(const std::string& folder, const Error& error) {
    if (folder.empty()) return {"Couldn't export: " + error.message, true};
    return {"Couldn't export to " + folder + ": " + error.message, true};
}

}  // namespace

ExportSaid exportToDownloads(Host& host, const std::string& base, bool mission, const ExportBytes& bytes) {
    Result<std::string> written = host.exportFile(base, mission ? ".zip" : ".rdl", bytes(mission));
    // The message names the host's export folder, not a file, since no file was written.
    if (!written) return failed(host.exportFolder(), written.error());
    return {"Exported " + *written + "."};
}

std::optional<ExportSaid> exportToChosen(Host& host, SettingsStore& settings, const std::string& base,
                                         const ExportBytes& bytes) {
    std::string folder = settings.get(KEY_EXPORT_FOLDER).value_or("");
    if (folder.empty()) folder = host.exportFolder();
    const std::string suggested = folder.empty() ? base + ".zip" : folder + "/" + base + ".zip";
    auto place = host.askSavePlace(suggested, {MISSION_FILTER, LEVEL_FILTER});
    // A cancelled dialog or an empty path returns none, so nothing at all is said.
    if (!place || place->path.empty()) return std::nullopt;
    std::string path = place->path;
    // Index 0 is MISSION_FILTER, the first filter passed above; any other index means .rdl.
    bool mission = place->filter == 0;
    // The name's own extension wins over the filter; a name without one gets the filter's.
    bool named = true;
    if (endsWithNoCase(path, ".zip")) mission = true;
    else if (endsWithNoCase(path, ".rdl")) mission = false;
    else named = false;
    // For example, "out" chosen with the level filter becomes "out.rdl", with `named` false.
    if (!named) path += mission ? ".zip" : ".rdl";
    // The dialog asked before replacing the name it gave, and only that name.
    Result<std::string> written = host.exportFileAt(path, named, bytes(mission));
    if (!written) return failed(folderOf(path), written.error());
    // The folder is taken from the path the host reports as written, e.g. "/x/y/m.zip" stores
    // "/x/y".
    settings.set(KEY_EXPORT_FOLDER, folderOf(*written));
    return ExportSaid{"Exported " + *written + "."};
}

}  // namespace cubrik
