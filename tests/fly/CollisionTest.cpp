#include "cubrik/fly/Collision.h"

#include <gtest/gtest.h>

#include "Corridor.h"

namespace cubrik {
namespace {

using namespace test;

// Moves as frames of `each` for `frames` times, as held keys do.
Placed hold(const CollisionTables& t, Placed at, V3 each, int frames) {
    for (int i = 0; i < frames; ++i) at = moveWithCollision(t, at, each);
    return at;
}

TEST(Collision, HoldingForwardAgainstAWallStopsAboutThreeUnitsShort) {
    const CollisionTables t = makeCollisionTables(corridor(1));
    // A step that would come nearer than 3 units loses its part towards the wall: the camera
    // stops within one step (2 units) of 3 short.
    const Placed end = hold(t, {{10, 10, -10}, 0}, {4, 0, 0}, 20);
    EXPECT_GE(end.pos.x, 15);
    EXPECT_LE(end.pos.x, 17);
    EXPECT_DOUBLE_EQ(end.pos.y, 10);
    EXPECT_DOUBLE_EQ(end.pos.z, -10);
    EXPECT_EQ(end.segment, 0);
}

TEST(Collision, HoldingForwardAndSidewaysSlidesAlongTheWall) {
    const CollisionTables t = makeCollisionTables(corridor(1));
    Placed at = hold(t, {{10, 10, -10}, 0}, {2, 0, -2}, 3);
    at = hold(t, at, {2, 0, -2}, 2);
    EXPECT_LE(at.pos.x, 17.05);
    EXPECT_LT(at.pos.z, -15);  // kept sliding deeper
    at = hold(t, at, {2, 0, -2}, 20);
    EXPECT_GE(at.pos.x, 15);
    EXPECT_LE(at.pos.x, 17);
    EXPECT_LE(at.pos.z, -15);  // into the corner, about 3 from both walls
    EXPECT_GE(at.pos.z, -17);
}

TEST(Collision, WhatTheCameraPassesAndWhatStopsIt) {
    const struct {
        const char* what;
        int wall;   // on the side between segments 0 and 1
        int child;  // of segment 0's side 2
        double x;   // where holding +x ends
        int segment;
    } cases[] = {
        {"an opening", -1, 1, 57, 2},
        {"an illusion", 3, 1, 57, 2},
        {"a door", 0, 1, 57, 2},
        {"a grate", WALL_CLOSED, 1, 17, 0},
        {"a closed door", WALL_DOOR, 1, 17, 0},
        {"a neighbour past the segment count", -1, 99, 17, 0},
        {"a negative neighbour", -1, -2, 17, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TexturedLevel l = corridor(3);
        l.wallType[2] = static_cast<std::int16_t>(c.wall);
        l.children[2] = c.child;
        const CollisionTables t = makeCollisionTables(l);
        const Placed end = hold(t, {{10, 10, -10}, 0}, {3, 0, 0}, 40);
        EXPECT_GE(end.pos.x, c.x - 2);
        EXPECT_LE(end.pos.x, c.x);
        EXPECT_EQ(end.segment, c.segment);
    }
}

TEST(Collision, ASideWithAMissingCornerIsNoWall) {
    TexturedLevel l = corridor(1);
    l.verts[1] = 65535;  // corner 1: sides 2, 3 and 5
    const CollisionTables t = makeCollisionTables(l);
    EXPECT_FALSE(t.side(0, 2).valid);
    EXPECT_TRUE(t.side(0, 0).valid);
    EXPECT_TRUE(inSegment(t, 0, {10, 10, -10}));
    // Through the right side, which has no plane, and out of the level.
    const Placed end = hold(t, {{10, 10, -10}, 0}, {3, 0, 0}, 10);
    EXPECT_GT(end.pos.x, 30);
}

TEST(Collision, FindingTheSegment) {
    const CollisionTables t = makeCollisionTables(corridor(3));
    EXPECT_EQ(findSegment(t, {50, 10, -10}, 0), 2);
    EXPECT_EQ(findSegment(t, {50, 10, -10}, 2), 2);
    EXPECT_EQ(findSegment(t, {50, 10, -10}, 99), 2);   // a hint out of range is no hint
    EXPECT_EQ(findSegment(t, {50, 10, -10}, -7), 2);
    EXPECT_EQ(findSegment(t, {20.3, 10, -10}, 1), 1);  // within the slack of both: the hint
    EXPECT_EQ(findSegment(t, {20.3, 10, -10}, -1), 0);
    EXPECT_EQ(findSegment(t, {50, 30, -10}, 0), -1);
    EXPECT_EQ(nearbySegments(t, 0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(nearbySegments(makeCollisionTables(corridor(5)), 2), (std::vector<int>{2, 1, 3, 0, 4}));
}

TEST(Collision, OutsideTheMoveIsFreeUntilTheCameraIsBackInside) {
    const CollisionTables t = makeCollisionTables(corridor(1));
    Placed at = moveWithCollision(t, {{10, 40, -10}, -1}, {0, -5, 0});
    EXPECT_EQ(at.segment, -1);
    EXPECT_DOUBLE_EQ(at.pos.y, 35);
    at = moveWithCollision(t, at, {0, -25, 0});
    EXPECT_EQ(at.segment, 0);
}

TEST(Collision, NearestPointOnATriangle) {
    const V3 a{0, 0, 0}, b{10, 0, 0}, c{0, 10, 0};
    EXPECT_EQ(nearestOnTriangle({2, 2, 5}, a, b, c), (V3{2, 2, 0}));
    EXPECT_EQ(nearestOnTriangle({-3, -3, 1}, a, b, c), a);
    EXPECT_EQ(nearestOnTriangle({20, -1, 0}, a, b, c), b);
    EXPECT_EQ(nearestOnTriangle({5, -4, 0}, a, b, c), (V3{5, 0, 0}));
    EXPECT_EQ(nearestOnTriangle({10, 10, 0}, a, b, c), (V3{5, 5, 0}));
    EXPECT_EQ(nearestOnTriangle({1, 1, 1}, a, a, a), a);
}

}  // namespace
}  // namespace cubrik
