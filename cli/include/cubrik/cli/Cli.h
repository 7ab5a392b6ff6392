#pragma once
// The command-line tool's commands. Each takes its arguments (a fixed number, and perhaps some
// optional ones) and gives its output text, or fails with a message that the tool prints as it
// is.
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "cubrik/Result.h"

namespace cubrik::cli {

// Exit codes.
inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_FAILED = 1;
inline constexpr int EXIT_USAGE = 2;
// problems: the level has at least one problem, not only notes.
inline constexpr int EXIT_PROBLEMS = 3;

// What a command that chooses its own exit status gives: its output, and the status to end with.
struct CommandOutput {
    std::string text;
    int status = EXIT_DONE;
};

struct Command {
    std::string_view name;
    std::string_view arguments;  // as the usage shows them
    std::string_view summary;
    std::size_t count;           // how many arguments it takes
    Result<std::string> (*run)(const std::vector<std::string>& args);
    std::size_t optional = 0;    // how many more it may take
    // Whether the arguments are a right use of the command, when that takes more than counting.
    bool (*fits)(const std::vector<std::string>& args) = nullptr;
    // In place of run, for a command that chooses its own exit status when it works.
    Result<CommandOutput> (*runWithStatus)(const std::vector<std::string>& args) = nullptr;
};

// Every command, in the order the usage lists them.
const std::vector<Command>& commands();

// The usage text that --help prints.
std::string usageText();

// Runs the tool on its arguments (without the program name); gives the exit code.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cubrik::cli
