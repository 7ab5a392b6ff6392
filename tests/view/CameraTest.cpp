/*
 * Tests the camera's free functions: framing boxes in named views, orbiting, zooming, panning,
 * rays and projection, the orthographic switch, posing and coming back from a flight. Most tests
 * start from firstCamera, change it in place and measure the outcome with project, rayAt and the
 * quaternion's forward, up and right axes. The helpers project a box's corners into a 1000 by 700
 * view to find how much of it the box fills.
 */
#include "cubrik/view/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace cubrik;
using namespace cubrik::view;

namespace {

constexpr ViewSize VIEW{1000, 700};

void expectNear(V3 a, V3 b, double eps = 1e-6) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The bounds start inverted, so the first projected corner sets all four.
struct Extent {
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
};

Extent extentOf(const Camera& c, const Span& b) {
    Extent e;
    for (int n = 0; n < 8; ++n) {
        // Bits 0, 1 and 2 of n pick hi or lo in x, y and z, so n 0 to 7 names each corner once;
        // for example n 5 is (hi.x, lo.y, hi.z).
        V3 p{n & 1 ? b.hi.x : b.lo.x, n & 2 ? b.hi.y : b.lo.y, n & 4 ? b.hi.z : b.lo.z};
        auto q = project(c, VIEW, p);
        EXPECT_TRUE(q);
        e.x0 = std::min(e.x0, q->x), e.x1 = std::max(e.x1, q->x);
        e.y0 = std::min(e.y0, q->y), e.y1 = std::max(e.y1, q->y);
    }
    return e;
}

// The share of the view's width and height the box's corners take, as the camera projects them.
std::pair<double, double> shareOf(const Camera& c, const Span& b) {
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (int n = 0; n < 8; ++n) {
        V3 p{n & 1 ? b.hi.x : b.lo.x, n & 2 ? b.hi.y : b.lo.y, n & 4 ? b.hi.z : b.lo.z};
        auto q = project(c, VIEW, p);
        EXPECT_TRUE(q);
        x0 = std::min(x0, q->x), x1 = std::max(x1, q->x);
        y0 = std::min(y0, q->y), y1 = std::max(y1, q->y);
    }
    // These are fractions of the view: a box spanning 500 by 350 pixels gives (0.5, 0.5).
    return {(x1 - x0) / VIEW.width, (y1 - y0) / VIEW.height};
}

}  // namespace

TEST(Camera, FramingAnEmptyLevelLooksAtTheDefaultBox) {
    // Level (0, 0, 0) to (200, 60, 200): in view axes z runs from -200 to 0.
    Camera c = firstCamera();
    ASSERT_TRUE(showView(c, VIEW, "persp", {}));
    auto [w, h] = shareOf(c, emptyLevelBox());
    // Whichever of width or height binds, the larger share should be FILL.
    EXPECT_NEAR(std::max(w, h), FILL, 0.01);
    // Four rounds of fitting centre the box's corners in the view, nearly.
    Extent e = extentOf(c, emptyLevelBox());
    EXPECT_NEAR((e.x0 + e.x1) / 2, VIEW.width / 2, 8);
    EXPECT_NEAR((e.y0 + e.y1) / 2, VIEW.height / 2, 8);
}

TEST(Camera, NamedViewsLookAlongTheirDirectionWithTheirUp) {
    Span box{{0, 0, -400}, {300, 100, 0}};
    for (const auto& v : NAMED_VIEWS) {
        SCOPED_TRACE(std::string(v.name));
        Camera c = firstCamera();
        ASSERT_TRUE(showView(c, VIEW, v.name, {box}));
        EXPECT_EQ(c.view, v.name);
        // Negated, the forward points from the target back toward the camera and should match the
        // view's direction. The up need only lean the right way.
        V3 back = forwardOf(c.quat) * -1.0;
        EXPECT_GT(dot(back, normalized(v.dir)), 0.999);
        EXPECT_GT(dot(upOf(c.quat), v.up), 0.8);
        EXPECT_NEAR(std::max(shareOf(c, box).first, shareOf(c, box).second), FILL, 0.03);
    }
    Camera c = firstCamera();
    // An unknown name is refused and leaves the view as it was, persp.
    EXPECT_FALSE(showView(c, VIEW, "sideways", {box}));
    EXPECT_EQ(c.view, "persp");
}

