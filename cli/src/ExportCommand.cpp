#include "Commands.h"

#include <filesystem>
#include <system_error>

#include "cubrik/Platform.h"
#include "cubrik/builder/Segments.h"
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
bool exportFits(const std::vector<std::string>& all) {
    const GameOption o = takeGameOption(all);
    const std::vector<std::string>& args = o.rest;
    return o.ok && args.size() >= 2 && args.size() <= 3 && (args[1] == LEVEL_FILE || args[1] == MISSION) &&
           (args.size() < 3 || !args[2].starts_with("--"));
}

Result<std::string> exportCommand(const std::vector<std::string>& all) {
    const GameOption o = takeGameOption(all);
    const std::vector<std::string>& args = o.rest;
    auto doc = openLevel(args[0]);
    if (!doc) return doc.error();
    // The game's data is read before anything is built: a game that can't be read is said so,
    // never passed over for the stand-ins.
    auto values = gameValues(o.game);
    if (!values) return values.error();
    auto level = buildLevel(doc->level, *segmentsOf(doc->level), *values);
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
