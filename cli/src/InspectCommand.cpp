#include <cstdint>
#include <span>

#include "Commands.h"
#include "cubrik/cli/InspectJson.h"
#include "cubrik/cli/LevelFile.h"
#include "cubrik/fly/LevelReader.h"

namespace cubrik::cli {

Result<std::string> inspectCommand(const std::vector<std::string>& args) {
    auto bytes = readFile(args.at(0), LEVEL_FILE_READ_LIMIT, "a level file");
    if (!bytes) return bytes.error();
    auto level = readTextured(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    if (!level) return level.error();
    return texturedJson(*level) + "\n";
}

}  // namespace cubrik::cli
