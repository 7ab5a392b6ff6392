/*
 * These tests cover the handle math: moveBox snaps a box to a target for its middle on the grid,
 * GizmoMoveDrag follows the pointer along an arrow or across a plane, ResizeDrag moves one face,
 * and pickResizeHandle finds the handle a ray meets. A drag is started from a camera and a first
 * ray, then updated with later rays. The start gives nothing when its axis points at the camera or
 * its plane is seen edge-on. Other cases check the clamp to 30000 either way, and NaN and grazing
 * rays.
 */
#include "cubrik/tools/Handles.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Helpers.h"

namespace cubrik::tools::test {
namespace {

TEST(MoveHandle, CornerRoundsToTheGridAndTheHandleFollows) {
    Room a = box("a", 0, 0, 0, 40, 20, 30);
    V3 middle = middleOf(a);  // 20, 10, 15
    struct Case {
        V3 offset;
        int grid;
        std::array<int, 3> corner;
        bool changed;
    } cases[] = {
        {{200, 0, 0}, 20, {200, 0, 0}, true},  // ten grid steps
        {{9, -9, 0}, 20, {0, 0, 0}, false},    // too little to move
        {{10, -10, 0}, 20, {20, 0, 0}, true},  // halves upward: -0.5 steps is 0
        {{10, -11, 0}, 20, {20, -20, 0}, true},
        {{0, 0, 0}, 20, {0, -0, 0}, false},    // 15 - 15 = 0 on z, any grid
        {{3, 3, 3}, 1, {3, 3, 3}, true},
    };
    // The expected corner is middle + offset minus half the size, rounded to the grid. For {10,
    // -11} the x offset is 30 - 20 = 10, half a step, which rounds up to 20. The y offset is -1 -
    // 10 = -11, or -0.55 steps, which rounds to -20.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << " " << c.offset.y << " at " << c.grid);
        MoveStep step = moveBox(a, middle + c.offset, c.grid);
        EXPECT_EQ((std::array{step.room.x, step.room.y, step.room.z}), c.corner);
        EXPECT_EQ(step.changed, c.changed);
        // The returned handle is the new room's middle, moved or not, and the width 40 is kept.
        EXPECT_EQ(step.handle, middleOf(step.room));
        EXPECT_EQ(boxOf(step.room)[3], 40);
    }
}

TEST(MoveHandle, KeptWithinTheBounds) {
    Room a = box("a", 0, 0, 0, 40, 20, 30);
    // A target 1e12 away puts the corner at the bound, 30000 or -30000 on each axis.
    MoveStep far = moveBox(a, {1e12, -1e12, 5}, 20);
    EXPECT_EQ((std::array{far.room.x, far.room.y, far.room.z}), (std::array{30000, -30000, 0}));
    // A NaN target reports no change and returns the room equal to the input.
    MoveStep broken = moveBox(a, {std::numeric_limits<double>::quiet_NaN(), 0, 0}, 20);
    EXPECT_FALSE(broken.changed);
    EXPECT_EQ(broken.room, a);
}

TEST(GizmoMove, ArrowsMoveAlongTheirAxisOnly) {
    ViewCamera cam = lookingAt({-100, 150, -200}, {20, 10, 15});
    V3 middle{20, 10, 15};
    // The drag starts with the pointer on the middle. Moving the pointer 55 along x and 30 along y
    // changes only x.
    auto drag = GizmoMoveDrag::start(GizmoPart::X, middle, pointerAt(cam, middle).ray, cam);
    ASSERT_TRUE(drag);
    auto moved = drag->update(pointerAt(cam, middle + V3{55, 30, 0}).ray);
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->y, 10, 1e-9);
    EXPECT_NEAR(moved->z, 15, 1e-9);
    EXPECT_GT(moved->x, 20);
    // The plane handle moves across its plane, the centre with the pointer.
    auto plane = GizmoMoveDrag::start(GizmoPart::XZ, middle, pointerAt(cam, middle).ray, cam);
    ASSERT_TRUE(plane);
    auto across = plane->update(pointerAt(cam, middle + V3{30, 0, -40}).ray);
    ASSERT_TRUE(across);
    // The XZ plane passes through the middle at y 10, so the ray through middle + {30, 0, -40}
    // meets it at that point, giving {50, 10, -25}.
    EXPECT_NEAR(across->x, 50, 1e-9);
    EXPECT_NEAR(across->y, 10, 1e-9);
    EXPECT_NEAR(across->z, -25, 1e-9);
    auto centre = GizmoMoveDrag::start(GizmoPart::XYZ, middle, pointerAt(cam, middle).ray, cam);
    ASSERT_TRUE(centre);
    // Only that the centre handle gives some point for a pointer moved straight up is checked.
    EXPECT_TRUE(centre->update(pointerAt(cam, middle + V3{0, 40, 0}).ray));
    EXPECT_EQ(nameOf(GizmoPart::XYZ), "XYZ");
}

