#pragma once
// The next box the Add primitive tool adds.
#include <optional>
#include <string>

#include "cubrik/builder/Blockout.h"

#include "cubrik/state/Settings.h"

namespace cubrik::tools {

// The next box the Add primitive tool puts down, as the editor's state keeps it.
using NewPrimitiveForm = cubrik::NewPrimitiveForm;

// The form switched to a solid or a space. A space's default size is 40 each way and a solid's
// 20: switching from one default gives the other; any other size is kept.
NewPrimitiveForm withSolid(NewPrimitiveForm form, bool solid);

// The label of a new box's name: "Cube", "Solid", the shape's name, or "Solid " and the shape's
// name in lower case ("Solid cylinder").
std::string labelOf(const NewPrimitiveForm& form);

}  // namespace cubrik::tools
