// The problem checker that every build runs, in the worker and in place. It reports nothing
// until the checker of segments against the game's rules is linked in here.
#include "cubrik/build/BuildSteps.h"

namespace cubrik {

ProblemsStep problemsStep() {
    return [](const Blockout&, const Segments&) { return BuildProblems{}; };
}

}  // namespace cubrik
