#include "cubrik/tools/Placement.h"

#include <cmath>

#include <gtest/gtest.h>

#include "Helpers.h"

namespace cubrik::tools::test {
namespace {

NewPrimitiveForm snapped(bool on) {
    NewPrimitiveForm form;
    form.snap = on;
    return form;
}

// A hit on the top of the first room, seen from straight above at a height.
std::optional<Placement> onTop(const Blockout& b, V3 hit, bool snapping, double above = 160) {
    ViewCamera cam = lookingAt(hit + V3{0, above, 0.001}, hit);
    return placeNewBox(b, snapped(snapping), 20, pointerAt(cam, hit), BoxHit{0, hit, {0, 1, 0}});
}

TEST(Placement, SnapLinesUpWithTheRoomsSideNearItsCorner) {
    // A room whose side (130) is off the grid: the grid alone puts the box at 80..120.
    auto b = stateOf({box("hall", 0, 0, 0, 130, 40, 130)});
    auto off = onTop(*b, {111, 40, 111}, false);
    auto on = onTop(*b, {111, 40, 111}, true);
    ASSERT_TRUE(off && on);
    EXPECT_EQ(off->x, 80);
    EXPECT_EQ(on->x, 90);  // 90..130: flush with the side
    EXPECT_EQ(on->z, 90);
    EXPECT_FALSE(off->marker);
    ASSERT_TRUE(on->marker);
    EXPECT_EQ(*on->marker, (V3{130, 40, 130}));  // the winning marks, on the face's plane
}

TEST(Placement, SnapReachIsTwelvePixelsAtTheHit) {
    auto b = stateOf({box("hall", 0, 0, 0, 120, 40, 120)});
    // A pixel covers d / 400 units here: 12 pixels are 3 units at 100 away, too little for
    // the middle mark 3 units off at 99, enough at 101.
    EXPECT_EQ(onTop(*b, {57, 40, 57}, true, 99)->x, 20);
    EXPECT_EQ(onTop(*b, {57, 40, 57}, true, 101)->x, 40);
}

TEST(Placement, AgainstASideFaceKeepsWithinTheFacesHeight) {
    Room hall = box("hall", 0, 0, 0, 100, 60, 100);
    hall.theme = ThemeId::Tech;
    auto b = stateOf({hall});
    ViewCamera cam = lookingAt({300, 30, 50}, {100, 30, 50});
    struct Case {
        V3 hit, normal;
        int height;
        std::array<int, 3> place;
    } cases[] = {
        {{100, 55, 50}, {1, 0, 0}, 40, {100, 20, 20}},  // high side: starts at the face
        {{100, 5, 50}, {1, 0, 0}, 40, {100, 0, 20}},    // kept above the face's bottom
        {{100, 55, 50}, {1, 0, 0}, 80, {100, 0, 20}},   // taller than the face: its bottom
        {{0, 55, 50}, {-1, 0, 0}, 40, {-40, 20, 20}},   // low side: ends at the face
        {{50, 30, 0}, {0, 0.2, -0.9}, 40, {20, 0, -40}},  // the normal's biggest part decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hit.x << " " << c.hit.y << " " << c.normal.x);
        NewPrimitiveForm form = snapped(false);
        form.h = c.height;
        auto p = placeNewBox(*b, form, 20, pointerAt(cam, c.hit), BoxHit{0, c.hit, c.normal});
        ASSERT_TRUE(p);
        EXPECT_EQ((std::array{p->x, p->y, p->z}), c.place);
        EXPECT_EQ(p->axis, c.normal.z != 0 ? 2 : 0);
        EXPECT_EQ(p->theme, ThemeId::Tech);
    }
}

TEST(Placement, TurnedSolidIsTakenAsItsUnturnedBox) {
    Room pillar = solid("pillar", 0, 0, 0, 40, 40, 40);
    pillar.rot = {0, 45, 0};
    auto b = stateOf({pillar});
    // The hit lies on the turned mesh; the normal is in the solid's own frame.
    V3 hit{48, 20, 20};
    ViewCamera cam = lookingAt({200, 20, 20}, hit);
    auto p = placeNewBox(*b, snapped(false), 20, pointerAt(cam, hit), BoxHit{0, hit, {1, 0, 0}});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 40);
}

TEST(Placement, SolidInARoomKeepsInsideIt) {
    auto b = stateOf({box("hall", 0, 0, 0, 30, 100, 200)});
    NewPrimitiveForm form = withSolid(snapped(false), true);
    form.w = form.h = form.l = 60;
    // From inside, looking at the far wall (z 200) a little to the side.
    ViewCamera cam = lookingAt({15, 50, 20}, {25, 60, 200});
    PointerView pointer = pointerAt(cam, {25, 60, 200});
    auto p = placeNewBox(*b, form, 20, pointer, BoxHit{0, {15, 50, 0}, {0, 0, -1}});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->axis, 2);
    EXPECT_EQ(p->w, 30);           // no wider than the room
    EXPECT_EQ(p->z + p->d, 200);   // flush with the far wall
    EXPECT_EQ(p->x, 0);
    EXPECT_GE(p->y, 0);
    EXPECT_LE(p->y + p->h, 100);
}

