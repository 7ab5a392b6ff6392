#include "cubrik/builder/SideTexture.h"

#include <cmath>

#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Turn.h"

namespace cubrik {
namespace {

// The solid's own axis that its frame matches to the level's y: axes are matched greedily by
// the turn's largest entries, rows then columns in order, the first of equals kept.
// TODO(turn): take the y entry of the frame's axes once the frame is built, not a second match.
int ownAxisAlongY(const Turn& m) {
    bool rowUsed[3] = {}, colUsed[3] = {};
    for (int round = 0; round < 3; ++round) {
        int bi = -1, bj = -1;
        double best = -1;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (!rowUsed[i] && !colUsed[j] && std::abs(m[i][j]) > best) {
                    best = std::abs(m[i][j]);
                    bi = i, bj = j;
                }
        if (bi == 1) return bj;
        rowUsed[bi] = colUsed[bj] = true;
    }
    return 1;
}

// Whether a turned solid's top and bottom lean too far from level to pass for floor and
// ceiling.
bool leansLikeAWall(const Room& solid) {
    const Turn m = turnOf(solid);
    const int j = ownAxisAlongY(m);
    const V3 axis = {m[0][j], m[1][j], m[2][j]};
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
