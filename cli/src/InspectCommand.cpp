#include <cstdint>
#include <span>

#include "Commands.h"
#include "cubrik/cli/InspectJson.h"
#include "cubrik/cli/LevelFile.h"
#include "cubrik/fly/GameRecords.h"
#include "cubrik/fly/LevelReader.h"

namespace cubrik::cli {

Result<std::string> inspectCommand(const std::vector<std::string>& args) {
    auto bytes = readFile(args.at(0), LEVEL_FILE_READ_LIMIT, "a level file");
    if (!bytes) return bytes.error();
    const std::span data(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
    auto level = readTextured(data);
    if (!level) return level.error();
    // The second game's levels and damaged game data still show what the fly-through reads.
    const auto game = readGameRecords(data);
    return texturedJson(*level, game ? &*game : nullptr) + "\n";
}

}  // namespace cubrik::cli
