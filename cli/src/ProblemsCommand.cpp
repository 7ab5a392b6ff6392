#include "Commands.h"

#include "cubrik/cli/LevelFile.h"
#include "cubrik/cli/ProblemsJson.h"

namespace cubrik::cli {

bool problemsFits(const std::vector<std::string>& args) {
    const GameOption o = takeGameOption(args);
    return o.ok && o.rest.size() == 1;
}

Result<CommandOutput> problemsCommand(const std::vector<std::string>& args) {
    const GameOption o = takeGameOption(args);
    auto doc = openLevel(o.rest.at(0));
    if (!doc) return doc.error();
    // Taken so that a script checks a level with the arguments it exports it with; none of the
    // problems depends on the game's values, but a game that can't be read is still a failure.
    if (auto values = gameValues(o.game); !values) return values.error();
    const std::vector<Problem> list = problems(doc->level);
    return CommandOutput{problemsJson(list) + "\n", anyProblem(list) ? EXIT_PROBLEMS : EXIT_DONE};
}

}  // namespace cubrik::cli
