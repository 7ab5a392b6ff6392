// Doors, the reactor and the exit while a level is flown.
#include "cubrik/fly/FlyState.h"

#include <gtest/gtest.h>

#include "Corridor.h"

namespace cubrik {
namespace {

using namespace test;

// Three boxes in a row with a door between the first two: segment 0's side 2 and segment 1's
// side 0, the walls at x = 20.
TexturedLevel doorway(int flags) {
    TexturedLevel l = corridor(3);
    for (int side : {2, 6}) {
        l.wallType[side] = WALL_DOOR;
        l.base[side] = 5;
        l.overlay[side] = 7;
        l.doorWalls.push_back({side, flags, 1});
    }
    return l;
}

struct Flight {
    TexturedLevel level;
    CollisionTables t;
    FlyState state;
    Placed at;

    Flight(TexturedLevel l, V3 start) : level(std::move(l)), t(makeCollisionTables(level)), state(level) {
        at = {start, findSegment(t, start, -1)};
        state.applyTo(t);
    }
    static void add(FlyChange& all, FlyChange c) {
        all.doors |= c.doors;
        all.things |= c.things;
        all.notice |= c.notice;
    }
    // Time passing with the camera still, in frames of 1/8 s (sums of them are exact).
    FlyChange wait(double seconds) {
        FlyChange all;
        for (double s = 0; s < seconds; s += 0.125) add(all, state.advance(t, at, at, 0.125));
        return all;
    }
    // The camera put somewhere, as a pose set from outside does.
    FlyChange moveTo(V3 p) {
        const Placed before = at;
        at = {p, findSegment(t, p, at.segment)};
        return state.advance(t, before, at, 0);
    }
    // Held keys: `frames` frames of 1/60 s, each moving by `each` with collision.
    FlyChange fly(V3 each, int frames) {
        FlyChange all;
        for (int i = 0; i < frames; ++i) {
            const Placed before = at;
            at = moveWithCollision(t, at, each);
            add(all, state.advance(t, before, at, 1.0 / 60));
        }
        return all;
    }
    const Door& door() const { return state.doors().at(0); }
    bool passable() const { return t.side(0, 2).passable && t.side(1, 0).passable; }
    bool shut() const { return !t.side(0, 2).passable && !t.side(1, 0).passable; }
};

TEST(FlyState, ADoorIsBothItsWallsAndShutUntilFlownAt) {
    Flight f(doorway(WALL_FLAG_AUTO), {10, 10, -10});
    ASSERT_EQ(f.state.doors().size(), 1u);
    EXPECT_EQ(f.door().sides, (std::array<int, 2>{2, 6}));
    EXPECT_TRUE(f.door().autoClose);
    EXPECT_FALSE(f.door().locked);
    EXPECT_TRUE(f.shut());
    // Held against it from the middle of the box: the camera stops short of it while it opens
    // (a second), then flies through into the last box.
    f.fly({1.5, 0, 0}, 50);
    EXPECT_LE(f.at.pos.x, 17);
    EXPECT_EQ(f.at.segment, 0);
    EXPECT_EQ(f.door().phase, DoorPhase::Opening);
    EXPECT_GT(f.state.openness(2), 0.5);
    EXPECT_EQ(f.state.openness(6), f.state.openness(2));
    f.fly({1.5, 0, 0}, 60);
    EXPECT_EQ(f.door().phase, DoorPhase::Open);
    EXPECT_EQ(f.at.segment, 2);
}

TEST(FlyState, AnAutoDoorOpensOverASecondAndClosesFiveSecondsAfterTheCameraLeft) {
    Flight f(doorway(WALL_FLAG_AUTO), {10, 10, -10});
    EXPECT_FALSE(f.wait(1).doors);  // 10 units off: too far to open it
    EXPECT_EQ(f.door().phase, DoorPhase::Closed);
    f.moveTo({16, 10, -10});
    EXPECT_EQ(f.door().phase, DoorPhase::Opening);
    EXPECT_TRUE(f.wait(0.5).doors);
    EXPECT_DOUBLE_EQ(f.door().open, 0.5);
    EXPECT_TRUE(f.shut());
    f.wait(0.5);
    EXPECT_EQ(f.door().phase, DoorPhase::Open);
    EXPECT_TRUE(f.passable());
    EXPECT_TRUE(f.state.busy());  // waiting to close

    f.moveTo({35, 10, -10});
    EXPECT_EQ(f.at.segment, 1);
    f.wait(DOOR_WAIT_SECONDS - 0.125);
    EXPECT_EQ(f.door().phase, DoorPhase::Open);
    f.wait(0.125);
    EXPECT_EQ(f.door().phase, DoorPhase::Closing);
    EXPECT_TRUE(f.shut());
    f.wait(0.5);
    EXPECT_DOUBLE_EQ(f.door().open, 0.5);
    f.wait(0.5);
    EXPECT_EQ(f.door().phase, DoorPhase::Closed);
    EXPECT_EQ(f.door().open, 0);
    EXPECT_FALSE(f.state.busy());
}

TEST(FlyState, ADoorNeverClosesOnTheCamera) {
    Flight f(doorway(WALL_FLAG_AUTO), {16, 10, -10});
    f.wait(1.25);
    ASSERT_EQ(f.door().phase, DoorPhase::Open);
    // In the doorway, just past the door: it stays open however long the camera stays.
    f.moveTo({21, 10, -10});
    f.wait(30);
    EXPECT_EQ(f.door().phase, DoorPhase::Open);
    // Away it starts closing; coming back into the doorway opens it again from where it was.
    f.moveTo({35, 10, -10});
    f.wait(DOOR_WAIT_SECONDS + 0.25);
    EXPECT_EQ(f.door().phase, DoorPhase::Closing);
    EXPECT_DOUBLE_EQ(f.door().open, 0.75);
    f.moveTo({25, 10, -10});
    EXPECT_EQ(f.door().phase, DoorPhase::Opening);
    f.wait(0.25);
    EXPECT_EQ(f.door().phase, DoorPhase::Open);
    EXPECT_TRUE(f.passable());
}

TEST(FlyState, ADoorThatIsNotAutoStaysOpen) {
    Flight f(doorway(0), {16, 10, -10});
    f.wait(1.25);
    f.moveTo({50, 10, -10});
    f.wait(30);
    EXPECT_EQ(f.door().phase, DoorPhase::Open);
    EXPECT_FALSE(f.state.busy());
}

TEST(FlyState, TheExitStaysShutUntilTheReactorIsDestroyedAndLeavingThroughItFinishes) {
    TexturedLevel l = doorway(WALL_FLAG_LOCKED);
    l.exitSides = {2};     // on segment 0's wall: segment 0 is the mine side
    l.reactorSides = {6};  // the reactor's record may name either wall
    LevelObject reactor;
    reactor.type = OBJ_REACTOR;
    reactor.pos = {50, 10, -10};
    reactor.segment = 2;
    l.objects = {reactor};
    Flight f(std::move(l), {10, 10, -10});
    EXPECT_TRUE(f.door().locked);
    EXPECT_TRUE(f.door().reactorOpens);

    const FlyChange atIt = f.fly({1.5, 0, 0}, 180);
    EXPECT_LE(f.at.pos.x, 17);
    EXPECT_EQ(f.door().phase, DoorPhase::Closed);
    EXPECT_TRUE(atIt.notice);
    EXPECT_EQ(f.state.notice(), NOTICE_EXIT_LOCKED);
    f.moveTo({10, 10, -10});
    f.wait(NOTICE_SECONDS);
    EXPECT_EQ(f.state.notice(), "");

    const FlyChange destroyed = f.state.destroyReactor();
    EXPECT_TRUE(destroyed.things && destroyed.notice);
    EXPECT_TRUE(f.state.reactorDestroyed());
    EXPECT_EQ(f.state.notice(), NOTICE_REACTOR_DESTROYED);
    EXPECT_FALSE(f.state.destroyReactor().things);
    EXPECT_EQ(f.state.notice(), NOTICE_REACTOR_ALREADY);
    EXPECT_EQ(f.door().phase, DoorPhase::Closed);  // unlocked, not opened: it opens when flown at

    for (int frame = 0; frame < 200 && f.door().phase != DoorPhase::Open; ++frame) f.fly({1.5, 0, 0}, 1);
    EXPECT_EQ(f.door().phase, DoorPhase::Open);
    EXPECT_LE(f.at.pos.x, 18.5);
    EXPECT_FALSE(f.state.finished());
    f.fly({1.5, 0, 0}, 10);
    EXPECT_EQ(f.at.segment, 1);
    EXPECT_TRUE(f.state.finished());
    EXPECT_EQ(f.state.notice(), NOTICE_LEVEL_FINISHED);
    // The exit isn't an auto door: it stays open behind the camera.
    f.moveTo({50, 10, -10});
    f.wait(30);
    EXPECT_EQ(f.door().phase, DoorPhase::Open);
}

TEST(FlyState, OnlyLeavingTheMineSideThroughTheExitFinishes) {
    TexturedLevel l = doorway(0);
    l.exitSides = {2};
    Flight f(std::move(l), {24, 10, -10});
    f.wait(1.25);
    f.moveTo({18, 10, -10});  // into segment 0 from the far side
    EXPECT_FALSE(f.state.finished());
    f.moveTo({22, 10, -10});
    EXPECT_TRUE(f.state.finished());
}

TEST(FlyState, ALockedDoorTheReactorDoesNotOpenStaysShut) {
    Flight f(doorway(WALL_FLAG_LOCKED), {16, 10, -10});
    f.state.destroyReactor();
    f.wait(0.125);
    EXPECT_EQ(f.door().phase, DoorPhase::Closed);
    EXPECT_EQ(f.state.notice(), NOTICE_DOOR_LOCKED);
}

TEST(FlyState, ALevelWithoutDoorsFliesAsBefore) {
    TexturedLevel l = corridor(3);
    l.wallType[2] = 3;  // an illusion
    l.wallType[6] = 3;
    const CollisionTables before = makeCollisionTables(l);
    Flight f(l, {10, 10, -10});
    EXPECT_TRUE(f.state.doors().empty());
    for (std::size_t i = 0; i < before.sides.size(); ++i) EXPECT_EQ(f.t.sides[i].passable, before.sides[i].passable);
    const FlyChange c = f.fly({1.5, 0, 0}, 60);
    EXPECT_FALSE(c.any());
    EXPECT_FALSE(f.state.busy());
    EXPECT_EQ(f.at.segment, 2);
}

TEST(FlyState, DoorWallsWithoutAPartnerOrASegmentBeyondAreHandled) {
    TexturedLevel l = corridor(3);
    l.wallType[2] = WALL_DOOR;    // its far wall is no door: a door of one wall
    l.wallType[0] = WALL_DOOR;    // segment 0's side 0 leads nowhere: no door
    l.wallType[8] = WALL_DOOR;    // segment 1's side 2, its far side beyond the level
    l.children[8] = 4000;
    l.doorWalls = {{2, WALL_FLAG_AUTO, 1}, {99999, WALL_FLAG_LOCKED, 1}};
    l.reactorSides = {-5, 1 << 30};
    l.exitSides = {1 << 30};
    Flight f(std::move(l), {16, 10, -10});
    ASSERT_EQ(f.state.doors().size(), 1u);
    EXPECT_EQ(f.door().sides, (std::array<int, 2>{2, -1}));
    EXPECT_EQ(f.state.openness(-1), 0);
    EXPECT_EQ(f.state.openness(1 << 30), 0);
    f.wait(1.25);
    EXPECT_EQ(f.door().phase, DoorPhase::Open);
    f.fly({1.5, 0, 0}, 60);
    EXPECT_EQ(f.at.segment, 1);
    EXPECT_FALSE(f.state.finished());
}

}  // namespace
}  // namespace cubrik
