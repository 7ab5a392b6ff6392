#pragma once
// "Play from here": the level with its first player start moved to where the camera is, facing
// the camera's way, when the camera is inside a segment of the level.
#include <array>

#include "cubrik/Result.h"
#include "cubrik/builder/V3.h"
#include "cubrik/game/Level.h"

namespace cubrik {

// A camera's place and turn (x, y, z, w) in the view's axes, where z is minus the level's z, as
// the edit view and the fly-through hand them over. The camera looks along its own -z, +y up.
struct ViewCamera {
    std::array<double, 3> pos{};
    std::array<double, 4> quat{0, 0, 0, 1};
};

// A place and facing in the level's axes: unit forward and an up square to it.
struct StartPose {
    V3 at;
    V3 forward{0, 0, 1};
    V3 up{0, 1, 0};
};

// The camera's place and facing in the level's axes; a turn that can't be normalised faces +z.
StartPose levelPose(const ViewCamera& camera);

// The first segment that holds the point, by the game's own triangles of its sides (a point on a
// side counts as inside); -1 when none does.
int segmentHolding(const Level& level, V3 at);

// The level with its first player start (player 0, else the first player) moved to the pose, in
// the segment that holds it, turned to face forward with its up. Fails with a sentence when no
// segment holds the place or the level has no player start.
Result<Level> startFromHere(Level level, const StartPose& pose);

}  // namespace cubrik
