/*
 * Carries the cut planes of each real, unturned room's shape onto every piece that a tree of piece
 * boxes finds near the room's box.
 */
#include "cubrik/builder/ShapeCuts.h"

#include "cubrik/builder/PlacedShape.h"
#include "cubrik/builder/SpanTree.h"

namespace cubrik {

std::vector<ShapeCuts> shapeCuts(const Blockout& b) {
    std::vector<ShapeCuts> out;
    for (const RoomRef& r : b.rooms) {
        if (!real(*r) || turned(*r)) continue;
        if (auto placed = shapeAt(*r)) out.push_back({span(*r), std::move(placed->cuts)});
    }
    return out;
}

void addShapeCuts(const Blockout& b, const Pieces& pieces, CutSets& cuts) {
    std::vector<ShapeCuts> shapes = shapeCuts(b);
    if (shapes.empty()) return;
    std::vector<Span> boxes;
    boxes.reserve(pieces.size());
    for (const Piece& p : pieces) boxes.push_back(p.box);
    const SpanTree grid(std::move(boxes));
    std::vector<int> near;
    for (const ShapeCuts& shape : shapes) {
        if (cuts.over()) return;
        grid.near(shape.box, near);
        // CutSets::add drops cuts outside a piece or already present, so a shape's cuts land only
        // where they pass through a piece.
        for (int p : near)
            for (int k = 0; k < 3; ++k)
                for (double c : shape.at[k]) cuts.add(p, k, c);
    }
}

}  // namespace cubrik
