/*
 * Keeps the new-primitive form consistent when its solid flag or shape changes, and names it for
 * display.
 */
#include "cubrik/tools/NewPrimitive.h"

#include <cctype>

namespace cubrik::tools {

NewPrimitiveForm withSolid(NewPrimitiveForm form, bool solid) {
    auto sized = [&](int s) { return form.w == s && form.h == s && form.l == s; };
    // A form at 40 on all three sides becomes 20 when made solid, and one at 20 becomes 40 when
    // solid is turned off. Other sizes are kept.
    if (solid && !form.solid && sized(40)) form.w = form.h = form.l = 20;
    if (!solid && form.solid && sized(20)) form.w = form.h = form.l = 40;
    form.solid = solid;
    return form;
}

std::string labelOf(const NewPrimitiveForm& form) {
    // A form with no shape counts as a box.
    bool box = !form.shape || *form.shape == Shape::Box;
    if (box) return form.solid ? "Solid" : "Cube";
    std::string name(shapeRow(*form.shape).name);
    if (!form.solid) return name;
    // Solid shapes show as "Solid" followed by the shape's name in lower case.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "Solid " + name;
}

std::optional<double> sidesKeptFor(Shape shape, std::optional<double> count) {
    // A side count below the shape's least is dropped, not raised.
    if (count && *count >= shapeRow(shape).least) return count;
    return std::nullopt;
}

NewPrimitiveForm withShape(NewPrimitiveForm form, Shape shape) {
    if (shape == Shape::Box) {
        // A box is stored as no shape and no side count.
        form.shape.reset();
        form.sideCount.reset();
    } else {
        form.shape = shape;
        form.sideCount = sidesKeptFor(shape, form.sideCount);
    }
    return form;
}

}  // namespace cubrik::tools
