#include <algorithm>

#include "Commands.h"
#include "cubrik/Platform.h"
#include "cubrik/fly/pig/GameTables.h"

namespace cubrik::cli {

namespace {
constexpr std::string_view GAME = "--game";
}

GameOption takeGameOption(const std::vector<std::string>& args) {
    GameOption o;
    const auto at = std::find(args.begin(), args.end(), GAME);
    if (at == args.end()) {
        o.rest = args;
        return o;
    }
    // Given once, with a path after it that isn't another option.
    if (at + 1 == args.end() || (at + 1)->starts_with("--") || std::find(at + 1, args.end(), GAME) != args.end()) {
        o.ok = false;
        return o;
    }
    o.game = *(at + 1);
    // The other arguments keep their order around the removed pair: "a --game g b" leaves "a b".
    o.rest.assign(args.begin(), at);
    o.rest.insert(o.rest.end(), at + 2, args.end());
    return o;
}

Result<GameValues> gameValues(const std::optional<std::string>& game) {
    if (!game) return STAND_IN_GAME_VALUES;
    return pig::gameValuesFromGame(platform::pathFromUtf8(*game));
}

}  // namespace cubrik::cli
