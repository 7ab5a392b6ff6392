#include "cubrik/fly/FlyState.h"

#include <algorithm>
#include <limits>

#include "cubrik/fly/LevelShape.h"

namespace cubrik {
namespace {

double distanceTo(const CollisionSide& s, V3 p) {
    // An invalid side is infinitely far, so it never counts as in reach.
    if (!s.valid) return std::numeric_limits<double>::infinity();
    double best = std::numeric_limits<double>::infinity();
    for (const auto& tri : s.triangles) best = std::min(best, length(p - nearestOnTriangle(p, tri[0], tri[1], tri[2])));
    return best;
}

bool holds(const std::vector<std::int32_t>& sides, int side) {
    return std::find(sides.begin(), sides.end(), side) != sides.end();
}

bool inRange(const CollisionTables& t, int side) {
    return side >= 0 && static_cast<std::size_t>(side) < t.sides.size();
}

// The nearest of the door's faces to p, in any segment.
double distanceToDoor(const CollisionTables& t, const Door& d, V3 p) {
    double best = std::numeric_limits<double>::infinity();
    for (int side : d.sides)
        if (inRange(t, side)) best = std::min(best, distanceTo(t.sides[static_cast<std::size_t>(side)], p));
    return best;
}

bool inDoorSegment(const Door& d, int segment) {
    // A side index divided by 6 is its segment, so the camera counts as in a door's segment when
    // it is in either segment the door joins.
    return segment >= 0 && std::any_of(d.sides.begin(), d.sides.end(), [&](int s) { return s >= 0 && s / 6 == segment; });
}

void setPassable(CollisionTables& t, const Door& d) {
    for (int side : d.sides) {
        if (!inRange(t, side)) continue;
        CollisionSide& s = t.sides[static_cast<std::size_t>(side)];
        // A door is only passable when fully open and its side leads to a segment; while opening
        // or closing it still blocks.
        s.passable = d.phase == DoorPhase::Open && s.child >= 0;
    }
}

}  // namespace

FlyState::FlyState(const TexturedLevel& l) : doorOf_(l.wallType.size(), -1), exits_(l.exitSides.begin(), l.exitSides.end()) {
    // The flags of the first door wall record for this side, or 0 when it has none.
    auto flagsOf = [&](int side) {
        for (const DoorWall& w : l.doorWalls)
            if (w.side == side) return w.flags;
        return 0;
    };
    auto isDoorWall = [&](int seg, int k) {
        return l.wallType[static_cast<std::size_t>(sideIndex(seg, k))] == WALL_DOOR && neighbour(l, seg, k) >= 0;
    };
    // Caps the segments at the number that `wallType` holds six sides for, so side indices stay
    // inside `doorOf_`.
    const int segments = std::min(l.segments, static_cast<int>(l.wallType.size() / 6));
    for (int seg = 0; seg < segments; ++seg)
        for (int k = 0; k < 6; ++k) {
            const int side = sideIndex(seg, k);
            // A side already paired as the far wall of an earlier door is skipped, so each door is
            // built once.
            if (doorOf_[static_cast<std::size_t>(side)] >= 0 || !isDoorWall(seg, k)) continue;
            Door d;
            d.sides[0] = side;
            // The far wall: the side of the segment beyond that leads back, when it is a door's.
            const int far = neighbour(l, seg, k);
            if (far < segments)
                for (int j = 0; j < 6; ++j)
                    if (l.children[static_cast<std::size_t>(sideIndex(far, j))] == seg && isDoorWall(far, j) &&
                        doorOf_[static_cast<std::size_t>(sideIndex(far, j))] < 0 && sideIndex(far, j) != side) {
                        d.sides[1] = sideIndex(far, j);
                        break;
                    }
            // Both sides' flags are combined, so a door is locked or auto-closing when either face
            // says so.
            for (int s : d.sides) {
                if (s < 0) continue;
                const int flags = flagsOf(s);
                d.locked = d.locked || (flags & WALL_FLAG_LOCKED);
                d.autoClose = d.autoClose || (flags & WALL_FLAG_AUTO);
                // Exit sides count as reactor-opened, so `destroyReactor` unlocks the exit as
                // well.
                d.reactorOpens = d.reactorOpens || holds(l.reactorSides, s) || holds(l.exitSides, s);
                doorOf_[static_cast<std::size_t>(s)] = static_cast<int>(doors_.size());
            }
            doors_.push_back(d);
        }
}

void FlyState::applyTo(CollisionTables& t) const {
    // `advance` only writes passability when a phase changes, so tables that haven't gone through
    // it need this to match the doors.
    for (const Door& d : doors_) setPassable(t, d);
}

double FlyState::openness(int side) const {
    if (side < 0 || static_cast<std::size_t>(side) >= doorOf_.size()) return 0;
    const int d = doorOf_[static_cast<std::size_t>(side)];
    // Sides that belong to no door, and indices out of range, read as closed (0).
    return d < 0 ? 0 : doors_[static_cast<std::size_t>(d)].open;
}

// True while a notice shows or a door is moving, or is open and will close by itself, so frames
// must keep being advanced.
bool FlyState::busy() const {
    if (!notice_.empty()) return true;
    return std::any_of(doors_.begin(), doors_.end(), [](const Door& d) {
        return d.phase == DoorPhase::Opening || d.phase == DoorPhase::Closing ||
               (d.phase == DoorPhase::Open && d.autoClose);
    });
}

void FlyState::say(const char* text, FlyChange& change) {
    // Repeating the same notice only restarts its timer and isn't reported as a change.
    if (notice_ != text) change.notice = true;
    notice_ = text;
    noticeLeft_ = NOTICE_SECONDS;
}

FlyChange FlyState::advance(CollisionTables& t, const Placed& from, const Placed& to, double seconds) {
    FlyChange change;
    seconds = std::max(0.0, seconds);
    if (!notice_.empty()) {
        noticeLeft_ -= seconds;
        if (noticeLeft_ <= 0) {
            notice_.clear();
            change.notice = true;
        }
    }
    for (Door& d : doors_) {
        const double distance = distanceToDoor(t, d, to.pos);
        // Opening from closed needs both reach and being in one of the door's segments, while
        // keeping it open or reopening it below needs reach alone.
        const bool near = distance <= DOOR_REACH && inDoorSegment(d, to.segment);
        const DoorPhase was = d.phase;
        switch (d.phase) {
        case DoorPhase::Closed:
            if (!near) break;
            if (d.locked) say(d.reactorOpens ? NOTICE_EXIT_LOCKED : NOTICE_DOOR_LOCKED, change);
            else d.phase = DoorPhase::Opening;
            break;
        case DoorPhase::Opening:
            // Openness rises by seconds / DOOR_OPEN_SECONDS, so a door opens fully in
            // DOOR_OPEN_SECONDS of frames.
            d.open = std::min(1.0, d.open + seconds / DOOR_OPEN_SECONDS);
            if (d.open >= 1) {
                d.phase = DoorPhase::Open;
                d.waited = 0;
            }
            change.doors = change.doors || seconds > 0;
            break;
        case DoorPhase::Open:
            if (!d.autoClose) break;
            // A camera in the doorway holds it open.
            d.waited = distance <= DOOR_REACH ? 0 : d.waited + seconds;
            if (d.waited >= DOOR_WAIT_SECONDS) d.phase = DoorPhase::Closing;
            break;
        case DoorPhase::Closing:
            if (distance <= DOOR_REACH) {
                // A closing door reverses from its current openness instead of starting again from
                // closed.
                d.phase = DoorPhase::Opening;
                break;
            }
            d.open = std::max(0.0, d.open - seconds / DOOR_CLOSE_SECONDS);
            if (d.open <= 0) d.phase = DoorPhase::Closed;
            change.doors = change.doors || seconds > 0;
            break;
        }
        // The tables are only written on a phase change, so passability switches on at fully open
        // and off as closing starts.
        if (d.phase != was) setPassable(t, d);
    }
    // Leaving the exit's segment through the exit's side.
    if (from.segment >= 0 && to.segment != from.segment)
        for (int e : exits_) {
            if (e / 6 != from.segment || !inRange(t, e)) continue;
            const CollisionSide& s = t.sides[static_cast<std::size_t>(e)];
            // The new position lies on the side of the exit plane opposite its normal, i.e. it
            // went through the exit side.
            if (s.valid && dot(to.pos - s.point, s.normal) < 0) {
                finished_ = true;
                say(NOTICE_LEVEL_FINISHED, change);
            }
        }
    return change;
}

FlyChange FlyState::destroyReactor() {
    FlyChange change;
    // A second destruction only shows a notice and changes no state.
    if (reactorDestroyed_) {
        say(NOTICE_REACTOR_ALREADY, change);
        return change;
    }
    reactorDestroyed_ = true;
    for (Door& d : doors_)
        if (d.reactorOpens) d.locked = false;
    change.things = true;
    say(NOTICE_REACTOR_DESTROYED, change);
    return change;
}

}  // namespace cubrik
