// Whether players can finish the level: a reactor and an exit, both reachable from the start
// through doors they can open, keys found before the doors that need them, every thing in a
// room, and no more objects than the game loads.
#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

#include "ProblemsParts.h"
#include "cubrik/builder/Numbers.h"
#include "cubrik/builder/Span.h"
#include "cubrik/builder/WallBetween.h"
#include "cubrik/game/PlayerStart.h"
#include "cubrik/game/ThingPlaces.h"

namespace cubrik::problems_detail {
namespace {

constexpr std::array<const char*, 4> KEY_NAMES = {"", "blue", "red", "gold"};

// What a ship can do at a face between two segments.
enum class Pass { Open, Grate, Door, Exit };

struct Passage {
    Pass pass = Pass::Open;
    DoorKey key = DoorKey::None;
    const Room* door = nullptr;  // the door's box
};

Passage passage(const SegmentBox& a, const SegmentBox& b, int side) {
    if (a.room == b.room) return {};
    const std::optional<BoxWall> wall = wallBetween(a, b, side);
    if (!wall) return {};
    switch (wall->kind) {
        case SideKind::Grate: return {Pass::Grate, DoorKey::None, nullptr};
        case SideKind::Door: return {Pass::Door, doorKeyOf(*wall->room), wall->room.get()};
        case SideKind::Exit: return {Pass::Exit, DoorKey::None, wall->room.get()};
        default: return {};
    }
}

class Flight {
public:
    Flight(const Blockout& b, const Segments& segs, const FaceMap& faces,
           const std::vector<int>& where)
        : b_(b), segs_(segs), faces_(faces), where_(where) {}

    // Every segment reached from the start, picking up keys on the way and trying again with
    // each new one; with `exitOpen`, through the exit's doors too.
    std::vector<char> from(int start, bool exitOpen, std::array<bool, 4>& keys) const {
        std::vector<char> reached;
        for (;;) {
            reached = search(start, exitOpen, keys);
            bool more = false;
            for (std::size_t i = 0; i < b_.things.size(); ++i) {
                const Thing& t = b_.things[i];
                const int key = t.kind == ThingKind::Powerup ? keyOfPowerup(t.type) : 0;
                if (key && where_[i] >= 0 && reached[where_[i]] && !keys[key]) {
                    keys[key] = true;
                    more = true;
                }
            }
            if (!more) return reached;
        }
    }

private:
    std::vector<char> search(int start, bool exitOpen, const std::array<bool, 4>& keys) const {
        std::vector<char> visited(segs_.size(), 0);
        std::vector<int> queue{start};
        visited[start] = 1;
        for (std::size_t next = 0; next < queue.size(); ++next) {
            const int i = queue[next];
            for (int side = 0; side < 6; ++side)
                for (const SideRef& r : faces_.sidesAt(i, side)) {
                    if (visited[r.segment]) continue;
                    const Passage p = passage(segs_[i], segs_[r.segment], side);
                    if (p.pass == Pass::Grate || (p.pass == Pass::Exit && !exitOpen)) continue;
                    if (p.pass == Pass::Door && !keys[static_cast<int>(p.key)]) continue;
                    visited[r.segment] = 1;
                    queue.push_back(r.segment);
                }
        }
        return visited;
    }

