#pragma once
// What changes in a level while it is flown: its doors open when the camera comes at them and
// close again behind it, the reactor can be marked destroyed (which unlocks the exit), and
// leaving through the exit ends the level. Plain code; the view asks it each frame what to draw.
#include <array>
#include <string>
#include <vector>

#include "cubrik/fly/Collision.h"
#include "cubrik/fly/TexturedLevel.h"

namespace cubrik {

inline constexpr double DOOR_OPEN_SECONDS = 1;
inline constexpr double DOOR_CLOSE_SECONDS = 1;
inline constexpr double DOOR_WAIT_SECONDS = 5;  // an auto door's time open, as in the game
// A camera this near a closed door's face, in one of its segments, opens it: more than the
// camera's own reach, so that a camera held against the door opens it.
inline constexpr double DOOR_REACH = 6;
inline constexpr double NOTICE_SECONDS = 4;

inline constexpr const char* NOTICE_REACTOR_DESTROYED = "Reactor destroyed: the exit is unlocked.";
inline constexpr const char* NOTICE_REACTOR_ALREADY = "The reactor is already destroyed.";
inline constexpr const char* NOTICE_EXIT_LOCKED = "The exit opens once the reactor is destroyed (press X).";
inline constexpr const char* NOTICE_DOOR_LOCKED = "This door is locked.";
inline constexpr const char* NOTICE_LEVEL_FINISHED = "Level finished!";

enum class DoorPhase { Closed, Opening, Open, Closing };

struct Door {
    std::array<int, 2> sides{-1, -1};  // its walls' sides (6 · segment + side); -1: no wall there
    bool locked = false;
    bool autoClose = false;
    bool reactorOpens = false;  // the reactor's destruction unlocks it
    DoorPhase phase = DoorPhase::Closed;
    double open = 0;    // 0 closed to 1 open
    double waited = 0;  // seconds open, for an auto door
};

struct FlyChange {
    bool doors = false;   // a door's look changed
    bool things = false;  // the stand-ins drawn changed
    bool notice = false;  // the notice changed
    bool any() const { return doors || things || notice; }
};

class FlyState {
public:
    FlyState() = default;
    explicit FlyState(const TexturedLevel& l);

    // Sets the tables' door sides passable or not by their doors: closed ones are walls.
    void applyTo(CollisionTables& t) const;
    // One frame of `seconds` in which the camera went from `from` to `to`: opens doors it is at,
    // moves and closes doors (never one the camera is in), ends the level when it left through
    // the exit, and lets the notice run out. Keeps the tables' door sides up to date.
    FlyChange advance(CollisionTables& t, const Placed& from, const Placed& to, double seconds);
    // Marks the reactor destroyed: its stand-in goes and the doors it opens are unlocked.
    FlyChange destroyReactor();

    bool reactorDestroyed() const { return reactorDestroyed_; }
    bool finished() const { return finished_; }
    // What the view shows over the level for a few seconds; empty for nothing.
    const std::string& notice() const { return notice_; }
    const std::vector<Door>& doors() const { return doors_; }
    // How far open the door on a side is, 0 to 1; 0 for a side without a door.
    double openness(int side) const;
    // Whether the next frames may change something by themselves: a door moves or waits to
    // close, or a notice runs out.
    bool busy() const;

private:
    void say(const char* text, FlyChange& change);

    std::vector<Door> doors_;
    std::vector<int> doorOf_;  // 6 a segment: the door on a side, -1 for none
    std::vector<int> exits_;
    bool reactorDestroyed_ = false;
    bool finished_ = false;
    std::string notice_;
    double noticeLeft_ = 0;
};

}  // namespace cubrik
