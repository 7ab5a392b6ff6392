#pragma once
// Whether a segment built around a turned solid will do in the game.
#include <array>
#include <vector>

#include "cubrik/builder/V3.h"

namespace cubrik {

// How far the middle one of three corners of a side in a line along a box edge has to be in
// from the line between the other two.
inline constexpr double LEAST = 0.034;

// The steps by which an edge corner is taken back from its edge towards where it was.
inline constexpr std::array<double, 7> SHARES = {0, 0.05, 0.1, 0.2, 0.35, 0.6, 1};

// The sign of the signed volume of a segment the right way out: that of CORNER's box.
extern const int RIGHT_WAY_OF;

// Convex by at least 0.01, as the game tests it, and the right way out.
bool soundCell(const std::array<V3, 8>& corners);

// How far (in units, as the game's fixed point has it) a turn of a side's corners may go the
// wrong way and still count as flat.
inline constexpr double WIND_SLACK = 250.0 / 65536.0;

// The game editor's test of a segment: the ways from the front side's middle to the back's, the
// left's to the right's and the bottom's to the top's make a right-handed turn, and at each
// side's corners 1 and 2 the corners turn round the way in (flat to within WIND_SLACK passes).
// A segment can be convex by the measure above and still fail it: a side's corners that bend
// back within the side's own surface.
bool windsRound(const std::array<V3, 8>& corners);

// A corner that turns the wrong way in one of its segment's sides, as windsRound finds it, and
// the way square to the line between its neighbours there, in the side.
struct WrongTurn {
    int corner = 0;
    V3 across;
};
std::vector<WrongTurn> wrongTurns(const std::array<V3, 8>& corners);

// The unit vector along a; 0 for none.
V3 unitOr0(V3 a);

// The middle of a side's four corners.
V3 sideMiddle(const std::array<V3, 8>& corners, int side);

// The unit normal of a side, square to both its diagonals.
V3 sideNormal(const std::array<V3, 8>& corners, int side);

}  // namespace cubrik
