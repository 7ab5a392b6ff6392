/*
 * Reads pack's arguments as a source, an optional palette and an output path, checks that the
 * output may be written, makes the pack and writes it, then returns the path. packFits and
 * packCommand both go through packArgs, so packCommand depends on packFits having accepted the
 * same arguments.
 */
#include <filesystem>
#include <optional>

#include "Commands.h"
#include "cubrik/Platform.h"
#include "cubrik/cli/LevelFile.h"
#include "cubrik/fly/pig/GamePack.h"

namespace cubrik::cli {
namespace {

constexpr std::string_view OUTPUT = "-o";
constexpr const char* DEFAULT_OUTPUT = "d1.bin";

struct PackArgs {
    std::string source;
    std::optional<std::string> palette;
    std::string output = DEFAULT_OUTPUT;
};

// SOURCE [PALETTE] [-o OUT]; nothing when the arguments take another form.
std::optional<PackArgs> packArgs(const std::vector<std::string>& args) {
    if (args.empty() || args[0].starts_with("-")) return std::nullopt;
    PackArgs a;
    a.source = args[0];
    std::size_t i = 1;
    // A second argument that is not "-o" is taken as the palette.
    if (i < args.size() && args[i] != OUTPUT) {
        if (args[i].starts_with("-")) return std::nullopt;
        a.palette = args[i++];
    }
    if (i < args.size()) {
        // "-o OUT" must be the last two arguments: "g pal -o out" fits, while "g -o out x" and a
        // bare "g -o" don't.
        if (args[i] != OUTPUT || i + 2 != args.size() || args[i + 1].starts_with("-")) return std::nullopt;
        a.output = args[i + 1];
    }
    return a;
}

}  // namespace

bool packFits(const std::vector<std::string>& args) { return packArgs(args).has_value(); }

Result<std::string> packCommand(const std::vector<std::string>& args) {
    // Assumes packFits accepted these arguments; otherwise packArgs gives nothing to dereference.
    const PackArgs a = *packArgs(args);
    std::optional<std::filesystem::path> palette;
    if (a.palette) palette = platform::pathFromUtf8(*a.palette);
    const std::filesystem::path source = platform::pathFromUtf8(a.source);
    // The output is checked before the pack is made, so a refused output never reads the game.
    if (Status s = pig::packOutputAllowed(source, palette, platform::pathFromUtf8(a.output)); !s)
        return s.error();
    Result<std::vector<std::uint8_t>> pack = pig::packFromGame(source, palette);
    if (!pack) return pack.error();
    if (Status s = writeFile(a.output, *pack); !s) return s.error();
    return a.output + "\n";
}

}  // namespace cubrik::cli
