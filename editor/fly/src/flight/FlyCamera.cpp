/*
 * Sets up and moves a free-flying camera through a level: a start pose from the level's player
 * object, or from the middle of segment 0, then per-frame key movement, drag turns and pinch
 * moves. Orientation is a quaternion (x, y, z, w) applied in the camera's own frame, so every turn
 * is multiplied on the right of `c.turn`. Every move goes through `moveWithCollision`, which
 * returns both the new position and its segment, so `pos` and `segment` are always written
 * together. The camera looks along its local -z with +y as up and +x as right.
 */
#include "cubrik/fly/FlyCamera.h"

#include <algorithm>
#include <cmath>

#include "cubrik/fly/LevelShape.h"

namespace cubrik {
namespace {

// Leaves a zero vector as it is instead of dividing by zero, so callers must check the length
// themselves where zero matters.
V3 unit(V3 v) {
    const double n = length(v);
    return n > 0 ? v / n : v;
}

bool finite(V3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// From a rotation matrix given by its columns.
Quat fromColumns(V3 x, V3 y, V3 z) {
    // Builds the quaternion from whichever of the trace or the largest diagonal entry is biggest,
    // so the square root never takes a value near zero; e.g. the identity columns give trace 3, s
    // = 0.25 and q = (0, 0, 0, 1).
    const double trace = x.x + y.y + z.z;
    Quat q;
    if (trace > 0) {
        const double s = 0.5 / std::sqrt(trace + 1);
        q = {(y.z - z.y) * s, (z.x - x.z) * s, (x.y - y.x) * s, 0.25 / s};
    } else if (x.x > y.y && x.x > z.z) {
        const double s = 2 * std::sqrt(1 + x.x - y.y - z.z);
        q = {0.25 * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
    } else if (y.y > z.z) {
        const double s = 2 * std::sqrt(1 + y.y - x.x - z.z);
        q = {(y.x + x.y) / s, 0.25 * s, (z.y + y.z) / s, (z.x - x.z) / s};
    } else {
        const double s = 2 * std::sqrt(1 + z.z - x.x - y.y);
        q = {(z.x + x.z) / s, (z.y + y.z) / s, 0.25 * s, (x.y - y.x) / s};
    }
    return normalized(q);
}

// Prefers the player object with id 0 and otherwise takes the first player of any id; returns
// nothing when there is none or its pose can't be turned into a camera.
std::optional<FlyCamera> playerStart(const TexturedLevel& l) {
    const LevelObject* player = nullptr;
    for (const LevelObject& o : l.objects)
        if (o.type == OBJ_PLAYER && o.id == 0) {
            player = &o;
            break;
        }
    if (!player)
        for (const LevelObject& o : l.objects)
            if (o.type == OBJ_PLAYER) {
                player = &o;
                break;
            }
    if (!player) return std::nullopt;
    const auto& m = player->orient;
    // The nine orientation numbers are read in groups of three as right, up and forward.
    const V3 right{m[0], m[1], m[2]}, up{m[3], m[4], m[5]}, forward{m[6], m[7], m[8]};
    const V3 pos{player->pos[0], player->pos[1], player->pos[2]};
    if (!finite(right) || !finite(up) || !finite(forward) || !finite(pos)) return std::nullopt;
    // A turn needs a forward and an up that aren't along one line.
    const V3 f = unit(forward);
    // Removes from `up` its part along the forward direction, leaving only the part at right
    // angles to it.
    const V3 u = up - f * dot(up, f);
    // Rejects a forward of near-zero length, or an up whose perpendicular part is under a
    // thousandth of its length (never less than 0.001 in absolute terms); e.g. up (0, 1, 0) with
    // forward (0, 1, 0) leaves u = 0 and is rejected.
    if (length(forward) < 1e-6 || length(u) < 1e-3 * std::max(1.0, length(up))) return std::nullopt;
    FlyCamera c;
    c.pos = pos;
    c.turn = lookAlong(f, u);
    c.segment = player->segment;  // only a hint until checked
    return c;
}

// Fallback start: the middle of segment 0, facing the centre of its first side that has a
// neighbour (side 4 if none does), with world +y as up.
FlyCamera segmentStart(const TexturedLevel& l) {
    FlyCamera c;
    c.segment = 0;
    // With no segments the camera keeps its default position and turn, in segment 0.
    if (l.segments == 0) return c;
    c.pos = segmentMiddle(l, 0);
    int look = 4;
    for (int s = 0; s < 6; ++s)
        if (neighbour(l, 0, s) >= 0) {
            look = s;
            break;
        }
    // Looks along world -z when the chosen side has no corners.
    V3 target = c.pos + V3{0, 0, -1};
    if (auto corners = sideCorners(l, 0, look)) target = ((*corners)[0] + (*corners)[1] + (*corners)[2] + (*corners)[3]) / 4;
    c.turn = lookAlong(target - c.pos, {0, 1, 0});
    return c;
}

}  // namespace

// Hamilton product; `a * b` applies b first and then a, which is why local turns are multiplied on
// the right.
Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// The axis is made unit length first, so any non-zero axis length gives the same turn; a zero axis
// gives a zero vector part.
Quat axisAngle(V3 axis, double radians) {
    const V3 a = unit(axis);
    const double s = std::sin(radians / 2);
    return {a.x * s, a.y * s, a.z * s, std::cos(radians / 2)};
}

V3 rotate(Quat q, V3 v) {
    const V3 u{q.x, q.y, q.z};
    const V3 t = cross(u, v) * 2;
    // Rotates v by the unit quaternion q using two cross products (v + 2w(u×v) + u×(2u×v)),
    // without building a matrix.
    return v + t * q.w + cross(u, t);
}

Quat normalized(Quat q) {
    const double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // A zero, NaN or infinite length gives a default-constructed Quat instead of dividing by it.
    if (!(n > 0) || !std::isfinite(n)) return {};
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

Quat lookAlong(V3 forward, V3 up) {
    // The camera looks down its own -z, so z is the reverse of `forward`.
    const V3 z = unit(forward * -1);
    if (length(z) == 0) return {};
    V3 x = unit(cross(up, z));
    // When `up` is along the view line the cross product vanishes, so world +y is used instead, or
    // +z when the view is itself close to vertical (|z.y| ≥ 0.9).
    if (length(x) < 1e-9) x = unit(cross(std::abs(z.y) < 0.9 ? V3{0, 1, 0} : V3{0, 0, 1}, z));
    const V3 y = cross(z, x);
    return fromColumns(x, y, z);
}

// Accepts a pose only when every number is finite and the quaternion's squared length exceeds
// 1e-12, so `cameraAt` has a non-zero length to normalize by.
bool usablePose(const CameraPose& pose) {
    for (double v : pose.pos)
        if (!std::isfinite(v)) return false;
    double n = 0;
    for (double v : pose.quat) {
        if (!std::isfinite(v)) return false;
        n += v * v;
    }
    return n > 1e-12;
}

FlyCamera startCamera(const TexturedLevel& l, const CollisionTables& t) {
    FlyCamera c = playerStart(l).value_or(segmentStart(l));
    // The stored segment is only passed as a starting hint; `findSegment` decides which segment
    // really holds the position.
    c.segment = findSegment(t, c.pos, c.segment);
    return c;
}

FlyCamera cameraAt(const CameraPose& pose, const CollisionTables& t, int hint) {
    FlyCamera c;
    c.pos = {pose.pos[0], pose.pos[1], pose.pos[2]};
    c.turn = normalized({pose.quat[0], pose.quat[1], pose.quat[2], pose.quat[3]});
    c.segment = findSegment(t, c.pos, hint);
    return c;
}

bool flyFrame(FlyCamera& c, const CollisionTables& t, const HeldKeys& keys, double seconds) {
    // A negative time becomes 0 and a long frame is capped at MAX_FRAME_STEP, so a stall can't
    // carry the camera through a long move in one step.
    const double dt = std::clamp(seconds, 0.0, MAX_FRAME_STEP);
    V3 dir;
    auto add = [&](FlyKey k, V3 d) {
        if (keys.held(k)) dir = dir + d;
    };
    add(FlyKey::Forward, {0, 0, -1});
    add(FlyKey::Back, {0, 0, 1});
    add(FlyKey::Left, {-1, 0, 0});
    add(FlyKey::Right, {1, 0, 0});
    add(FlyKey::Up, {0, 1, 0});
    add(FlyKey::Down, {0, -1, 0});
    const double roll = (keys.held(FlyKey::RollPlus) ? 1 : 0) - (keys.held(FlyKey::RollMinus) ? 1 : 0);
    const FlyCamera before = c;
    // Opposite keys cancel: Forward and Back held together give a zero direction and no move;
    // diagonals are made unit length so they are no faster than a single key.
    if (length(dir) > 0 && dt > 0) {
        const V3 move = rotate(c.turn, unit(dir) * ((keys.shift ? FLY_FAST_SPEED : FLY_SPEED) * dt));
        const Placed to = moveWithCollision(t, {c.pos, c.segment}, move);
        c.pos = to.pos;
        c.segment = to.segment;
    }
    // Rolls about the local view axis (-z); RollPlus and RollMinus held together cancel to 0.
    if (roll != 0 && dt > 0) c.turn = normalized(c.turn * axisAngle({0, 0, -1}, roll * ROLL_SPEED * dt));
    // Returns true only when the position or any quaternion component changed, so a caller can
    // skip redrawing a frame with no change.
    return !(before.pos == c.pos) || before.turn.x != c.turn.x || before.turn.y != c.turn.y ||
           before.turn.z != c.turn.z || before.turn.w != c.turn.w;
}

void dragTurn(FlyCamera& c, double dx, double dy) {
    // Yaws about the local y axis by dx and then pitches about the local x axis by dy, both scaled
    // by DRAG_TURN.
    c.turn = normalized(c.turn * axisAngle({0, 1, 0}, DRAG_TURN * dx) * axisAngle({1, 0, 0}, DRAG_TURN * dy));
}

void pinchMove(FlyCamera& c, const CollisionTables& t, double spread) {
    // Moves along the current view direction; a negative spread moves backwards.
    const Placed to = moveWithCollision(t, {c.pos, c.segment}, c.forward() * (PINCH_MOVE * spread));
    c.pos = to.pos;
    c.segment = to.segment;
}

// At least 2000, otherwise four level radii; e.g. radius 800 gives 3200.
double farPlane(const TexturedLevel& l) { return std::max(2000.0, 4 * l.radius); }

}  // namespace cubrik