TEST(Placement, SolidAgainstASolidGoesOutside) {
    auto b = stateOf({solid("block", 0, 0, 0, 40, 40, 40)});
    NewPrimitiveForm form = withSolid(snapped(false), true);
    V3 hit{20, 40, 20};
    ViewCamera cam = lookingAt({20, 200, 20.001}, hit);
    auto p = placeNewBox(*b, form, 20, pointerAt(cam, hit), BoxHit{0, hit, {0, 1, 0}});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->y, 40);
}

TEST(Placement, OnTheGround) {
    auto b = stateOf({});
    ViewCamera cam = lookingAt({0, 100, 0}, {57, 0, 33});
    auto p = placeNewBox(*b, snapped(true), 20, pointerAt(cam, {57, 0, 33}), std::nullopt);
    ASSERT_TRUE(p);
    EXPECT_EQ(boxOf(*p), (std::array{20, 0, 0, 40, 40, 40}));
    EXPECT_EQ(p->axis, 1);
    EXPECT_FALSE(p->theme);
    EXPECT_FALSE(p->marker);  // no snapping on the ground
}

TEST(Placement, NothingWithoutGroundOrPastTheBounds) {
    auto b = stateOf({});
    ViewCamera cam = lookingAt({0, 10, 0}, {0, 20, 100});
    EXPECT_FALSE(placeNewBox(*b, {}, 20, pointerAt(cam, {0, 20, 100}), std::nullopt));
    // A grazing ray meets the ground a million units away.
    PointerView grazing{Ray{{0, 10, 0}, unit(V3{1, -1e-5, 0})}, cam, 600};
    EXPECT_FALSE(placeNewBox(*b, {}, 20, grazing, std::nullopt));
    // A hit that names no room is not taken as one.
    EXPECT_FALSE(placeNewBox(*b, {}, 20, grazing, BoxHit{3, {0, 0, 0}, {0, 1, 0}}));
}

TEST(Placement, PreviewIsGrown) {
    Placement p;
    p.x = 10, p.y = 0, p.z = -20, p.w = 40, p.h = 20, p.d = 40;
    Span s = previewSpan(p);
    EXPECT_EQ(s.lo, (V3{9.4, -0.6, -20.6}));
    EXPECT_EQ(s.hi, (V3{50.6, 20.6, 20.6}));
}