TEST(GizmoMove, NoDragAlongAnArrowPointingAtTheCamera) {
    // The camera looks along +z straight through the middle, so the Z arrow points at it and the
    // XZ plane is edge-on. Both are refused, while XY, which faces the camera, starts.
    ViewCamera cam = lookingAt({20, 10, -200}, {20, 10, 15});
    V3 middle{20, 10, 15};
    EXPECT_FALSE(GizmoMoveDrag::start(GizmoPart::Z, middle, pointerAt(cam, middle).ray, cam));
    EXPECT_FALSE(GizmoMoveDrag::start(GizmoPart::XZ, middle, pointerAt(cam, middle).ray, cam));
    EXPECT_TRUE(GizmoMoveDrag::start(GizmoPart::XY, middle, pointerAt(cam, middle).ray, cam));
}

// A resize drag of face on box a, seen by cam, pulled by offset at grid g.
std::optional<Room> resized(const Room& a, FaceId face, const ViewCamera& cam, V3 offset, int g) {
    // Starts at the face's middle, then updates once with the ray through the offset point; a
    // refused start gives nothing.
    V3 handle = faceMiddle(a, face);
    auto drag = ResizeDrag::start(a, face, pointerAt(cam, handle).ray, cam);
    if (!drag) return std::nullopt;
    return drag->update(pointerAt(cam, handle + offset).ray, a, g);
}

TEST(ResizeHandle, SizesAndPlaces) {
    Room a = box("a", 0, 0, 0, 40, 40, 40);
    ViewCamera front = lookingAt({20, 60, -300}, {20, 20, 20});
    struct Case {
        FaceId face;
        V3 offset;
        int grid;
        std::optional<std::array<int, 6>> expected;
    } cases[] = {
        {FaceId::XPlus, {30, 0, 0}, 20, std::array{0, 0, 0, 80, 40, 40}},
        {FaceId::XPlus, {-100, 0, 0}, 20, std::array{0, 0, 0, 20, 40, 40}},
        {FaceId::XPlus, {-100, 0, 0}, 5, std::array{0, 0, 0, 5, 40, 40}},
        {FaceId::YPlus, {0, 22, 0}, 10, std::array{0, 0, 0, 40, 60, 40}},
        {FaceId::YMinus, {0, -22, 0}, 10, std::array{0, -20, 0, 40, 60, 40}},
        {FaceId::XPlus, {9, 0, 0}, 20, std::nullopt},  // rounds to no change
    };
    // XPlus pulled 30 at grid 20 moves the face from 40 to 70, which rounds to 80. Pulled -100,
    // the width stops at one step: 20 at grid 20, 5 at grid 5. YMinus pulled -22 at grid 10 puts
    // the bottom at -20 with the top kept at 40, so h is 60.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << idOf(c.face) << " by " << c.offset.x << c.offset.y);
        auto next = resized(a, c.face, front, c.offset, c.grid);
        EXPECT_EQ(next ? std::optional(boxOf(*next)) : std::nullopt, c.expected);
    }
    // A box smaller than the grid step is never made smaller.
    Room small = box("s", 0, 0, 0, 3, 40, 40);
    EXPECT_FALSE(resized(small, FaceId::XPlus, front, {-50, 0, 0}, 20));
}

