/*
 * Tests the inspector's field helpers: fieldValue parses typed numbers, rounds them and clamps
 * them to a field's bounds; turnShown and turnWritten convert turns between stored and shown axes;
 * faceCell and withFaceSwitched build and toggle the cells of the face grid.
 */
#include "cubrik/window/InspectorFields.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cubrik {
namespace {

TEST(InspectorFields, TypedTextRoundsThenClamps) {
    struct Case {
        const char* text;
        FieldBounds bounds;
        std::optional<int> value;
    };
    // Text must be a whole finite number with only spaces around it; halves round up, so 12.5
    // gives 13 and -2.5 gives -2, before clamping, and 0 in a size field clamps up to 1.
    const Case cases[] = {
        {"12.6", POSITION_FIELD, 13},  {"12.5", POSITION_FIELD, 13},
        {"-2.5", POSITION_FIELD, -2},  {"20000", POSITION_FIELD, 9999},
        {"-20000", POSITION_FIELD, -9999}, {"0", SIZE_FIELD, 1},
        {" 40 ", SIZE_FIELD, 40},      {"", POSITION_FIELD, std::nullopt},
        {"abc", POSITION_FIELD, std::nullopt}, {"12abc", POSITION_FIELD, std::nullopt},
        {"inf", POSITION_FIELD, std::nullopt}, {"nan", POSITION_FIELD, std::nullopt},
        {"1e9", POSITION_FIELD, 9999}, {"200", TURN_FIELD, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fieldValue(c.text, c.bounds), c.value);
    }
}

TEST(InspectorFields, TurnsAreShownInTheUsersAxes) {
    std::array<double, 3> shown = turnShown(std::array<double, 3>{10, 20, 30});
    // Shown turns swap the second and third and negate the stored third: stored 10, 20, 30 shows
    // as 10, -30, 20.
    EXPECT_EQ(shown, (std::array<double, 3>{10, -30, 20}));
    shown[1] = 45;
    // turnWritten undoes it: shown 10, 45, 20 is written as 10, 20, -45.
    EXPECT_EQ(turnWritten(shown), (std::array<double, 3>{10, 20, -45}));
    EXPECT_EQ(turnShown(std::nullopt), (std::array<double, 3>{0, 0, 0}));
    // Negating a zero turn could give -0; the written values must carry no sign bit.
    std::array<double, 3> written = turnWritten({0, 0, 0});
    for (double v : written) EXPECT_FALSE(std::signbit(v));
}

TEST(InspectorFields, FaceGrid) {
    Room r;
    r.sides = SideKind::Illusion;
    FaceCell top = faceCell(r, FaceId::YPlus, FaceState::Inside);
    EXPECT_EQ(top.shown, "Illusion");
    EXPECT_TRUE(top.toggle && top.on);
    EXPECT_EQ(top.accessibleName, "Top: illusion");
    // Switching a face off records it in open; switching it back on empties open again.
    Room opened = withFaceSwitched(r, FaceId::YPlus, false);
    ASSERT_EQ(opened.open, std::vector<FaceId>{FaceId::YPlus});
    FaceCell now = faceCell(opened, FaceId::YPlus, FaceState::Inside);
    EXPECT_EQ(now.shown, "Open");
    EXPECT_FALSE(now.on);
    EXPECT_TRUE(withFaceSwitched(opened, FaceId::YPlus, true).open.empty());

    // With no face state the face touches nothing, so it shows as a wall and offers no toggle.
    FaceCell none = faceCell(r, FaceId::XMinus, std::nullopt);
    EXPECT_EQ(none.shown, "Wall");
    EXPECT_FALSE(none.toggle);
    EXPECT_EQ(none.hint, "Touches nothing: a wall");
    EXPECT_EQ(faceCell(r, FaceId::ZPlus, FaceState::Joined).accessibleName, "Back: joined");
}

TEST(InspectorFields, FaceCellsNameDoorsAndTheirKeys) {
    struct Case {
        SideKind sides;
        DoorKey key;
        const char* shown;
    };
    const Case cases[] = {
        {SideKind::Grate, DoorKey::None, "Grate"},   {SideKind::Door, DoorKey::None, "Door"},
        {SideKind::Door, DoorKey::Gold, "Gold door"}, {SideKind::Exit, DoorKey::None, "Exit"},
        {SideKind::Exit, DoorKey::Red, "Exit"},  // only a door's key counts
    };
    // Only a door takes its key's name; an exit with a red key still reads Exit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Room r;
        r.sides = c.sides;
        r.key = c.key;
        FaceCell cell = faceCell(r, FaceId::XPlus, FaceState::Inside);
        EXPECT_EQ(cell.shown, c.shown);
        EXPECT_TRUE(cell.toggle && cell.on);
    }
}

}  // namespace
}  // namespace cubrik
