#pragma once
// The cuts that shaped boxes ask of the pieces around them, so that the shapes' corners, and
// every box that meets a shape where it meets it, fall on segment corners.
#include <array>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/Cuts.h"
#include "cubrik/builder/Pieces.h"
#include "cubrik/builder/Span.h"

namespace cubrik {

struct ShapeCuts {
    Span box;                                // the shaped box
    std::array<std::vector<double>, 3> at;  // per axis, level units on the fixed grid
};

// The cuts of every real, unturned, shaped room or solid, in drawing order.
std::vector<ShapeCuts> shapeCuts(const Blockout& b);

// Gives every piece that meets a shaped box (touching counts) all of that shape's cuts, on
// every axis. Cages around turned solids are not to be cut by shapes: pass only plain pieces.
void addShapeCuts(const Blockout& b, const Pieces& pieces, CutSets& cuts);

// True when the boxes touch or overlap: on every axis each one's high end is at least the
// other's low end. A shape cuts every piece it meets.
constexpr bool meets(const Span& a, const Span& b) {
    for (int k = 0; k < 3; ++k)
        if (a.hi[k] < b.lo[k] || b.hi[k] < a.lo[k]) return false;
    return true;
}

}  // namespace cubrik
