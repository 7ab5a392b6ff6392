#pragma once
// Runs cubrik-cli in-process and keeps what it printed.
#include <sstream>
#include <string>
#include <vector>

#include "cubrik/cli/Cli.h"

namespace cubrik::cli::test {

struct Outcome {
    int code;
    std::string out, err;
};

inline Outcome run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = runCli(args, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace cubrik::cli::test
