#include "cubrik/play/StartHere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cubrik/fly/Collision.h"
#include "cubrik/fly/FlyCamera.h"
#include "cubrik/fly/LevelReader.h"
#include "cubrik/game/BuildLevel.h"
#include "cubrik/game/LevelFile.h"

namespace cubrik {
namespace {

// Two rooms side by side: x 0..40 and 60..100, 40 high and deep, with nothing between them.
Level twoRooms() {
    auto b = std::make_shared<Blockout>();
    b->name = "Two";
    for (int i = 0; i < 2; ++i) {
        Room r;
        r.id = r.name = "r" + std::to_string(i);
        r.x = 60 * i;
        r.w = r.h = r.d = 40;
        b->rooms.push_back(std::make_shared<const Room>(r));
    }
    auto level = buildLevel(b);
    EXPECT_TRUE(level) << level.message();
    return *level;
}

// A turn of `degrees` about the view's y axis, as a camera hands it over.
ViewCamera turned(std::array<double, 3> pos, double degrees) {
    const double h = degrees * std::numbers::pi / 360;
    return {pos, {0, std::sin(h), 0, std::cos(h)}};
}

std::int32_t i32(const Bytes& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(b[at + i]) << (8 * i);
    return static_cast<std::int32_t>(v);
}

TEST(StartHere, CameraAxesBecomeLevelAxes) {
    struct Case {
        double degrees;
        V3 forward;
    } cases[] = {{0, {0, 0, 1}}, {90, {-1, 0, 0}}, {180, {0, 0, -1}}, {-90, {1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const StartPose p = levelPose(turned({1, 2, 3}, c.degrees));
        EXPECT_EQ(p.at, (V3{1, 2, -3}));
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(p.forward[k], c.forward[k], 1e-12);
            EXPECT_NEAR(p.up[k], k == 1 ? 1 : 0, 1e-12);
        }
    }
    // A turn that can't be normalised faces +z.
    const StartPose flat = levelPose({{0, 0, 0}, {0, 0, 0, 0}});
    EXPECT_EQ(flat.forward, (V3{0, 0, 1}));
}

TEST(StartHere, SegmentsHoldTheirInsideAndTheirSides) {
    const Level level = twoRooms();
    EXPECT_GE(segmentHolding(level, {10, 10, 10}), 0);
    EXPECT_GE(segmentHolding(level, {0, 0, 0}), 0);  // a corner of the level
    EXPECT_GE(segmentHolding(level, {99, 39, 39}), 0);
    for (V3 out : {V3{50, 10, 10}, V3{-0.01, 10, 10}, V3{10, 40.01, 10}, V3{10, 10, -1}})
        EXPECT_EQ(segmentHolding(level, out), -1) << out.x << " " << out.y << " " << out.z;
}

TEST(StartHere, TheFirstStartMovesToTheCameraFacingItsWay) {
    const Level level = twoRooms();
    // In the second room, looking along -x; the view's z is minus the level's.
    const ViewCamera camera = turned({75, 12, -25}, 90);
    auto moved = startFromHere(level, levelPose(camera));
    ASSERT_TRUE(moved) << moved.message();
    ASSERT_EQ(moved->objects.size(), level.objects.size());
    const Bytes& start = moved->objects[0].bytes;
    EXPECT_EQ(start[1], 0);  // player 0
    const int segment = start[6] | (start[7] << 8);
    EXPECT_EQ(segment, segmentHolding(level, {75, 12, 25}));
    EXPECT_EQ(i32(start, 8), 75 * 65536);
    EXPECT_EQ(i32(start, 12), 12 * 65536);
    EXPECT_EQ(i32(start, 16), 25 * 65536);
    // Rows right, up, forward: forward along -x, so right along +z.
    const std::int32_t expected[9] = {0, 0, 65536, 0, 65536, 0, -65536, 0, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(i32(start, 20 + 4 * i), expected[i]) << i;
    // The other start stays where it was.
    EXPECT_EQ(moved->objects[1].bytes, level.objects[1].bytes);

    // The fly-through, reading the written level, starts where the camera was, looking its way.
    auto file = writeLevelFile(*moved);
    ASSERT_TRUE(file);
    auto read = readTextured(*file);
    ASSERT_TRUE(read) << read.message();
    const FlyCamera fly = startCamera(*read, makeCollisionTables(*read));
    EXPECT_NEAR(fly.pos.x, 75, 1e-4);
    EXPECT_NEAR(fly.pos.y, 12, 1e-4);
    EXPECT_NEAR(fly.pos.z, -25, 1e-4);
    const V3 was = rotate(Quat{camera.quat[0], camera.quat[1], camera.quat[2], camera.quat[3]}, {0, 0, -1});
    EXPECT_GT(dot(fly.forward(), was), 0.9999);
}

TEST(StartHere, AStartOutsideTheLevelIsRefused) {
    const Level level = twoRooms();
    for (const ViewCamera& camera : {turned({50, 10, -10}, 0), turned({-220, 260, 260}, 30)}) {
        auto moved = startFromHere(level, levelPose(camera));
        ASSERT_FALSE(moved);
        EXPECT_EQ(moved.message(), "The camera is outside the level: move it into a room to play from there.");
    }
}

}  // namespace
}  // namespace cubrik
