/*
 * These tests drive HandleTool through hover, press, drag and release, using pointer rays aimed at
 * known world points, and check the rooms each drag returns. A drag returns a new room, or nothing
 * when the stepped result equals the room passed in, and returns nothing once the tool has been
 * released. Each test covers one handle kind: move, size or rotate, plus when handles show at all.
 */
#include "cubrik/tools/HandleTool.h"

#include <gtest/gtest.h>

#include "Helpers.h"

namespace cubrik::tools::test {
namespace {

// Builds the same ray that pointerAt builds, from the camera through p, so every event aims
// straight at a chosen world point.
HandleInput at(const ViewCamera& cam, V3 p) { return {pointerAt(cam, p).ray, cam, 600}; }

TEST(HandleTool, ADragAlongTheXArrowMovesTenSteps) {
    Room a = box("a", 0, 0, 0, 40, 40, 40);
    ViewCamera cam = lookingAt({20, 300, -300}, {20, 20, 20});
    V3 onArrow = middleOf(a) + V3{0.6 * GIZMO_SIZE, 0, 0};
    HandleTool tool;
    EXPECT_EQ(tool.hover(a, HandleKind::Move, at(cam, onArrow)).part, GizmoPart::X);
    ASSERT_TRUE(tool.press(a, HandleKind::Move, at(cam, onArrow)));
    Room present = a;
    for (int step = 1; step <= 10; ++step) {
        // Each target is 20 * step + 3 past the arrow point, 3 units beyond a whole number of
        // 20-unit grid steps. At step 10 it is 203 off, which the test expects to put the corner
        // at x 200.
        auto next = tool.drag(present, at(cam, onArrow + V3{20.0 * step + 3, 0, 0}), 20);
        ASSERT_TRUE(next);
        present = *next;
    }
    EXPECT_EQ(boxOf(present), (std::array{200, 0, 0, 40, 40, 40}));
    // Back where it began: the box is back too; a move within the step changes nothing.
    EXPECT_FALSE(tool.drag(present, at(cam, onArrow + V3{205, 0, 0}), 20));
    // Returning to the press point gives a room again, at x 0, because that differs from present
    // at x 200.
    EXPECT_EQ(tool.drag(present, at(cam, onArrow), 20)->x, 0);
    // Only the first release reports a drag ending; after it, drag gives nothing.
    EXPECT_TRUE(tool.release());
    EXPECT_FALSE(tool.release());
    EXPECT_FALSE(tool.drag(present, at(cam, onArrow), 20));
}

TEST(HandleTool, PressesOffTheHandlesStartNothing) {
    Room a = box("a", 0, 0, 0, 40, 40, 40);
    ViewCamera cam = lookingAt({20, 300, -300}, {20, 20, 20});
    HandleTool tool;
    EXPECT_FALSE(tool.press(a, HandleKind::Move, at(cam, {300, 0, 300})));
    EXPECT_FALSE(tool.dragging());
    // Rings only for solids; resize cubes not for turned solids.
    EXPECT_FALSE(handlesShow(a, HandleKind::Rotate));
    EXPECT_FALSE(tool.hover(a, HandleKind::Rotate, at(cam, middleOf(a))).any());
    Room s = solid("s", 0, 0, 0, 40, 40, 40);
    s.rot = {0, 30, 0};
    EXPECT_TRUE(handlesShow(s, HandleKind::Rotate));
    EXPECT_FALSE(handlesShow(s, HandleKind::Size));
}

TEST(HandleTool, ResizeAndTurnDrags) {
    Room a = solid("a", 0, 0, 0, 40, 40, 40);
    ViewCamera cam = lookingAt({20, 300, -300}, {20, 20, 20});
    HandleTool tool;
    V3 handle = faceMiddle(a, FaceId::YPlus);
    ASSERT_TRUE(tool.press(a, HandleKind::Size, at(cam, handle)));
    // Pulling the top face's middle up 40 at grid 20 takes the height from 40 to 80.
    auto taller = tool.drag(a, at(cam, handle + V3{0, 40, 0}), 20);
    ASSERT_TRUE(taller);
    EXPECT_EQ(taller->h, 80);
    tool.release();
    // From above, the ring about the view's y lies face-on.
    ViewCamera above = lookingAt({20, 400, 20.001}, {20, 20, 20});
    double r = 0.9 * GIZMO_SIZE;
    V3 m = middleOf(a);
    // Press and drag lie on the ring at radius r, 45 degrees either side of the x axis in the xz
    // plane, so the pointer sweeps a quarter turn. The test expects a 90 degree y rotation with
    // position and size unchanged.
    ASSERT_TRUE(tool.press(a, HandleKind::Rotate, at(above, m + V3{r * 0.7071, 0, -r * 0.7071})));
    auto turnedBox = tool.drag(a, at(above, m + V3{r * 0.7071, 0, r * 0.7071}), 20);
    ASSERT_TRUE(turnedBox);
    ASSERT_TRUE(turnedBox->rot);
    EXPECT_EQ(std::abs((*turnedBox->rot)[1]), 90);
    EXPECT_EQ(boxOf(*turnedBox), boxOf(a));
}

}  // namespace
}  // namespace cubrik::tools::test
