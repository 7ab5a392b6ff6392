#pragma once
// Putting things in the level (the reactor, robots, powerups, hostages, player starts) and
// changing them: each edit gives a new state with the thing to select, as the box tools do.
#include <optional>
#include <string_view>

#include "cubrik/builder/Blockout.h"
#include "cubrik/doc/Ids.h"
#include "cubrik/tools/Edit.h"
#include "cubrik/tools/Placement.h"

namespace cubrik::tools {

// How far a new thing is put from the face it's placed on, so that it stands in the room rather
// than in its wall.
inline constexpr double THING_CLEARANCE = 10;
// How far along x a duplicate goes.
inline constexpr double THING_COPY_STEP = 20;

inline constexpr std::string_view NO_SUCH_THING = "Select a thing first.";
inline constexpr std::string_view TOO_MANY_THINGS = "A level holds up to 2000 things.";

// Half the size of a thing's marker in the edit view: what a click picks it by.
double markerReach(const Thing& t);
// The way a thing faces, a unit vector in the level's axes.
V3 facingOf(const Thing& t);
// The id of the thing whose marker the ray meets first, or none.
std::optional<std::string> pickThing(const Blockout& b, const Ray& ray);

// A thing dragged by its marker: it moves in the plane through where it was grabbed that faces
// the camera, its place snapped to the grid.
struct ThingDrag {
    V3 start;    // the thing's place when grabbed
    V3 grabbed;  // the point of the marker the pointer grabbed
    V3 normal;   // the plane's normal: the camera's direction of view
    double facing = 0;  // the thing's facing when grabbed
};
// Where the dragged thing goes for the pointer's ray; none when the ray misses the plane.
std::optional<V3> dragThing(const ThingDrag& drag, const Ray& ray, int grid);

// With the turn handles chosen, a drag across a thing's marker turns it: this many degrees a
// pixel, in steps of THING_TURN_STEP.
inline constexpr double THING_TURN_PER_PIXEL = 1;
inline constexpr double THING_TURN_STEP = 15;
// The facing after a drag of `pixels` to the right (negative: left) from `start`, within -180
// (left out) to 180 degrees.
double turnedFacing(double start, double pixels);

// The thing with that id, or none.
const Thing* thingOf(const Blockout& b, std::string_view id);

// Where a new thing goes for the pointer: by the face under it, on the side of it that lies in a
// room (past a room's face seen from outside, before a wall seen from inside or a solid's
// face); else on the ground. None when neither is in sight or the place lies past the level's
// bounds.
std::optional<V3> placeThing(const Blockout& b, const PointerView& pointer, const std::optional<BoxHit>& hit);

// The state with `t` added at the end of the things with a new id, selected.
Result<ToolEdit> addThing(const BlockoutRef& b, Thing t, const IdSource& ids);
// The state with the thing of t's id given t's fields (kept within the level's bounds, the
// facing within -180 to 180 degrees).
Result<ToolEdit> changeThing(const BlockoutRef& b, const Thing& t);
// A copy beside it (along x), selected.
Result<ToolEdit> duplicateThing(const BlockoutRef& b, std::string_view id, const IdSource& ids);
Result<ToolEdit> deleteThing(const BlockoutRef& b, std::string_view id);
// A copy of a copied thing, selected: beside the thing it was copied from while that is still
// where it was (past earlier pastes), else where it was (after Cut).
Result<ToolEdit> pasteThing(const BlockoutRef& b, const Thing& copied, const IdSource& ids);

}  // namespace cubrik::tools