    const Blockout& b_;
    const Segments& segs_;
    const FaceMap& faces_;
    const std::vector<int>& where_;
};

Problem problem(std::string text, std::optional<std::string> about = std::nullopt) {
    return {std::move(text), false, std::move(about)};
}

// A place to a tenth of a unit, whole numbers without a fraction.
std::string placeText(V3 p) {
    auto n = [](double x) {
        const long long tenths = static_cast<long long>(roundHalfUp(x * 10));
        const std::string sign = tenths < 0 ? "-" : "";
        const long long a = tenths < 0 ? -tenths : tenths;
        return sign + std::to_string(a / 10) + (a % 10 ? "." + std::to_string(a % 10) : "");
    };
    return "(" + n(p.x) + ", " + n(p.y) + ", " + n(p.z) + ")";
}

bool isBoss(const Thing& t) {
    return t.kind == ThingKind::Robot && t.type >= 0 &&
           t.type < static_cast<int>(ROBOTS.size()) && ROBOTS[t.type].boss;
}

// Where player 0 starts: the first start placed as a thing that lies in a segment, else the
// level's own first start (the first box, plain rooms before walled ones).
int startSegment(const Blockout& b, const Segments& segs, const std::vector<int>& where) {
    for (std::size_t i = 0; i < b.things.size(); ++i)
        if (b.things[i].kind == ThingKind::Start && where[i] >= 0) return where[i];
    std::unordered_map<const Room*, int> first;
    for (std::size_t i = 0; i < segs.size(); ++i)
        if (segs[i].room && !segs[i].around) first.try_emplace(segs[i].room.get(), static_cast<int>(i));
    int walledFirst = -1;
    for (const RoomRef& r : b.rooms) {
        const auto it = first.find(r.get());
        if (it == first.end()) continue;
        if (!walled(*r)) return it->second;
        if (walledFirst < 0) walledFirst = it->second;
    }
    return walledFirst;
}

void outOfPlace(const Blockout& b, const std::vector<int>& where, std::vector<Problem>& out) {
    for (std::size_t i = 0; i < b.things.size(); ++i) {
        const Thing& t = b.things[i];
        if (t.kind == ThingKind::Unknown || where[i] >= 0) continue;
        const auto solid = std::find_if(b.rooms.rbegin(), b.rooms.rend(), [&](const RoomRef& r) {
            if (!r->solid || !real(*r)) return false;
            const Span s = span(*r);
            for (int k = 0; k < 3; ++k)
                if (t.at[k] < s.lo[k] || t.at[k] > s.hi[k]) return false;
            return true;
        });
        const std::string name = thingName(t) + " at " + placeText(t.at);
        out.push_back(problem(solid != b.rooms.rend()
                                  ? name + " is inside " + (*solid)->name + ": move it out into the room."
                                  : name + " isn't in any room: move it into one.",
                              t.id));
    }
}

}  // namespace

void thingProblems(const Blockout& b, const Segments& segs, const FaceMap& faces,
                   std::vector<Problem>& out) {
    const bool doors = std::any_of(b.rooms.begin(), b.rooms.end(),
                                   [](const RoomRef& r) { return doored(*r); });
    // A block-out with neither things nor doors isn't being made finishable yet.
    if (b.things.empty() && !doors) return;
    const std::vector<int> where = thingSegments(b, segs);
    outOfPlace(b, where, out);

    int reactors = 0, objects = 0, reactorAt = -1;
    for (std::size_t i = 0; i < b.things.size(); ++i) {
        const Thing& t = b.things[i];
        if (where[i] < 0 || t.kind == ThingKind::Start) continue;
        ++objects;
        if (t.kind == ThingKind::Reactor && reactors++ == 0) reactorAt = where[i];
        if (isBoss(t) && reactorAt < 0) reactorAt = where[i];
    }
    const bool boss = std::any_of(b.things.begin(), b.things.end(), isBoss);
    objects += MAX_PLAYER_STARTS;  // the starts, at most
    if (reactors == 0 && !boss)
        out.push_back(problem("Players can't finish this level: it has no reactor."));
    if (reactors > 1)
        out.push_back(problem("The level has " + std::to_string(reactors) +
                              " reactors: the game only uses the first. Delete the others."));
    if (objects > GAME_OBJECT_LIMIT)
        out.push_back(problem("The level has up to " + std::to_string(objects) +
                              " objects with its player starts: the game loads at most " +
                              std::to_string(GAME_OBJECT_LIMIT) + "."));

    // The exit's doorway, by the segments a ship leaves the mine from.
    std::vector<int> exitSides;
    const Room* exitBox = nullptr;
    for (std::size_t n = 0; n < segs.size(); ++n)
        for (int side = 0; side < 6; ++side)
            for (const SideRef& r : faces.sidesAt(static_cast<int>(n), side)) {
                if (r.segment == static_cast<int>(n)) continue;
                const Passage p = passage(segs[n], segs[r.segment], side);
                if (p.pass == Pass::Exit && segs[n].room.get() != p.door) {
                    exitSides.push_back(static_cast<int>(n));
                    if (!exitBox) exitBox = p.door;
                }
                break;
            }
    if (exitSides.empty())
        out.push_back(problem("Players can't finish this level: it has no exit. Make a box's sides "
                              "\"exit\" where it runs into a room."));
    // The game's own check of a level takes the exit trigger on one doorway only; the reactor
    // opens at most REACTOR_LINK_LIMIT exit walls in any case.
    if (exitSides.size() > 1)
        out.push_back(problem("The exit opens through " + std::to_string(exitSides.size()) +
                                  " segment sides: the game takes an exit through one. Let the exit box "
                                  "meet one room, through a doorway no larger than a segment.",
                              exitBox ? std::optional<std::string>(exitBox->id) : std::nullopt));

    const int start = startSegment(b, segs, where);
    if (start < 0) return;
    const Flight flight(b, segs, faces, where);
    std::array<bool, 4> keys{true, false, false, false};
    const std::vector<char> before = flight.from(start, false, keys);
    if (reactorAt >= 0 && !before[reactorAt])
        out.push_back(problem("Players can't reach the reactor from the start: open the way to it "
                              "through rooms and doors they can pass."));
    if (!exitSides.empty() && (reactorAt < 0 || before[reactorAt])) {
        const std::vector<char> after = flight.from(start, true, keys);
        if (std::none_of(exitSides.begin(), exitSides.end(), [&](int s) { return after[s]; }))
            out.push_back(problem("Players can't reach the exit from the start: open the way to it "
                                  "through rooms and doors they can pass.",
                                  exitBox ? std::optional<std::string>(exitBox->id) : std::nullopt));
    }
    // Keys found by the end of both searches; a door whose key never turns up stays shut.
    for (const RoomRef& r : b.rooms) {
        const DoorKey key = doorKeyOf(*r);
        if (key == DoorKey::None || keys[static_cast<int>(key)]) continue;
        out.push_back(problem(r->name + " needs the " + KEY_NAMES[static_cast<int>(key)] +
                                  " key, and players can't reach one before it.",
                              r->id));
    }
}

}  // namespace cubrik::problems_detail