TEST(ResizeHandle, NoDragLookingAlongTheFacesNormal) {
    Room a = box("a", 0, 0, 0, 40, 40, 40);
    // The camera looks along +x, the XMinus face's normal, so any plane holding that normal is
    // seen edge-on.
    ViewCamera along = lookingAt({-300, 20, 20}, {0, 20, 20});
    V3 handle = faceMiddle(a, FaceId::XMinus);
    EXPECT_FALSE(ResizeDrag::start(a, FaceId::XMinus, pointerAt(along, handle).ray, along));
    EXPECT_TRUE(ResizeDrag::start(a, FaceId::YPlus, pointerAt(along, handle).ray, along));
    // With the camera moved 5 in z, the face starts, and its plane's unit normal has no x part.
    auto drag = ResizeDrag::start(a, FaceId::XMinus, pointerAt(along, handle).ray,
                                  lookingAt({-300, 20, 25}, {0, 20, 20}));
    ASSERT_TRUE(drag);
    EXPECT_NEAR(length(drag->planeNormal()), 1, 1e-12);
    EXPECT_NEAR(drag->planeNormal().x, 0, 1e-12);  // holds the face's normal
    Room turnedSolid = solid("t", 0, 0, 0, 40, 40, 40);
    turnedSolid.rot = {0, 0, 45};
    // Size drags are refused for a solid turned 45 degrees about z.
    EXPECT_FALSE(ResizeDrag::start(turnedSolid, FaceId::YPlus, pointerAt(along, handle).ray, along));
}

TEST(ResizeHandle, KeptWithinTheBounds) {
    Room a = box("a", -29990, 0, 0, 40, 40, 40);
    ViewCamera front = lookingAt({-29970, 20, -300}, {-29970, 20, 20});
    // The box starts 10 inside the -30000 bound. Pulling the left face 1000 outward stops it at
    // -30000.
    auto left = resized(a, FaceId::XMinus, front, {-1000, 0, 0}, 20);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->x, -30000);
    EXPECT_EQ(left->x + left->w, -29950);  // the opposite face stays put
    // Far past the largest size: a ray nearly along the plane.
    V3 handle = faceMiddle(a, FaceId::XPlus);
    auto drag = ResizeDrag::start(a, FaceId::XPlus, pointerAt(front, handle).ray, front);
    ASSERT_TRUE(drag);
    // A ray only 1e-9 off the plane's direction meets it very far away, and the width is clamped
    // to 30000.
    auto far = drag->update(Ray{front.pos, unit(V3{1, 0, 1e-9})}, a, 20);
    ASSERT_TRUE(far);
    EXPECT_EQ(far->w, 30000);
    // A ray away from the plane gives nothing.
    EXPECT_FALSE(drag->update(Ray{front.pos, {0, 0, -1}}, a, 20));
}

TEST(ResizeHandle, PicksTheNearestHandle) {
    Room a = box("a", 0, 0, 0, 40, 40, 40);
    // The XPlus handle's cube runs from 38.5 to 41.5 around its face middle (40, 20, 20), so the
    // ray at (39, 21) meets it. The ray at (10, 10) meets no handle.
    EXPECT_EQ(pickResizeHandle(a, Ray{{20, 20, -100}, {0, 0, 1}}), FaceId::ZMinus);
    EXPECT_EQ(pickResizeHandle(a, Ray{{20, 100, 20}, {0, -1, 0}}), FaceId::YPlus);
    EXPECT_EQ(pickResizeHandle(a, Ray{{39, 21, -100}, {0, 0, 1}}), FaceId::XPlus);
    EXPECT_FALSE(pickResizeHandle(a, Ray{{10, 10, -100}, {0, 0, 1}}));
    Span handle = resizeHandle(a, FaceId::XPlus);
    EXPECT_EQ(handle.lo, (V3{38.5, 18.5, 18.5}));
}

}  // namespace
}  // namespace cubrik::tools::test