TEST(Camera, OrbitingUpwardStopsShortOfTheVerticalAndNeverFlips) {
    Camera c = firstCamera();
    V3 pivot = c.target;
    for (int dy : {3, -3}) {
        double steepest = 0;
        for (int i = 0; i < 400; ++i) {
            orbit(c, VIEW, pivot, 0, dy);
            V3 f = forwardOf(c.quat);
            steepest = std::max(steepest, std::abs(f.y));
            // Level: no roll, the camera's right stays horizontal and its up stays up.
            EXPECT_NEAR(rightOf(c.quat).y, 0, 1e-9);
            EXPECT_GT(upOf(c.quat).y, 0);
        }
        EXPECT_LE(steepest, STEEPEST);
        // The steepest forward stays at or below STEEPEST yet passes 0.99, so the limit is reached
        // but never passed.
        EXPECT_GT(steepest, 0.99);
    }
}

TEST(Camera, OrbitTurnsAboutThePivotAndPutsTheTargetAtItsDepth) {
    Camera c = firstCamera();
    V3 pivot{0, 0, 0};
    double before = length(c.pos - pivot);
    orbit(c, VIEW, pivot, 120, 35);
    EXPECT_NEAR(length(c.pos - pivot), before, 1e-6);
    V3 f = forwardOf(c.quat);
    // The target and the pivot lie at the same distance along the forward.
    EXPECT_NEAR(dot(c.target - c.pos, f), dot(pivot - c.pos, f), 1e-6);
    // One full turn of the view's least height in pixels is a whole turn about the up axis.
    Camera d = firstCamera();
    orbit(d, {800, 300}, d.target, ORBIT_LEAST_HEIGHT, 0);
    expectNear(d.pos, firstCamera().pos, 1e-6);
}

TEST(Camera, ZoomKeepsThePointUnderThePointer) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho);
        Camera c = firstCamera();
        setOrtho(c, ortho);
        Ray r = rayAt(c, VIEW, 700, 200);
        // Zooming by 0.8 toward a point 300 along the pointer's ray must leave it under pixel
        // (700, 200) in both projections.
        V3 point = r.at(300);
        zoomTowards(c, VIEW, point, 700, 200, 0.8);
        auto p = project(c, VIEW, point);
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->x, 700, 1e-6);
        EXPECT_NEAR(p->y, 200, 1e-6);
    }
}

TEST(Camera, RayAndProjectionAgree) {
    for (bool ortho : {false, true}) {
        Camera c = firstCamera();
        setOrtho(c, ortho);
        Ray r = rayAt(c, VIEW, 123, 456);
        auto p = project(c, VIEW, r.at(ortho ? 20500 : 500));
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->x, 123, 1e-6);
        EXPECT_NEAR(p->y, 456, 1e-6);
    }
}

TEST(Camera, OrthographicSwitchKeepsWhatIsSeenAtTheTarget) {
    Camera c = firstCamera();
    double dist = length(c.pos - c.target);
    double half = halfHeightAt(c, dist);
    setOrtho(c, true);
    // Zooming by 0.5 toward the target, after the switch to orthographic, takes zoom from 1 to 2.
    EXPECT_NEAR(halfHeightAt(c, 0), half, 1e-9);
    EXPECT_EQ(c.zoom, 1);
    auto p = project(c, VIEW, c.target);
    EXPECT_NEAR(p->x, VIEW.width / 2, 1e-6);
    zoomTowards(c, VIEW, c.target, 500, 350, 0.5);
    EXPECT_NEAR(c.zoom, 2, 1e-9);
    setOrtho(c, false);
    EXPECT_FALSE(c.ortho);
    expectNear(c.perspPos, c.pos);
}

