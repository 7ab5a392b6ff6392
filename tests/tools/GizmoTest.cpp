/*
 * Checks the gizmo shapes and hover picking for the move and turn handles. Move-part hover names
 * the part the way wheelAxes reads it, so the centre handle lets the wheel act on all three axes.
 * Turn hover gives a ring index that ringName turns into a name.
 */
#include "cubrik/tools/Gizmo.h"

#include <map>

#include <gtest/gtest.h>

#include "Helpers.h"
#include "cubrik/tools/WheelResize.h"

namespace cubrik::tools::test {
namespace {

TEST(Gizmo, ArrowsRunAlongTheViewsAxes) {
    V3 m{10, 20, 30};
    GizmoShape s = moveGizmo(m);
    std::map<std::string_view, V3> shafts;
    // Single-letter parts are the axis shafts; their unit directions are collected by name.
    for (const GizmoLine& l : s.lines)
        if (l.part.size() == 1) shafts[l.part] = unit(l.b - l.a);
    EXPECT_EQ(shafts["X"], (V3{1, 0, 0}));
    EXPECT_EQ(shafts["Y"], (V3{0, 1, 0}));
    EXPECT_EQ(shafts["Z"], (V3{0, 0, -1}));  // the view's z runs against the level's
    EXPECT_FALSE(s.triangles.empty());
    // The turn gizmo draws 192 lines, 64 for each of three rings.
    EXPECT_EQ(turnGizmo(m).lines.size(), 3u * 64u);
}

TEST(Gizmo, HoverNamesThePartAsTheWheelReadsIt) {
    V3 m{0, 0, 0};
    // Rays go straight down the y axis (down) or along minus z (along). The centre hits XYZ, a
    // point 0.6 sizes out along one axis hits that shaft, and 0.3 along two axes hits their plane
    // handle. A point 0.6 out on two axes misses. Z is found at negative z because the view's z
    // runs against the level's.
    const double g = GIZMO_SIZE;
    auto down = [](double x, double z) { return Ray{{x, 500, z}, {0, -1, 0}}; };
    auto along = [](double x, double y) { return Ray{{x, y, 500}, {0, 0, -1}}; };
    struct Case {
        Ray ray;
        std::optional<std::string_view> part;
    } cases[] = {
        {down(0, 0), "XYZ"},
        {down(0.6 * g, 0), "X"},
        {down(0, -0.6 * g), "Z"},
        {along(0, 0.6 * g), "Y"},
        {down(0.3 * g, -0.3 * g), "XZ"},
        {along(0.3 * g, 0.3 * g), "XY"},
        {Ray{{500, 0.3 * g, -0.3 * g}, {-1, 0, 0}}, "YZ"},
        {down(0.6 * g, 0.6 * g), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part.value_or("none"));
        // A tolerance of 0.05 sizes around each part.
        auto part = hoverMovePart(m, c.ray, 0.05 * g);
        EXPECT_EQ(part ? std::optional(nameOf(*part)) : std::nullopt, c.part);
    }
    EXPECT_EQ(wheelAxes(nameOf(*hoverMovePart(m, down(0, 0), 1))), (std::array{true, true, true}));
}

TEST(Gizmo, HoverFindsTheRing) {
    V3 m{0, 0, 0};
    const double r = 0.9 * GIZMO_SIZE;
    auto down = [](double x, double z) { return Ray{{x, 500, z}, {0, -1, 0}}; };
    // With r = 0.9 sizes, looking down y, a point at 45 degrees on radius r hits ring 1 face-on.
    // Points 0.5 r out along x or z hit rings 2 and 0 edge-on. (0.3 r, 0.3 r), about 0.42 r out,
    // hits none.
    EXPECT_EQ(hoverTurnRing(m, down(r * 0.7071, r * 0.7071), 1), 1);  // face-on
    EXPECT_EQ(hoverTurnRing(m, down(0.5 * r, 0), 1), 2);              // edge-on
    EXPECT_EQ(hoverTurnRing(m, down(0, 0.5 * r), 1), 0);
    EXPECT_FALSE(hoverTurnRing(m, down(0.3 * r, 0.3 * r), 1));
    EXPECT_EQ(ringName(2), "Z");
}

}  // namespace
}  // namespace cubrik::tools::test
