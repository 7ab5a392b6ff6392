#pragma once
// The commands' entry points; Cli.cpp lists them in the usage and runs them. A new command is
// one more function here, its file, and one row in the table.
#include <optional>
#include <string>
#include <vector>

#include "cubrik/Result.h"
#include "cubrik/cli/Cli.h"
#include "cubrik/game/GameValues.h"

namespace cubrik::cli {

// The arguments with "--game PATH" taken out of them, wherever it stands, and the path. Not ok
// when --game is given twice or without a path.
struct GameOption {
    std::vector<std::string> rest;
    std::optional<std::string> game;
    bool ok = true;
};
GameOption takeGameOption(const std::vector<std::string>& args);

// The values the level takes from the player's game (a folder holding DESCENT.PIG, or the file
// itself), or the stand-ins without one; fails with the sentence of a game file that can't be
// read.
Result<GameValues> gameValues(const std::optional<std::string>& game);

// segments LEVEL.cubrik: the level's segments as JSON.
Result<std::string> segmentsCommand(const std::vector<std::string>& args);

// inspect LEVEL.rdl: the level file as the fly-through reads it, as JSON.
Result<std::string> inspectCommand(const std::vector<std::string>& args);

// export LEVEL.cubrik --rdl [OUT.rdl] or export LEVEL.cubrik --mission [OUT.zip], each with an
// optional --game PATH: writes the level file or the mission archive (by default "{base}.rdl"
// or "{base}.zip" in the current folder), built with the values of the player's game when
// given, and gives its path and a line break; or why it can't be built or written.
Result<std::string> exportCommand(const std::vector<std::string>& args);

// Whether export's second argument (--game PATH aside) names one of its two forms.
bool exportFits(const std::vector<std::string>& args);

// problems LEVEL.cubrik [--game PATH]: the level's problems as JSON, ending with EXIT_PROBLEMS
// when it has one that is not only a note; fails when the game given can't be read.
Result<CommandOutput> problemsCommand(const std::vector<std::string>& args);

// Whether problems has the level alone, or with --game PATH.
bool problemsFits(const std::vector<std::string>& args);

// pack DESCENT.PIG [PALETTE.256] [-o OUT] or pack GAME_FOLDER [-o OUT]: makes the texture pack
// "d1" from the player's own copy of the first game and writes it (by default "d1.bin" in the
// current folder); gives its path and a line break, or why it can't be made or written.
Result<std::string> packCommand(const std::vector<std::string>& args);

// Whether pack's arguments are SOURCE, an optional palette and an optional "-o OUT".
bool packFits(const std::vector<std::string>& args);

}  // namespace cubrik::cli
