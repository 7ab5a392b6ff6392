// cubrik-cli: the level document and the segment builder, from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "cubrik/cli/Cli.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return cubrik::cli::runCli(args, std::cout, std::cerr);
}
