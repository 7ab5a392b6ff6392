#pragma once
// The commands' entry points; Cli.cpp lists them in the usage and runs them. A new command is
// one more function here, its file, and one row in the table.
#include <string>
#include <vector>

#include "cubrik/Result.h"

namespace cubrik::cli {

// segments LEVEL.cubrik: the level's segments as JSON.
Result<std::string> segmentsCommand(const std::vector<std::string>& args);

// inspect LEVEL.rdl: the level file as the fly-through reads it, as JSON.
Result<std::string> inspectCommand(const std::vector<std::string>& args);

}  // namespace cubrik::cli
