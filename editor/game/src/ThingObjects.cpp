#include "cubrik/game/ThingObjects.h"

#include <cmath>
#include <numbers>

#include "cubrik/builder/Numbers.h"

namespace cubrik {
namespace {

constexpr std::int32_t UNIT = 65536;

// Control, movement and render types (`object.h`), each choosing the blocks that follow.
constexpr int CONTROL_AI = 1, CONTROL_POWERUP = 13, CONTROL_REACTOR = 16;
constexpr int MOVEMENT_NONE = 0, MOVEMENT_PHYSICS = 1;
constexpr int RENDER_POLYOBJ = 1, RENDER_HOSTAGE = 4, RENDER_POWERUP = 5;

constexpr std::int32_t HOSTAGE_SIZE = 5 * UNIT;  // `HOSTAGE_SIZE`, which the game sets anyway
constexpr std::size_t PHYSICS_BYTES = 64, AI_BYTES = 24, POLYOBJ_ANGLES = 30;

class Record {
public:
    explicit Record(std::size_t size) { bytes_.reserve(size); }
    void u8(int v) { bytes_.push_back(static_cast<std::uint8_t>(v)); }
    void i16(int v) {
        for (int i = 0; i < 2; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void i32(std::int64_t v) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    void place(V3 p) {
        for (int k = 0; k < 3; ++k) i32(static_cast<std::int64_t>(roundHalfUp(p[k] * UNIT)));
    }
    Bytes take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};

struct Kinds {
    int type, id, control, movement, render;
};

// The 79 bytes every object starts with.
void common(Record& r, const Kinds& k, int segment, const Thing& t, std::int32_t size) {
    r.u8(k.type);
    r.u8(k.id);
    r.u8(k.control);
    r.u8(k.movement);
    r.u8(k.render);
    r.u8(0);  // flags
    r.i16(segment);
    r.place(t.at);
    for (std::int32_t v : facingOrient(t.facing)) r.i32(v);
    r.i32(size);
    r.i32(0);  // shields: the game sets each kind's own at the level's start
    r.place(t.at);  // the last position
    r.zeros(3);     // contains nothing
}

// A polygon model with its joints at rest and no texture override.
void polyobj(Record& r, std::int32_t model) {
    r.i32(model);
    r.zeros(2 * POLYOBJ_ANGLES);
    r.i32(0);   // subobject flags
    r.i32(-1);  // texture override: none
}

// A sprite's clip, the time left on its frame and the frame.
void vclip(Record& r, std::int32_t clip) {
    r.i32(clip);
    r.i32(0);
    r.u8(0);
}

Bytes reactor(const Thing& t, int segment, const GameValues& v) {
    Record r(REACTOR_BYTES);
    common(r, {OBJECT_REACTOR, 0, CONTROL_REACTOR, MOVEMENT_NONE, RENDER_POLYOBJ}, segment, t,
           v.reactorSize);
    polyobj(r, v.reactorModel);
    return r.take();
}

Bytes robot(const Thing& t, int segment) {
    Record r(ROBOT_BYTES);
    // The game fills in the model, size, mass and drag from its data by the robot's id.
    common(r, {OBJECT_ROBOT, ROBOTS[t.type].gameId, CONTROL_AI, MOVEMENT_PHYSICS, RENDER_POLYOBJ},
           segment, t, 0);
    r.zeros(PHYSICS_BYTES);
    r.u8(AI_NORMAL);
    r.zeros(11);  // the mind's flags
    r.i16(-1);    // hide segment
    r.i16(-1);    // hide index
    r.i16(0);     // path length
    r.i16(0);     // current path index
    r.i16(-1);    // the follow-path segments
    r.i16(-1);
    static_assert(1 + 11 + 6 * 2 == AI_BYTES);
    polyobj(r, 0);
    return r.take();
}

Bytes powerup(const Thing& t, int segment, const GameValues& v) {
    Record r(POWERUP_BYTES);
    const int id = POWERUPS[t.type].gameId;
    common(r, {OBJECT_POWERUP, id, CONTROL_POWERUP, MOVEMENT_NONE, RENDER_POWERUP}, segment, t, 0);
    r.i32(1);  // how many it holds; the game gives vulcan cannons their own
    vclip(r, v.powerupVclip[id]);
    return r.take();
}

Bytes hostage(const Thing& t, int segment, const GameValues& v) {
    Record r(HOSTAGE_BYTES);
    common(r, {OBJECT_HOSTAGE, 0, CONTROL_POWERUP, MOVEMENT_NONE, RENDER_HOSTAGE}, segment, t,
           HOSTAGE_SIZE);
    r.i32(1);
    vclip(r, v.hostageVclip);
    return r.take();
}

}  // namespace

std::array<std::int32_t, 9> facingOrient(double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    auto fix = [](double x) { return static_cast<std::int32_t>(roundHalfUp(x * UNIT)); };
    const std::int32_t c = fix(std::cos(a)), s = fix(std::sin(a));
    return {c, 0, -s, 0, UNIT, 0, s, 0, c};
}

Bytes thingObject(const Thing& t, int segment, const GameValues& values) {
    switch (t.kind) {
        case ThingKind::Reactor: return reactor(t, segment, values);
        case ThingKind::Robot:
            return t.type >= 0 && t.type < static_cast<int>(ROBOTS.size()) ? robot(t, segment) : Bytes{};
        case ThingKind::Powerup:
            return t.type >= 0 && t.type < static_cast<int>(POWERUPS.size())
                       ? powerup(t, segment, values)
                       : Bytes{};
        case ThingKind::Hostage: return hostage(t, segment, values);
        default: return {};
    }
}

}  // namespace cubrik