TEST(AddPrimitive, NamesCountsAndFields) {
    auto b = stateOf({box("a", 0, 0, 0, 40, 40, 40)});
    Placement p;
    p.x = 40, p.w = p.h = p.d = 20, p.axis = 0;
    struct Case {
        NewPrimitiveForm form;
        const char* name;
    };
    NewPrimitiveForm cube, solidBox = withSolid({}, true), cylinder, solidCone = solidBox;
    cylinder.shape = Shape::Cylinder;
    cylinder.sideCount = 6;
    solidCone.shape = Shape::Cone;
    for (const Case& c : {Case{cube, "Cube 2"}, Case{solidBox, "Solid 2"},
                          Case{cylinder, "Cylinder 2"}, Case{solidCone, "Solid cone 2"}}) {
        SCOPED_TRACE(c.name);
        auto edit = addPrimitive(b, c.form, p, countingIds());
        ASSERT_TRUE(edit);
        ASSERT_EQ(edit->state->rooms.size(), 2u);
        const Room& added = *edit->state->rooms.back();
        EXPECT_EQ(added.name, c.name);
        EXPECT_EQ(edit->selection, added.id);
        EXPECT_EQ(added.theme, ThemeId::Metal);
        EXPECT_EQ(added.solid, c.form.solid);
        EXPECT_EQ(added.shape, c.form.shape.value_or(Shape::Box));
        EXPECT_EQ(added.axis, c.form.shape ? 0 : 1);
        EXPECT_EQ(added.sideCount, c.form.sideCount ? std::optional<double>(6) : std::nullopt);
        EXPECT_EQ(b->rooms.size(), 1u);  // the old state is untouched
    }
    p.theme = ThemeId::Rock;
    EXPECT_EQ(addPrimitive(b, cube, p, countingIds())->state->rooms.back()->theme, ThemeId::Rock);
    // Side counts are kept to what a document holds.
    cylinder.sideCount = 500;
    EXPECT_EQ(addPrimitive(b, cylinder, p, countingIds())->state->rooms.back()->sideCount, 64);
    cylinder.sideCount = std::nan("");
    EXPECT_FALSE(addPrimitive(b, cylinder, p, countingIds())->state->rooms.back()->sideCount);
}

TEST(AddPrimitive, NewIdsAreUnused) {
    auto b = stateOf({box("n1", 0, 0, 0, 40, 40, 40)});
    Placement p;
    p.w = p.h = p.d = 20;
    auto same = [] { return std::string("n1"); };  // a source that repeats itself
    auto edit = addPrimitive(b, {}, p, same);
    ASSERT_TRUE(edit);
    EXPECT_NE(edit->state->rooms.back()->id, "n1");
}

TEST(AddPrimitive, The2001stBoxIsRefused) {
    std::vector<Room> rooms;
    for (int i = 0; i < 2000; ++i) rooms.push_back(box("r" + std::to_string(i), i, 0, 0, 1, 1, 1));
    auto b = stateOf(rooms);
    Placement p;
    p.w = p.h = p.d = 20;
    auto edit = addPrimitive(b, {}, p, countingIds());
    ASSERT_FALSE(edit);
    EXPECT_EQ(edit.message(), TOO_MANY_BOXES);
}

TEST(NewPrimitiveForm, KindSwitchSwapsOnlyTheDefaultSizes) {
    NewPrimitiveForm form;
    NewPrimitiveForm s = withSolid(form, true);
    EXPECT_EQ((std::array{s.w, s.h, s.l}), (std::array{20, 20, 20}));
    EXPECT_EQ(withSolid(s, false).w, 40);
    form.w = 60;
    EXPECT_EQ(withSolid(form, true).w, 60);
    EXPECT_EQ(withSolid(form, true).h, 40);
    EXPECT_EQ(withSolid(withSolid(form, true), true).h, 40);  // already a solid: kept
}

TEST(NewPrimitiveTest, AnotherShapeKeepsOnlyASideCountItAllows) {
    NewPrimitiveForm five;
    five.shape = Shape::Cylinder;
    five.sideCount = 5;
    NewPrimitiveForm three = five;
    three.sideCount = 3;
    EXPECT_EQ(withShape(five, Shape::Sphere).sideCount, std::optional<double>(5));
    EXPECT_EQ(withShape(three, Shape::Sphere).sideCount, std::nullopt);  // a sphere needs 4
    EXPECT_EQ(withShape(three, Shape::Sphere).shape, Shape::Sphere);
    NewPrimitiveForm cube = withShape(five, Shape::Box);
    EXPECT_EQ(cube.shape, std::nullopt);
    EXPECT_EQ(cube.sideCount, std::nullopt);
}

}  // namespace
}  // namespace cubrik::tools::test
