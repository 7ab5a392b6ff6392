#include <filesystem>
#include <optional>
#include <system_error>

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
    if (i < args.size() && args[i] != OUTPUT) {
        if (args[i].starts_with("-")) return std::nullopt;
        a.palette = args[i++];
    }
    if (i < args.size()) {
        if (args[i] != OUTPUT || i + 2 != args.size() || args[i + 1].starts_with("-")) return std::nullopt;
        a.output = args[i + 1];
    }
    return a;
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(platform::pathFromUtf8(a), platform::pathFromUtf8(b), ec) &&
           !ec;
}

}  // namespace

bool packFits(const std::vector<std::string>& args) { return packArgs(args).has_value(); }

Result<std::string> packCommand(const std::vector<std::string>& args) {
    const PackArgs a = *packArgs(args);
    for (const std::optional<std::string>& input : {std::optional(a.source), a.palette})
        if (input && sameFile(a.output, *input))
            return Error{a.output + " is one of the game's files: write the pack to another file."};
    std::optional<std::filesystem::path> palette;
    if (a.palette) palette = platform::pathFromUtf8(*a.palette);
    Result<std::vector<std::uint8_t>> pack =
        pig::packFromGame(platform::pathFromUtf8(a.source), palette);
    if (!pack) return pack.error();
    if (Status s = writeFile(a.output, *pack); !s) return s.error();
    return a.output + "\n";
}

}  // namespace cubrik::cli
