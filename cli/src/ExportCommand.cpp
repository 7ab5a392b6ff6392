#include "Commands.h"

#include "cubrik/cli/LevelFile.h"
#include "cubrik/game/BuildLevel.h"
#include "cubrik/game/LevelFile.h"
#include "cubrik/game/Mission.h"

namespace cubrik::cli {
namespace {

constexpr std::string_view LEVEL_FILE = "--rdl";
constexpr std::string_view MISSION = "--mission";

}  // namespace

bool exportFits(const std::vector<std::string>& args) {
    return args.size() >= 2 && (args[1] == LEVEL_FILE || args[1] == MISSION);
}

Result<std::string> exportCommand(const std::vector<std::string>& args) {
    auto doc = openLevel(args[0]);
    if (!doc) return doc.error();
    auto level = buildLevel(doc->level);
    if (!level) return level.error();
    auto bytes = writeLevelFile(*level);
    if (!bytes) return bytes.error();

    const std::string& name = doc->level->name;
    const std::string base = exportBaseName(name);
    const bool mission = args[1] == MISSION;
    const std::string path = args.size() > 2 ? args[2] : base + (mission ? ".zip" : ".rdl");
    if (Status s = writeFile(path, mission ? missionArchive(base, name, *bytes) : *bytes); !s)
        return s.error();
    return path + "\n";
}

}  // namespace cubrik::cli
