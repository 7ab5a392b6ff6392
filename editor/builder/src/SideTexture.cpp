#include "cubrik/builder/SideTexture.h"

#include <cmath>

#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Frame.h"

namespace cubrik {
namespace {

// Whether a turned solid's top and bottom lean too far from level to pass for floor and
// ceiling.
bool leansLikeAWall(const Room& solid) {
    const V3 axis = boxFrameOf(solid).axes[1];  // the own axis matched to level y
    const double len = length(axis);
    return len > 0 && std::abs(axis.y) / len < LEVEL;
}

}  // namespace

int textureFor(ThemeId theme, int side) {
    const ThemeRow& row = themeRow(theme);
    if (side == TOP) return row.ceiling;
    if (side == BOTTOM) return row.floor;
    return row.wall;
}

int lookOf(const SegmentBox& s, int side) {
    if (s.inner && s.inner->side == side && s.inner->look) return *s.inner->look;
    return side;
}

int sideTexture(ThemeId theme, const SegmentBox& s, int side) {
    const int look = lookOf(s, side);
    if (s.inner && s.inner->side == side && (look == TOP || look == BOTTOM)) {
        const bool wall = s.inner->plain || (s.inner->solid && leansLikeAWall(*s.inner->solid));
        if (wall) return themeRow(theme).wall;
    }
    return textureFor(theme, look);
}

}  // namespace cubrik
