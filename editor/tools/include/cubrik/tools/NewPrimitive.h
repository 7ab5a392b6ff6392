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

// The form with another shape: a plain box drops the shape and its side count; another shape
// keeps the side count only when it is at least that shape's fewest sides.
NewPrimitiveForm withShape(NewPrimitiveForm form, Shape shape);

// A side count kept for a box turned into `shape`: only when it is at least the shape's fewest.
std::optional<double> sidesKeptFor(Shape shape, std::optional<double> count);

// The label of a new box's name: "Cube", "Solid", the shape's name, or "Solid " and the shape's
// name in lower case ("Solid cylinder").
std::string labelOf(const NewPrimitiveForm& form);

}  // namespace cubrik::tools
