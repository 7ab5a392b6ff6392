#pragma once
// Writing the built level for the game: Export into the downloads folder, and "Export to…"
// wherever the user chooses, starting in the folder chosen last time. Each gives the sentence
// the editor says; a failure names the folder it couldn't write in.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cubrik/app/Host.h"
#include "cubrik/app/saving/SettingsStore.h"

namespace cubrik {

struct ExportSaid {
    std::string text;
    bool bad = false;
};

// The export's bytes: the mission archive (.zip) when true, else the level file (.rdl).
using ExportBytes = std::function<std::vector<std::uint8_t>(bool mission)>;

// Export: into the downloads folder under the first free name for base.
ExportSaid exportToDownloads(Host& host, const std::string& base, bool mission, const ExportBytes& bytes);

// "Export to…": the save dialog, in the folder stored under KEY_EXPORT_FOLDER (else the
// downloads folder), offering the mission and the level file; the name's extension (or else
// the filter) picks which. A name without the extension gets it, and then never replaces a
// file. The folder is stored once a file is written there. None when the user cancels.
std::optional<ExportSaid> exportToChosen(Host& host, SettingsStore& settings, const std::string& base,
                                         const ExportBytes& bytes);

}  // namespace cubrik
