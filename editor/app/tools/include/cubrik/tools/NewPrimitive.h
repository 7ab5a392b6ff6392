#pragma once
// The next box the Add primitive tool adds.
#include <optional>
#include <string>

#include "cubrik/builder/Blockout.h"

namespace cubrik::tools {

struct NewPrimitiveForm {
    int w = 40, h = 40, l = 40;        // size across, up and deep
    bool snap = true;                  // line up with the face's corners, edges and middle
    bool solid = false;                // a solid rather than a space
    std::optional<Shape> shape;        // other than a box; none for a box
    std::optional<double> sideCount;   // sides around for a shaped box; none for the default
    bool fit = false;                  // a solid in a room spans it from face to face

    friend bool operator==(const NewPrimitiveForm&, const NewPrimitiveForm&) = default;
};

// The form switched to a solid or a space. A space's default size is 40 each way and a solid's
// 20: switching from one default gives the other; any other size is kept.
NewPrimitiveForm withSolid(NewPrimitiveForm form, bool solid);

// The label of a new box's name: "Cube", "Solid", the shape's name, or "Solid " and the shape's
// name in lower case ("Solid cylinder").
std::string labelOf(const NewPrimitiveForm& form);

}  // namespace cubrik::tools
