/*
 * Dispatches the tool's arguments to one entry of a fixed command table and turns what it gives
 * into output text and an exit code. runCli checks the arguments in order: none at all, a help
 * request, an unknown command name, a help flag after the command, then the argument count and the
 * command's own fits test. Only then does runCommand call the command, through runWithStatus when
 * the entry has one and through run otherwise. Output is flushed and checked before the status is
 * returned, and exceptions thrown by a command become messages with exit code 1.
 */
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <ostream>
#include <utility>

#include "Commands.h"
#include "cubrik/cli/Cli.h"

namespace cubrik::cli {

namespace {

// Both spellings are accepted, both as the first argument and anywhere after a command name.
bool asksForHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

std::string commandUsage(const Command& c) {
    return "cubrik-cli " + std::string(c.name) + " " + std::string(c.arguments);
}

// Output that couldn't be written is a failure: a full disk must not pass for a done job.
int flushed(std::ostream& out, std::ostream& err, int code) {
    // errno is cleared first so that a nonzero value after the flush can be blamed on the write;
    // streams need not set it, so the message leaves out the reason when it is still zero.
    errno = 0;
    out.flush();
    if (out) return code;
    const int error = errno;
    err << "cubrik-cli: Couldn't write the output"
        << (error ? std::string(": ") + std::strerror(error) : std::string()) << "\n";
    return EXIT_FAILED;
}

// Entries such as problems leave run null and set runWithStatus. An entry with only run keeps
// CommandOutput's default status, EXIT_DONE.
Result<CommandOutput> runCommand(const Command& c, const std::vector<std::string>& args) {
    if (c.runWithStatus) return c.runWithStatus(args);
    auto text = c.run(args);
    if (!text) return text.error();
    return CommandOutput{std::move(*text)};
}

// Prints the reason, a blank line, then the whole usage text; always gives EXIT_USAGE (2).
int usageError(const std::string& what, std::ostream& err) {
    err << "cubrik-cli: " << what << "\n\n" << usageText();
    return EXIT_USAGE;
}

}  // namespace

// Built once on first call; the fields follow Command's order. For example, export has count 2 and
// optional 3, so it takes 2 to 5 arguments and must also pass exportFits.
const std::vector<Command>& commands() {
    static const std::vector<Command> ALL = {
        {"segments", "LEVEL.cubrik",
         "prints the level's segments as JSON: each one's room, lo and hi corners, and its\n"
         "corners, solid, shaped box and inner side when it has them",
         1, segmentsCommand},
        {"inspect", "LEVEL.rdl",
         "prints the Descent level file as the fly-through reads it, as JSON: its vertices,\n"
         "each segment's corners and neighbours, each side's textures, texture coordinates,\n"
         "light and wall type, the objects, and the level's radius",
         1, inspectCommand},
        {"export", "LEVEL.cubrik --rdl [OUT.rdl] | --mission [OUT.zip] [--game GAME]",
         "builds the level and writes it as a Descent level file (--rdl) or as a mission\n"
         "ready to play (--mission: a zip holding the .msn and the .hog); without OUT, as\n"
         "the level's export name in the current folder. Prints the file's path.\n"
         "--game GAME (the registered game's folder, or its DESCENT.PIG) takes the door\n"
         "clips and their closed look, the powerups' sprites and the reactor's model and\n"
         "size from your copy of the game; without it they are stand-ins. A game whose\n"
         "data can't be read fails with 1",
         2, exportCommand, 3, exportFits},
        {"problems", "LEVEL.cubrik [--game GAME]",
         "prints the level's problems as JSON, in the order the editor lists them: each\n"
         "one's text, \"note\": true when it is only worth knowing, and the id of the box it\n"
         "is about (\"room\"). Exits with 3 when the list holds a problem, with 0 when it\n"
         "holds only notes or nothing. --game GAME is read as export reads it (a game whose\n"
         "data can't be read fails with 1); no problem depends on it",
         1, nullptr, 2, problemsFits, problemsCommand},
        {"pack", "DESCENT.PIG [PALETTE.256] [-o OUT] | GAME_FOLDER [-o OUT]",
         "makes the texture pack the fly-through and the textured view use (d1) from your own\n"
         "copy of Descent: its DESCENT.PIG (registered or shareware), the palette beside it or\n"
         "in DESCENT.HOG, and for the shareware the table in DESCENT.HOG. Writes OUT, by\n"
         "default d1.bin in the current folder, and prints its path",
         1, packCommand, 3, packFits},
    };
    return ALL;
}

std::string usageText() {
    std::string text =
        "Usage: cubrik-cli COMMAND ARGUMENTS...\n"
        "Works on Cubrik level documents (.cubrik) without the editor, and makes texture packs\n"
        "from the game's own files.\n\nCommands:\n";
    for (const Command& c : commands()) {
        text += "  " + commandUsage(c) + "\n";
        std::string_view summary = c.summary;
        // Each summary line is indented six spaces. When find gets no '\n' it returns npos, so
        // substr takes the rest of the summary. The min in remove_prefix keeps the last line,
        // which has no newline, from stepping past the end.
        while (!summary.empty()) {
            auto line = summary.substr(0, summary.find('\n'));
            text += "      " + std::string(line) + "\n";
            summary.remove_prefix(std::min(summary.size(), line.size() + 1));
        }
    }
    text += "\nA failure prints its message to standard error and exits with 1; a wrong use\n"
            "of the tool exits with 2; problems exits with 3 when the level has a problem.\n";
    return text;
}

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // An empty list is a usage error (2) that prints the whole usage text.
    if (args.empty()) return usageError("no command given", err);
    if (asksForHelp(args[0]) || args[0] == "help") {
        out << usageText();
        return flushed(out, err, EXIT_DONE);
    }
    auto found = std::find_if(commands().begin(), commands().end(),
                              [&](const Command& c) { return c.name == args[0]; });
    if (found == commands().end()) return usageError("unknown command '" + args[0] + "'", err);
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // This check comes before the argument count, so "export --help" prints export's usage and
    // exits 0 even though export needs two arguments.
    if (std::any_of(rest.begin(), rest.end(), asksForHelp)) {
        out << "Usage: " << commandUsage(*found) << "\n";
        return flushed(out, err, EXIT_DONE);
    }
    // For example, problems has count 1 and optional 2, so it accepts 1 to 3 arguments, and
    // problemsFits must then return true.
    if (rest.size() < found->count || rest.size() > found->count + found->optional ||
        (found->fits && !found->fits(rest)))
        return usageError(std::string(found->name) + " takes " + std::string(found->arguments), err);
    try {
        auto result = runCommand(*found, rest);
        if (!result) {
            // A command's failure message is printed as it is, with no "cubrik-cli:" prefix, and
            // exits with 1.
            err << result.message() << "\n";
            return EXIT_FAILED;
        }
        // The text is written whole with no added line break. The command's status (for example 3
        // from problems) is kept only if the flush succeeds.
        out.write(result->text.data(), static_cast<std::streamsize>(result->text.size()));
        return flushed(out, err, result->status);
    } catch (const std::bad_alloc&) {
        err << "There isn't enough memory to do this.\n";
        return EXIT_FAILED;
    } catch (const std::exception& e) {
        err << "cubrik-cli: " << e.what() << "\n";
        return EXIT_FAILED;
    }
}

}  // namespace cubrik::cli
