/*
 * Tests whether an eight-corner cell is well formed: convex by a margin, turned the same way as an
 * axis-aligned box, and with its sides' corners turning inward. eachWrongTurn drives both
 * wrongTurns, which lists each wrong turn with a direction, and windsRound, which stops at the
 * first.
 */
#include "cubrik/builder/turned/SoundCell.h"

#include "cubrik/builder/Convexity.h"
#include "cubrik/builder/Corners.h"

namespace cubrik {
namespace {

int signOf(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The game's fixed-point dot product rounds down: under one 1/65536th it is 0 or less.
constexpr double FIX_STEP = 1.0 / 65536.0;

// The sign of turnOfCorners for a box built straight from CORNER; sound cells must match it.
int rightWay() {
    std::array<V3, 8> box;
    for (int c = 0; c < 8; ++c)
        box[c] = V3{double(CORNER[c][0]), double(CORNER[c][1]), double(CORNER[c][2])} * 10;
    return signOf(turnOfCorners(box));
}

}  // namespace

const int RIGHT_WAY_OF = rightWay();

V3 unitOr0(V3 a) {
    const double n = length(a);
    return n > 0 ? a / n : V3{};
}

V3 sideMiddle(const std::array<V3, 8>& c, int side) {
    V3 sum;
    for (int p = 0; p < 4; ++p) sum = sum + c[SIDE_CORNERS[side][p]];
    return sum / 4;
}

V3 sideNormal(const std::array<V3, 8>& c, int side) {
    const auto& q = SIDE_CORNERS[side];
    return unitOr0(cross(c[q[2]] - c[q[0]], c[q[3]] - c[q[1]]));
}

namespace {

// Calls turn(side, at) for each place at (1 or 2) in a side where the corners turn the wrong
// way, until it gives false; gives whether it went through them all.
template <typename Turn>
bool eachWrongTurn(const std::array<V3, 8>& c, Turn&& turn) {
    // A side's inside direction runs from its middle to the cell's centroid. A turn at q[at] whose
    // cross product points against it by more than WIND_SLACK is wrong. Only q[1] and q[2] of each
    // side are checked.
    V3 mid;
    for (const V3& p : c) mid = mid + p / 8;
    for (int side = 0; side < 6; ++side) {
        const V3 in = mid - sideMiddle(c, side);
        const auto& q = SIDE_CORNERS[side];
        for (int at = 1; at <= 2; ++at) {
            const V3 a = unitOr0(c[q[at]] - c[q[at - 1]]);
            const V3 b = unitOr0(c[q[at + 1]] - c[q[at]]);
            if (dot(in, cross(a, b)) < -WIND_SLACK && !turn(side, at)) return false;
        }
    }
    return true;
}

}  // namespace

std::vector<WrongTurn> wrongTurns(const std::array<V3, 8>& c) {
    std::vector<WrongTurn> out;
    eachWrongTurn(c, [&](int side, int at) {
        const auto& q = SIDE_CORNERS[side];
        // The direction lies in the side's plane, across its diagonal from q[at-1] to q[at+1].
        out.push_back({q[at], unitOr0(cross(sideNormal(c, side), c[q[at + 1]] - c[q[at - 1]]))});
        return true;
    });
    return out;
}

bool windsRound(const std::array<V3, 8>& c) {
    constexpr int LEFT = 0, TOP = 1, RIGHT = 2, BOTTOM = 3, BACK = 4, FRONT = 5;
    const V3 f = unitOr0(sideMiddle(c, BACK) - sideMiddle(c, FRONT));
    const V3 r = unitOr0(sideMiddle(c, RIGHT) - sideMiddle(c, LEFT));
    const V3 u = unitOr0(sideMiddle(c, TOP) - sideMiddle(c, BOTTOM));
    // Axes between opposite side middles must be right-handed, with a triple product of at least
    // one fixed-point step, so a flat or mirrored cell fails before any turn is checked.
    if (dot(cross(f, r), u) < FIX_STEP) return false;
    return eachWrongTurn(c, [](int, int) { return false; });
}

bool soundCell(const std::array<V3, 8>& corners) {
    return convexity(corners) >= 0.01 && signOf(turnOfCorners(corners)) == RIGHT_WAY_OF;
}

}  // namespace cubrik
