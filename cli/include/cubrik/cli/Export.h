#pragma once
// cubrik-cli export: a level document built and written as the game's files.
#include <string>
#include <vector>

#include "cubrik/Result.h"

namespace cubrik::cli {

// LEVEL.cubrik --rdl [OUT.rdl] or LEVEL.cubrik --mission [OUT.zip]: writes the level file or
// the mission archive (by default "{base}.rdl" or "{base}.zip" in the current folder) and gives
// its path and a line break; or why it can't be built or written.
Result<std::string> exportLevel(const std::vector<std::string>& args);

// Whether the second argument names one of the two forms.
bool exportFits(const std::vector<std::string>& args);

}  // namespace cubrik::cli
