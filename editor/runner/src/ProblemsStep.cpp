// The problem checker that every build runs, in the worker and in place.
#include "cubrik/runner/BuildSteps.h"

#include "cubrik/game/Problems.h"

namespace cubrik {

ProblemsStep problemsStep() {
    return [](const BlockoutRef& b, const Segments& segs) {
        BuildProblems out;
        for (Problem& p : problems(b, segs))
            out.push_back({std::move(p.text), p.note, std::move(p.room)});
        return out;
    };
}

}  // namespace cubrik
