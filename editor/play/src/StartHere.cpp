/*
 * Turns an edit-view camera into a player start. `levelPose` maps the camera's place and
 * quaternion into the level's axes. `segmentHolding` finds the first segment containing that point
 * by testing it against every side triangle. `startFromHere` then rewrites the first player
 * start's bytes with that segment, the place, and a 16.16 fixed-point orientation. The level is
 * taken by value, and the changed copy is returned.
 */
#include "cubrik/play/StartHere.h"

#include <cmath>

#include "cubrik/builder/Numbers.h"
#include "cubrik/builder/ViewAxes.h"
#include "cubrik/game/GameView.h"
#include "cubrik/game/PlayerStart.h"

namespace cubrik {

namespace {

constexpr std::uint8_t OBJ_PLAYER = 4;

V3 unit(V3 v) {
    const double n = length(v);
    return n > 0 ? v / n : v;
}

V3 rotate(const std::array<double, 4>& q, V3 v) {
    const V3 u{q[0], q[1], q[2]};
    const V3 t = cross(u, v) * 2;
    // Rotates v by the unit quaternion (u, w) as v + 2w(u×v) + u×(2u×v), with no matrix.
    return v + t * q[3] + cross(u, t);
}

// In 16.16 fixed point, 1.0 gives 65536 and -0.5 gives -32768.
std::int32_t fixed16(double v) { return static_cast<std::int32_t>(roundHalfUp(v * 65536.0)); }

// The first player start: player 0's, else any player's; none without one.
Object* firstStart(Level& level) {
    Object* any = nullptr;
    for (Object& o : level.objects) {
        if (o.bytes.size() < PLAYER_START_BYTES || o.bytes[0] != OBJ_PLAYER) continue;
        if (o.bytes[1] == 0) return &o;
        if (!any) any = &o;
    }
    return any;
}

}  // namespace

StartPose levelPose(const ViewCamera& camera) {
    StartPose pose;
    pose.at = toLevel({camera.pos[0], camera.pos[1], camera.pos[2]});
    std::array<double, 4> q = camera.quat;
    double n = 0;
    for (double v : q) n += v * v;
    n = std::sqrt(n);
    // A zero, NaN or infinite quaternion keeps the default facing of +z with +y up, while the
    // place still follows the camera.
    if (!(n > 0) || !std::isfinite(n)) return pose;
    for (double& v : q) v /= n;
    // The z mirror keeps right = up x forward, the game's own rule for its orientations.
    pose.forward = unit(toLevel(rotate(q, {0, 0, -1})));
    const V3 up = toLevel(rotate(q, {0, 1, 0}));
    // Removes up's part along forward, so up stays square to forward even when rounding has skewed
    // the rotated vectors.
    pose.up = unit(up - pose.forward * dot(up, pose.forward));
    return pose;
}

int segmentHolding(const Level& level, V3 at) {
    for (int s = 0; s < static_cast<int>(level.segments.size()); ++s) {
        bool inside = true;
        for (const GameTriangle& t : trianglesOf(level, s)) {
            const V3 n = normal(t.corners[0], t.corners[1], t.corners[2]);
            // A point behind any one triangle rules the segment out; a dot of exactly 0 (on the
            // side) still counts as inside.
            if (dot(n, at - t.corners[0]) < 0) {
                inside = false;
                break;
            }
        }
        if (inside) return s;
    }
    return -1;
}

Result<Level> startFromHere(Level level, const StartPose& pose) {
    const int segment = segmentHolding(level, pose.at);
    if (segment < 0) return Error{"The camera is outside the level: move it into a room to play from there."};
    Object* start = firstStart(level);
    if (!start) return Error{"The level has no player start to move."};
    const V3 right = cross(pose.up, pose.forward);
    std::array<std::int32_t, 9> orient{};
    // The orientation rows are right, up and forward, in that order, each written as three 16.16
    // values.
    const V3 rows[3] = {right, pose.up, pose.forward};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) orient[3 * r + k] = fixed16(rows[r][k]);
    // Keeps the start's own player number from byte 1 and rebuilds the rest of its bytes.
    start->bytes = playerStart(start->bytes[1], segment, pose.at, orient);
    return level;
}

}  // namespace cubrik
