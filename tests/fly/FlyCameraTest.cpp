/*
 * Tests the fly-through camera on corridor levels. startCamera picks a start from the player
 * objects, or else falls back to segment 0. flyFrame moves the camera at a fixed speed in its own
 * axes and rolls it. dragTurn and pinchMove handle touch input, poses round trip through cameraAt,
 * and farPlane grows with the level. Each test builds CollisionTables from the same level and
 * passes them in.
 */
#include "cubrik/fly/FlyCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Corridor.h"

namespace cubrik {
namespace {

using namespace test;

// Compares each component separately, with a default tolerance of 1e-9.
void expectNear(V3 a, V3 b, double eps = 1e-9) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The player with id 0 is used even though it is listed second. Its third orientation row (-1,0,0)
// becomes forward, and its first row becomes right. Position and segment 2 come from that player.
TEST(FlyCamera, StartsAtPlayerZeroLookingAlongItsThirdRow) {
    TexturedLevel l = corridor(3);
    // Right +z (view), up +y, forward -x: looking back down the corridor.
    l.objects = {player(0, {10, 10, -10}, {1, 0, 0, 0, 1, 0, 0, 0, -1}, 1),
                 player(2, {50, 12, -9}, {0, 0, -1, 0, 1, 0, -1, 0, 0}, 0)};
    const CollisionTables t = makeCollisionTables(l);
    const FlyCamera c = startCamera(l, t);
    expectNear(c.pos, {50, 12, -9});
    expectNear(c.forward(), {-1, 0, 0});
    expectNear(c.up(), {0, 1, 0});
    expectNear(c.right(), {0, 0, -1});
    EXPECT_EQ(c.segment, 2);
}

// When the player's orientation is zero, has forward parallel to up, or holds a NaN, the camera
// goes to the middle of segment 0 instead. It faces side 2, the first side of that segment with a
// child.
TEST(FlyCamera, WithoutAUsablePlayerItStartsInSegmentZeroFacingItsFirstOpening) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        std::vector<LevelObject> objects;
    } cases[] = {
        {"no player", {}},
        {"a zero orientation", {player(1, {30, 10, -10}, {0, 0, 0, 0, 0, 0, 0, 0, 0})}},
        {"a forward along the up", {player(1, {30, 10, -10}, {1, 0, 0, 0, 1, 0, 0, 2, 0})}},
        {"a NaN in the orientation", {player(1, {30, 10, -10}, {1, 0, 0, 0, nan, 0, 0, 0, -1})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TexturedLevel l = corridor(3);
        l.objects = c.objects;
        const FlyCamera cam = startCamera(l, makeCollisionTables(l));
        expectNear(cam.pos, {10, 10, -10});
        expectNear(cam.forward(), {1, 0, 0});  // side 2, the first with a child
        expectNear(cam.up(), {0, 1, 0});
        EXPECT_EQ(cam.segment, 0);
    }
    // A box with no opening looks at side 4 (level +z, view -z).
    TexturedLevel box = corridor(1);
    const FlyCamera cam = startCamera(box, makeCollisionTables(box));
    expectNear(cam.forward(), {0, 0, -1});
}

// Both players stand at x = 30. The segment comes from that position (box 1), not from the stored
// 4000 or -5. A position above every box gives -1.
TEST(FlyCamera, APlayersSegmentOutOfRangeIsOnlyAHint) {
    TexturedLevel l = corridor(3);
    l.objects = {player(4000, {30, 10, -10}), player(-5, {30, 10, -10}, {1, 0, 0, 0, 1, 0, 0, 0, -1}, 1)};
    EXPECT_EQ(startCamera(l, makeCollisionTables(l)).segment, 1);
    l.objects = {player(0, {30, 90, -10})};
    EXPECT_EQ(startCamera(l, makeCollisionTables(l)).segment, -1);  // outside every segment
}

// Twenty boxes leave room to move without reaching a wall. The quaternion turns forward to +x. A
// step of 4 in 0.05 s is 80 units per second, shift triples it, and a 0.5 s frame is clamped to
// 0.1 s, giving 8. Forward plus right moves at that same speed along the diagonal.
TEST(FlyCamera, HeldKeysMoveAtTheirSpeedInTheCamerasAxes) {
    TexturedLevel l = corridor(20);
    const CollisionTables t = makeCollisionTables(l);
    const FlyCamera start = cameraAt({{10, 10, -10}, {0, -std::sqrt(0.5), 0, std::sqrt(0.5)}}, t, 0);
    expectNear(start.forward(), {1, 0, 0});
    const struct {
        const char* what;
        std::vector<FlyKey> keys;
        bool shift;
        double seconds;
        V3 moved;
    } cases[] = {
        {"forward", {FlyKey::Forward}, false, 0.05, {4, 0, 0}},
        {"forward fast", {FlyKey::Forward}, true, 0.05, {12, 0, 0}},
        {"a long frame counts as 0.1 s", {FlyKey::Forward}, false, 0.5, {8, 0, 0}},
        {"back", {FlyKey::Back}, false, 0.05, {-4, 0, 0}},
        {"forward and back cancel", {FlyKey::Forward, FlyKey::Back}, false, 0.05, {0, 0, 0}},
        {"up", {FlyKey::Up}, false, 0.05, {0, 4, 0}},
        {"right and forward together at one speed", {FlyKey::Forward, FlyKey::Right}, false, 0.05,
         {4 * std::sqrt(0.5), 0, 4 * std::sqrt(0.5)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FlyCamera cam = start;
        HeldKeys keys;
        for (FlyKey k : c.keys) keys.set(k, true);
        keys.shift = c.shift;
        const bool moved = flyFrame(cam, t, keys, c.seconds);
        // flyFrame returns false when the keys cancel and nothing changes.
        EXPECT_EQ(moved, !(c.moved == V3{}));
        expectNear(cam.pos - start.pos, c.moved, 1e-6);
    }
    FlyCamera cam = start;
    HeldKeys roll;
    roll.set(FlyKey::RollPlus, true);
    // A roll of 0.16 rad in 0.1 s is 1.6 rad/s about forward, which stays fixed. With no keys
    // held, the frame reports no change.
    EXPECT_TRUE(flyFrame(cam, t, roll, 0.1));
    expectNear(cam.forward(), {1, 0, 0}, 1e-9);
    EXPECT_NEAR(std::acos(dot(cam.up(), {0, 1, 0})), 0.16, 1e-9);
    EXPECT_FALSE(flyFrame(cam, t, HeldKeys{}, 0.1));
}

// A drag of 100 pixels turns 0.45 rad about the camera's own up or right axis. Measured from -z,
// the default camera's forward.
TEST(FlyCamera, DraggingTurnsAboutTheCamerasOwnAxes) {
    FlyCamera c;
    dragTurn(c, 100, 0);  // right: turns right
    EXPECT_NEAR(std::atan2(c.forward().x, -c.forward().z), 0.45, 1e-9);
    FlyCamera d;
    dragTurn(d, 0, 100);  // down: looks down
    EXPECT_NEAR(d.forward().y, -std::sin(0.45), 1e-9);
}

// With the identity quaternion, forward is -z, and a pinch of 5 moves 3 units. A large pinch stops
// within one step of 3 units short of the wall at z = -20.
TEST(FlyCamera, PinchingMovesAlongTheForwardAxisWithCollision) {
    const CollisionTables t = makeCollisionTables(corridor(1));
    FlyCamera c = cameraAt({{10, 10, -10}, {0, 0, 0, 1}}, t, 0);
    pinchMove(c, t, 5);
    expectNear(c.pos, {10, 10, -13}, 1e-9);
    pinchMove(c, t, 100);
    EXPECT_LE(c.pos.z, -15);
    EXPECT_GE(c.pos.z, -17);
}

// A hint of -1 still finds segment 1 for x = 25. pose() gives back position and quaternion to
// within 1e-12. usablePose refuses a zero quaternion and any value that is not finite.
TEST(FlyCamera, PosesRoundTripAndUnusableOnesAreRefused) {
    const CollisionTables t = makeCollisionTables(corridor(2));
    const CameraPose pose{{25, 5, -5}, {0, std::sin(0.3), 0, std::cos(0.3)}};
    const FlyCamera c = cameraAt(pose, t, -1);
    EXPECT_EQ(c.segment, 1);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(c.pose().pos[k], pose.pos[k], 1e-12);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(c.pose().quat[k], pose.quat[k], 1e-12);
    EXPECT_TRUE(usablePose(pose));
    EXPECT_FALSE(usablePose({{0, 0, 0}, {0, 0, 0, 0}}));
    EXPECT_FALSE(usablePose({{0, std::numeric_limits<double>::infinity(), 0}, {0, 0, 0, 1}}));
    EXPECT_FALSE(usablePose({{0, 0, 0}, {0, std::numeric_limits<double>::quiet_NaN(), 0, 1}}));
}

// A small level gets a far plane of 2000, and a radius of 1000 raises it to 4000.
TEST(FlyCamera, TheFarPlaneGrowsWithTheLevel) {
    TexturedLevel l;
    l.radius = 100;
    EXPECT_EQ(farPlane(l), 2000);
    l.radius = 1000;
    EXPECT_EQ(farPlane(l), 4000);
}

}  // namespace
}  // namespace cubrik
