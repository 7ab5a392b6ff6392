/*
 * Tests the thing edits. Each takes a shared level state and returns either nothing or a result
 * holding the new state and selection, and the tests feed that result into the next call. The
 * edits covered are placing along the pointer's ray, picking a marker, dragging, turning, and
 * adding, changing, duplicating, pasting and deleting. The last test drives the same edits through
 * an Editor and a CommandRunner.
 */
#include "cubrik/tools/ThingEdits.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "Helpers.h"
#include "cubrik/state/Commands.h"
#include "cubrik/tools/EditCommands.h"

namespace cubrik::tools::test {
namespace {

Thing reactor(V3 at) {
    Thing t;
    t.kind = ThingKind::Reactor;
    t.at = at;
    return t;
}

TEST(ThingEdits, PlacedOnTheRoomsSideOfTheFaceUnderThePointerElseOnTheGround) {
    // A room 0..100 with a pillar 40..60 in the middle; the camera looks along +z.
    const Blockout b = *stateOf({box("room", 0, 0, 0, 100, 100, 100), solid("pillar", 40, 0, 40, 20, 100, 20)});
    struct Case {
        const char* what;
        V3 camera, point;
        double z;  // where the thing goes along the ray
    };
    // Each ray runs along +z at height 50. The expected z is the face's z shifted by
    // THING_CLEARANCE: past a room face met from outside, before a wall met from inside or a
    // solid's face.
    const Case cases[] = {
        {"a room's face seen from outside: past it", {20, 50, -200}, {20, 50, 0}, THING_CLEARANCE},
        {"a wall seen from inside: before it", {20, 50, 10}, {20, 50, 100}, 100 - THING_CLEARANCE},
        {"a solid's face: before it", {50, 50, 10}, {50, 50, 40}, 40 - THING_CLEARANCE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ViewCamera cam = lookingAt(c.camera, c.point);
        auto at = placeThing(b, pointerAt(cam, c.point), BoxHit{0, c.point, {0, 0, -1}});
        ASSERT_TRUE(at);
        EXPECT_NEAR(at->z, c.z, 1e-9);
        EXPECT_NEAR(at->y, 50, 1e-9);
    }

    // With no hit, this ray meets the ground at the origin, and the thing is raised
    // THING_CLEARANCE above it.
    const ViewCamera above = lookingAt({0, 100, -100}, {0, 0, 0});
    auto ground = placeThing(b, pointerAt(above, {0, 0, 0}), std::nullopt);
    ASSERT_TRUE(ground);
    EXPECT_NEAR(ground->y, THING_CLEARANCE, 1e-9);

    // This ray climbs from y 100 toward y 200, so it never reaches the ground, and with no hit
    // there is nowhere to place the thing.
    const ViewCamera sky = lookingAt({0, 100, 0}, {0, 200, 10});
    EXPECT_FALSE(placeThing(b, pointerAt(sky, {0, 200, 10}), std::nullopt)) << "nothing in sight";
    // x 40000 lies past the 30000 bound that changeThing clamps to below, so even a supplied hit
    // is refused.
    BoxHit far{0, {40000, 0, 0}, {1, 0, 0}};
    EXPECT_FALSE(placeThing(b, pointerAt(sky, {0, 200, 10}), far)) << "past the level's bounds";
}

TEST(ThingEdits, AClickPicksTheNearestMarkerOnTheRay) {
    auto b = stateOf({box("a", 0, 0, 0, 100, 100, 100)});
    auto one = addThing(b, reactor({50, 50, 80}), countingIds());
    ASSERT_TRUE(one);
    Thing robot = reactor({50, 52, 30});
    robot.kind = ThingKind::Robot;
    auto two = addThing(one->state, robot, countingIds());
    ASSERT_TRUE(two);
    const Blockout& level = *two->state;
    // The reactor sits at z 80 and the robot at z 30, so a ray heading +z meets the robot first
    // and one heading -z meets the reactor first.
    EXPECT_EQ(pickThing(level, Ray{{50, 50, -100}, {0, 0, 1}}), level.things[1].id) << "the nearer one";
    EXPECT_EQ(pickThing(level, Ray{{50, 50, 200}, {0, 0, -1}}), level.things[0].id);
    EXPECT_EQ(pickThing(level, Ray{{50, 90, -100}, {0, 0, 1}}), std::nullopt) << "passes above both";
    EXPECT_EQ(pickThing(level, Ray{{50, 50, 95}, {0, 0, 1}}), std::nullopt) << "both behind";
}

TEST(ThingEdits, ADragMovesInThePlaneFacingTheCameraOnTheGrid) {
    // Seen from the front (looking along +z): x and y move, z stays, even off the grid.
    const ThingDrag drag{{50, 50, 33}, {52, 51, 33}, {0, 0, 1}};
    auto to = dragThing(drag, Ray{{80, 40, -100}, {0, 0, 1}}, 10);
    ASSERT_TRUE(to);
    EXPECT_EQ(*to, (V3{80, 40, 33}));  // 78, 39 snapped
    EXPECT_FALSE(dragThing(drag, Ray{{80, 40, -100}, {1, 0, 0}}, 10)) << "parallel to the plane";
    EXPECT_FALSE(dragThing(drag, Ray{{80, 40, 100}, {0, 0, 1}}, 10)) << "the plane behind";
    EXPECT_FALSE(dragThing(drag, Ray{{40000, 40, -100}, {0, 0, 1}}, 10)) << "past the bounds";
}

TEST(ThingEdits, ADragWithTheTurnHandlesTurnsInSteps) {
    struct Case {
        double start, pixels, facing;
    };
    // The cases fit the pixels taken as degrees, rounded to 15-degree steps, added to the start
    // and wrapped into (-180, 180]. Thus 8 px gives 15 but 7 gives 0, -100 px gives -105 so 90
    // ends at -15, and 170 + 30 = 200 wraps to -160.
    const Case cases[] = {
        {0, 7, 0}, {0, 8, 15}, {90, -100, -15}, {170, 30, -160}, {-165, -15, 180}, {45, 315, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.pixels) + " px");
        const double f = turnedFacing(c.start, c.pixels);
        EXPECT_EQ(f, c.facing);
        EXPECT_FALSE(std::signbit(f) && f == 0);
    }
}

TEST(ThingEdits, AddChangeDuplicateDeleteKeepIdsFreshAndPlacesInBounds) {
    auto b = stateOf({box("n1", 0, 0, 0, 100, 100, 100)});
    // The point rounds to whole units, (10, 21, 0), and the z of -0.2 must come out as +0, not -0.
    auto added = addThing(b, reactor({10.4, 20.6, -0.2}), countingIds());
    ASSERT_TRUE(added);
    ASSERT_EQ(added->state->things.size(), 1u);
    const Thing& t = added->state->things[0];
    EXPECT_EQ(t.id, "n2") << "n1 is a box's";
    EXPECT_EQ(added->selection, "n2");
    EXPECT_EQ(t.at, (V3{10, 21, 0}));
    EXPECT_FALSE(std::signbit(t.at.z));

    Thing moved = t;
    // x 1e9 is clamped to 30000, and a facing of 630 wraps to 630 - 720 = -90.
    moved.at = {1e9, 5, 5};
    moved.facing = 630;
    auto changed = changeThing(added->state, moved);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->state->things[0].at.x, 30000);
    EXPECT_EQ(changed->state->things[0].facing, -90) << "as the Inspector's field shows it";