TEST(Camera, PoseIsLevelledWithTheTargetAhead) {
    Camera c = firstCamera();
    Quat rolled = Quat::about({0, 0, 1}, 0.4) * Quat::about({1, 0, 0}, -0.3);
    setPose(c, {10, 20, 30}, rolled);
    expectNear(c.pos, {10, 20, 30});
    EXPECT_NEAR(rightOf(c.quat).y, 0, 1e-9);
    EXPECT_NEAR(length(c.target - c.pos), POSE_AHEAD, 1e-9);
    EXPECT_NEAR(dot(normalized(c.target - c.pos), forwardOf(c.quat)), 1, 1e-9);
}

// Back from a flight, the edit camera is the one that left: not the flight's turn (looking
// down, rolled), but moved to where the flight ended when it is a perspective one.
TEST(Camera, ComesBackFromAFlightAsItLeftMovedToWhereItEnded) {
    Camera before = firstCamera();
    const V3 ahead = before.target - before.pos;
    Camera top = firstCamera();
    showView(top, VIEW, "top", {});
    setOrtho(top, true);
    const struct {
        const char* what;
        Camera before;
        std::optional<V3> end;
        V3 pos;
    } cases[] = {
        {"moved to the end", before, V3{5, 40, -300}, {5, 40, -300}},
        {"no flight reported", before, std::nullopt, before.pos},
        {"an end that is no place", before, V3{NAN, 0, 0}, before.pos},
        {"the orthographic top view stays", top, V3{5, 40, -300}, top.pos},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fly-through left the camera looking down, rolled, somewhere else.
        Camera cam = c.before;
        cam.pos = {1, 2, 3};
        cam.quat = Quat::about({0, 0, 1}, 0.7) * Quat::about({1, 0, 0}, -1.4);
        comeBackFromFlight(cam, c.before, c.end);
        expectNear(cam.pos, c.pos);
        EXPECT_NEAR(dot(forwardOf(cam.quat), forwardOf(c.before.quat)), 1, 1e-9);
        EXPECT_NEAR(dot(upOf(cam.quat), upOf(c.before.quat)), 1, 1e-9);
        EXPECT_EQ(cam.ortho, c.before.ortho);
        // Only a perspective camera is also required to be level with firstCamera's target offset.
        if (!c.before.ortho) {
            EXPECT_NEAR(rightOf(cam.quat).y, 0, 1e-9);  // level
            expectNear(cam.target - cam.pos, ahead);
        }
    }
}

TEST(Camera, PivotFallsBackFromSceneToGroundToTarget) {
    Camera c = firstCamera();
    Ray down{{0, 100, 0}, {0, -1, 0}};
    // On a ray falling from y 100, a scene hit 10 along it gives y 90. Without a hit, 50 gives y
    // 50, and without either the ground gives y 0.
    expectNear(orbitPivot(c, down, 10, 50), {0, 90, 0});
    expectNear(orbitPivot(c, down, std::nullopt, 50), {0, 50, 0});
    expectNear(orbitPivot(c, down, std::nullopt, std::nullopt), {0, 0, 0});
    // This ray falls one unit in ten thousand, so it meets the ground only very far off, and the
    // pivot falls back to the target.
    Ray far{c.pos, normalized(V3{1, -0.0001, 0})};
    expectNear(orbitPivot(c, far, std::nullopt, std::nullopt), c.target);
}

TEST(Camera, BadSizesAndFarLevelsStayFinite) {
    // A level from -30000 to 30000 is framed whole; a zero-size view gives no numbers that aren't.
    Span huge{{-30000, -30000, -30000}, {30000, 30000, 30000}};
    Camera c = firstCamera();
    showView(c, VIEW, "persp", {huge});
    EXPECT_TRUE(finite(c.pos));
    auto p = project(c, VIEW, {0, 0, 0});
    ASSERT_TRUE(p);
    EXPECT_LT(p->depth, 1);
    Camera z = firstCamera();
    // A zero-size view, through framing, panning and orbiting, must leave the position and rays
    // finite.
    showView(z, {0, 0}, "top", {huge});
    pan(z, {0, 0}, 5, 5);
    orbit(z, {0, 0}, z.target, 3, 3);
    EXPECT_TRUE(finite(z.pos));
    EXPECT_TRUE(finite(rayAt(z, {0, 0}, 0, 0).dir));
}
