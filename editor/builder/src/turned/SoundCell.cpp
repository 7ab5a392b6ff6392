#include "cubrik/builder/turned/SoundCell.h"

#include "cubrik/builder/Convexity.h"
#include "cubrik/builder/Corners.h"

namespace cubrik {
namespace {

int signOf(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

int rightWay() {
    std::array<V3, 8> box;
    for (int c = 0; c < 8; ++c)
        box[c] = V3{double(CORNER[c][0]), double(CORNER[c][1]), double(CORNER[c][2])} * 10;
    return signOf(turnOfCorners(box));
}

}  // namespace

const int RIGHT_WAY_OF = rightWay();

bool soundCell(const std::array<V3, 8>& corners) {
    return convexity(corners) >= 0.01 && signOf(turnOfCorners(corners)) == RIGHT_WAY_OF;
}

}  // namespace cubrik