    // From x 30000, one THING_COPY_STEP further would leave the bounds, so the copy steps the
    // other way.
    auto copy = duplicateThing(changed->state, "n2", countingIds());
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->state->things.size(), 2u);
    EXPECT_EQ(copy->state->things[1].at.x, 30000 - THING_COPY_STEP) << "stays inside the bounds";
    EXPECT_EQ(copy->state->things[1].kind, ThingKind::Reactor);

    auto gone = deleteThing(copy->state, "n2");
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->state->things.size(), 1u);
    EXPECT_EQ(deleteThing(gone->state, "n2").message(), NO_SUCH_THING);
    EXPECT_EQ(gone->state->rooms, b->rooms) << "the boxes are shared, untouched";
}

// Pasted again and again near the level's edge, every copy finds a place of its own: along x
// while there is room, then back the other way.
TEST(ThingEdits, PastesNearTheEdgeNeverStack) {
    for (double from : {0.0, 29975.0, 29980.0, 29995.0, 30000.0, -30000.0}) {
        SCOPED_TRACE(from);
        auto b = stateOf({box("n1", 0, 0, 0, 100, 100, 100)});
        Thing copied = reactor({from, 50, 50});
        auto added = addThing(b, copied, countingIds());
        ASSERT_TRUE(added);
        BlockoutRef state = added->state;
        for (int n = 0; n < 4; ++n) {
            // Each paste copies the same first thing, so each copy needs an x distinct from every
            // earlier one, not only from its source.
            auto pasted = pasteThing(state, state->things[0], countingIds());
            ASSERT_TRUE(pasted);
            state = pasted->state;
        }
        std::vector<double> xs;
        for (const Thing& t : state->things) {
            EXPECT_TRUE(POSITION_BOUND.holds(t.at.x)) << t.at.x;
            xs.push_back(t.at.x);
        }
        std::sort(xs.begin(), xs.end());
        // After sorting, equal x values sit side by side, so adjacent_find reaching the end means
        // all five differ.
        EXPECT_EQ(std::adjacent_find(xs.begin(), xs.end()), xs.end()) << "two things share x " << from;
    }
}

TEST(ThingEdits, ASelectedThingIsDeletedDuplicatedAndUndoneLikeABox) {
    auto b = stateOf({box("a", 0, 0, 0, 100, 100, 100)});
    auto added = addThing(b, reactor({50, 50, 50}), countingIds());
    ASSERT_TRUE(added);
    Editor e(added->state);
    e.setReady();
    EditCommands edits(e, countingIds());
    CommandRunner runner(e, {.edit = &edits});
    e.select("n1");
    ASSERT_TRUE(e.selectedThing());
    EXPECT_FALSE(e.selectedRoom());
    runner.run(Command::Duplicate);
    EXPECT_EQ(e.present()->things.size(), 2u);
    // Copied twice, pasted twice: each copy beside the last, none on top of another.
    e.select("n1");
    ASSERT_TRUE(runner.run(Command::Copy));
    EXPECT_FALSE(e.clipboard());
    runner.run(Command::Paste);
    runner.run(Command::Paste);
    ASSERT_EQ(e.present()->things.size(), 4u);
    // The duplicate took one step from n1's x of 50 and each paste one more, so the last sits at
    // 50 + 3 steps and is selected.
    EXPECT_EQ(e.present()->things[3].at.x, 50 + 3 * THING_COPY_STEP);
    EXPECT_EQ(e.selection(), e.present()->things[3].id);
    runner.run(Command::Undo);
    runner.run(Command::Undo);
    e.select("n2");  // the duplicate
    EXPECT_TRUE(runner.run(Command::Delete));
    EXPECT_EQ(e.present()->things.size(), 1u);
    // Deleting the selected thing clears the selection. The undo below brings the thing back.
    EXPECT_FALSE(e.selection());
    EXPECT_TRUE(runner.run(Command::Undo));
    EXPECT_EQ(e.present()->things.size(), 2u);
}

}  // namespace
}  // namespace cubrik::tools::test
