#pragma once
// The fly-through's camera: where it starts, how keys, drags and pinches move and turn it. The
// camera looks along its own -z, with +y up and +x right, in the view's axes.
#include <array>
#include <bitset>
#include <optional>

#include "cubrik/builder/V3.h"
#include "cubrik/fly/Collision.h"
#include "cubrik/fly/TexturedLevel.h"

namespace cubrik {

inline constexpr double FLY_SPEED = 80;         // units a second
inline constexpr double FLY_FAST_SPEED = 240;   // with Shift
inline constexpr double ROLL_SPEED = 1.6;       // radians a second
inline constexpr double DRAG_TURN = -0.0045;    // radians a pixel
inline constexpr double PINCH_MOVE = 0.6;       // units a pixel of pinch
inline constexpr double MAX_FRAME_STEP = 0.1;   // seconds
inline constexpr double FIELD_OF_VIEW = 73.74;  // degrees, vertical
inline constexpr double NEAR_PLANE = 0.5;

struct Quat {
    double x = 0, y = 0, z = 0, w = 1;
};

Quat operator*(Quat a, Quat b);
Quat axisAngle(V3 axis, double radians);
V3 rotate(Quat q, V3 v);
Quat normalized(Quat q);
// The turn that makes the camera look along `forward` with `up` as near its own up as can be.
Quat lookAlong(V3 forward, V3 up);

// What the editor hands over between its views: a position and a turn (x, y, z, w).
struct CameraPose {
    std::array<double, 3> pos{};
    std::array<double, 4> quat{0, 0, 0, 1};
    friend bool operator==(const CameraPose&, const CameraPose&) = default;
};
// Whether every number is finite and the turn has a length to normalise.
bool usablePose(const CameraPose& pose);

struct FlyCamera {
    V3 pos;
    Quat turn;
    int segment = -1;  // -1: outside every segment

    CameraPose pose() const { return {{pos.x, pos.y, pos.z}, {turn.x, turn.y, turn.z, turn.w}}; }
    V3 forward() const { return rotate(turn, {0, 0, -1}); }
    V3 up() const { return rotate(turn, {0, 1, 0}); }
    V3 right() const { return rotate(turn, {1, 0, 0}); }
};

// Where the camera starts: at the first player start numbered 0, else the first of any number,
// looking along its orientation's third row; with none (or an orientation that isn't finite or
// can't be a turn), in the middle of segment 0 looking at its first opening (side 4 when none).
FlyCamera startCamera(const TexturedLevel& l, const CollisionTables& t);
// The camera at a given pose, its segment searched from the hint.
FlyCamera cameraAt(const CameraPose& pose, const CollisionTables& t, int hint);

enum class FlyKey { Forward, Back, Left, Right, Up, Down, RollPlus, RollMinus, Count };

// The keys held down, kept by the view and forgotten when it loses the focus.
struct HeldKeys {
    std::bitset<static_cast<std::size_t>(FlyKey::Count)> keys;
    bool shift = false;

    void set(FlyKey k, bool down) { keys.set(static_cast<std::size_t>(k), down); }
    bool held(FlyKey k) const { return keys.test(static_cast<std::size_t>(k)); }
    bool any() const { return keys.any(); }
    void clear() { *this = {}; }
};

// One frame of flying: the held moves at 80 (240) units a second with collision, the held rolls
// about the forward axis. The time step is kept to at most 0.1 s. True when the camera moved or
// turned.
bool flyFrame(FlyCamera& c, const CollisionTables& t, const HeldKeys& keys, double seconds);
// Turns for a pointer drag of dx, dy pixels (right and down positive).
void dragTurn(FlyCamera& c, double dx, double dy);
// Moves along the forward axis for a pinch whose fingers moved `spread` pixels apart.
void pinchMove(FlyCamera& c, const CollisionTables& t, double spread);

// The far plane for a level: 4 times its radius, at least 2000.
double farPlane(const TexturedLevel& l);

}  // namespace cubrik
