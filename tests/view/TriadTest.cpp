#include "cubrik/view/Triad.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace cubrik;
using namespace cubrik::view;

TEST(Triad, SizeIsAQuarterOfTheSmallerSideWithinLimits) {
    struct Case {
        double w, h, size;
    } cases[] = {{1000, 400, 120}, {1000, 600, 144}, {2000, 1000, 176}, {0, 0, 120}};
    for (auto c : cases) EXPECT_DOUBLE_EQ(triadSize(c.w, c.h), c.size) << c.w << "x" << c.h;
}

TEST(Triad, DraggedIntoTheTopRightIsKeptFromThatCorner) {
    double size = 144;
    TriadPlace p = placeFromCorner({800, 40}, 1000, 600, size);
    EXPECT_TRUE(p.right);
    EXPECT_FALSE(p.bottom);
    EXPECT_DOUBLE_EQ(p.x, 1000 - 800 - size);
    EXPECT_DOUBLE_EQ(p.y, 40);
    // The window grows: the triad keeps its distance from the top right corner.
    Point c = triadCorner(p, 1400, 900, size);
    EXPECT_DOUBLE_EQ(1400 - (c.x + size), 1000 - (800 + size));
    EXPECT_DOUBLE_EQ(c.y, 40);
}

TEST(Triad, DefaultIsTheBottomLeftCorner) {
    TriadPlace p = defaultTriadPlace(150);
    EXPECT_FALSE(p.right);
    EXPECT_TRUE(p.bottom);
    EXPECT_DOUBLE_EQ(p.x, 8 + 150 * (1 - TRIAD_INNER) / 2);
    Point c = triadCorner(p, 1000, 600, 150);
    EXPECT_DOUBLE_EQ(c.y, 600 - p.y - 150);
}

TEST(Triad, StoredPlacesRoundTripAndBadOnesAreRefused) {
    TriadPlace p{30, 40, true, false};
    EXPECT_EQ(triadPlaceFromText(toJson(p).dump()), p);
    for (const char* bad : {"", "{}", R"({"x":"3","y":4})", R"({"x":3,"y":1e999})",
                            R"({"x":3,"y":4,"right":"yes"})", "[1,2]"})
        EXPECT_FALSE(triadPlaceFromText(bad)) << bad;
}

TEST(Triad, PartsUnderThePointer) {
    double size = 150;
    Camera front = firstCamera();
    showView(front, {800, 600}, "front", {});
    // Looking at the front face head on: its middle is the square's middle.
    EXPECT_EQ(triadPartAt(front, size, size / 2, size / 2), TriadPart::Front);
    EXPECT_EQ(triadPartAt(front, size, 2, 2), std::nullopt);
    EXPECT_EQ(triadPartAt(front, size, -5, 20), std::nullopt);
    Camera c = triadCamera(front);
    for (TriadPart a : {TriadPart::X, TriadPart::Z}) {
        auto p = project(c, {size, size}, arrowEnd(a));
        ASSERT_TRUE(p);
        EXPECT_EQ(triadPartAt(front, size, p->x, p->y), a);
    }
    EXPECT_EQ(viewOf(TriadPart::Y), "back");
    EXPECT_EQ(viewOf(TriadPart::Z), "top");
}

// Seen from above, the up arrow's round label stood on the Top face's name. From every side a
// face is named from, its name stays clear of the arrows' labels, as near its face's middle as
// that allows.
TEST(Triad, FaceNamesStayClearOfTheArrowLabels) {
    const double size = 144, halfW = 11, halfH = 5;  // "Top" in the triad's small bold type
    int moved = 0;
    for (int yaw = 0; yaw < 360; yaw += 15)
        for (int pitch = -80; pitch <= 80; pitch += 10) {
            Camera main = firstCamera();
            main.quat = Quat::about({0, 1, 0}, yaw * PI / 180) * Quat::about({1, 0, 0}, pitch * PI / 180);
            const Camera tc = triadCamera(main);
            const std::pair<TriadPart, V3> faces[] = {{TriadPart::Right, {1, 0, 0}}, {TriadPart::Left, {-1, 0, 0}},
                                                      {TriadPart::Top, {0, 1, 0}},   {TriadPart::Bottom, {0, -1, 0}},
                                                      {TriadPart::Front, {0, 0, 1}}, {TriadPart::Back, {0, 0, -1}}};
            for (const auto& [face, n] : faces) {
                if (dot(n, normalized(tc.pos)) < 0.35) continue;  // named only when turned to the camera
                auto at = faceLabelAt(main, size, face, halfW, halfH);
                ASSERT_TRUE(at);
                EXPECT_FALSE(touchesArrowLabel(main, size, *at, halfW, halfH))
                    << "yaw " << yaw << " pitch " << pitch << " " << labelOf(face);
                EXPECT_GE(at->x, 0);
                EXPECT_LE(at->x, size);
                EXPECT_GE(at->y, 0);
                EXPECT_LE(at->y, size);
            }
            // Where the Top face's middle is under the up arrow's label, its name moved off it.
            auto middle = project(tc, {size, size}, V3{0, TRIAD_CUBE / 2, 0});
            if (middle && touchesArrowLabel(main, size, {middle->x, middle->y}, halfW, halfH)) ++moved;
        }
    EXPECT_GT(moved, 0);  // the fault's own views are among them
}
