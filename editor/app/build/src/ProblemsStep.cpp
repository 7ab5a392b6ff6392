// The problem checker that every build runs, in the worker and in place. Until the checker of
// segments against the game's rules is linked in, builds report no problems: this is where
// `problems(b, segs)` is called, each of its problems copied into a BuildProblem.
#include "cubrik/build/BuildSteps.h"

namespace cubrik {

ProblemsStep problemsStep() {
    return [](const Blockout&, const Segments&) { return BuildProblems{}; };
}

}  // namespace cubrik
