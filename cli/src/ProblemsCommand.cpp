#include "Commands.h"

#include "cubrik/cli/LevelFile.h"
#include "cubrik/cli/ProblemsJson.h"

namespace cubrik::cli {

Result<CommandOutput> problemsCommand(const std::vector<std::string>& args) {
    auto doc = openLevel(args.at(0));
    if (!doc) return doc.error();
    const std::vector<Problem> list = problems(doc->level);
    return CommandOutput{problemsJson(list) + "\n", anyProblem(list) ? EXIT_PROBLEMS : EXIT_DONE};
}

}  // namespace cubrik::cli
