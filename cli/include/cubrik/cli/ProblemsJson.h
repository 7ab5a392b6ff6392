#pragma once
// A level's problems as JSON, for scripts that check folders of levels.
#include <string>
#include <vector>

#include "cubrik/game/Problems.h"

namespace cubrik::cli {

// {"problems":[...]}: each problem's text, "note": true when it is only a note, and the id of
// the box it is about ("room") when it is about one; in the order of the checks.
std::string problemsJson(const std::vector<Problem>& list);

// Whether the list holds a problem, not only notes.
bool anyProblem(const std::vector<Problem>& list);

}  // namespace cubrik::cli
