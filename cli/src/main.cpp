// cubrik-cli: the level document and the segment builder, from the command line.
#include <iostream>

#include "cubrik/Platform.h"
#include "cubrik/cli/Cli.h"

int main(int argc, char** argv) {
    // JSON and paths go out as the UTF-8 bytes they are, with "\n" line ends on every system.
    cubrik::platform::useRawOutput();
    return cubrik::cli::runCli(cubrik::platform::utf8Arguments(argc, argv), std::cout, std::cerr);
}
