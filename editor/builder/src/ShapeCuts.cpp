#include "cubrik/builder/ShapeCuts.h"

#include "cubrik/builder/PlacedShape.h"

namespace cubrik {

std::vector<ShapeCuts> shapeCuts(const Blockout& b) {
    std::vector<ShapeCuts> out;
    for (const RoomRef& r : b.rooms) {
        if (!real(*r) || turned(*r)) continue;
        if (auto placed = shapeAt(*r)) out.push_back({span(*r), std::move(placed->cuts)});
    }
    return out;
}

}  // namespace cubrik
