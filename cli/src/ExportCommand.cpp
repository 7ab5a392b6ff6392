#include "Commands.h"

#include <filesystem>
#include <system_error>

#include "cubrik/Platform.h"
#include "cubrik/cli/LevelFile.h"
#include "cubrik/game/BuildLevel.h"
#include "cubrik/game/LevelFile.h"
#include "cubrik/game/Mission.h"

namespace cubrik::cli {
namespace {

constexpr std::string_view LEVEL_FILE = "--rdl";
constexpr std::string_view MISSION = "--mission";

// Whether two paths name one file that exists.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(platform::pathFromUtf8(a), platform::pathFromUtf8(b), ec) &&
           !ec;
}

}  // namespace

// An output that looks like an option is a slip ("--rdl --mission"), not a file name.
bool exportFits(const std::vector<std::string>& args) {
    return args.size() >= 2 && (args[1] == LEVEL_FILE || args[1] == MISSION) &&
           (args.size() < 3 || !args[2].starts_with("--"));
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
    if (sameFile(path, args[0]))
        return Error{path + " is the level document itself: export to another file."};
    if (Status s = writeFile(path, mission ? missionArchive(base, name, *bytes) : *bytes); !s)
        return s.error();
    return path + "\n";
}

}  // namespace cubrik::cli
