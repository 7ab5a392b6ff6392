/*
 * These tests cover the insert command. nextName picks a numbered name no room holds, and
 * insertNext copies a room beside one face, right after the original in the list. canInsert and
 * canStepFace decide whether the command applies, and stepFace cycles the six faces. States come
 * from stateOf and ids from countingIds. An edit holds the new state, the selection and the face,
 * or fails with a message.
 */
#include "cubrik/tools/Insert.h"

#include <gtest/gtest.h>

#include "Helpers.h"

namespace cubrik::tools::test {
namespace {

TEST(Insert, NextNameTakesTheSmallestFreeNumber) {
    // The 60-character name comes back cut to 55 characters before " 2" is added.
    std::string long60(60, 'a');
    struct Case {
        const char* name;
        std::vector<std::string> others;
        std::string expected;
    } cases[] = {
        {"Hall", {}, "Hall 2"},
        {"Hall 2", {}, "Hall 3"},               // the box itself holds Hall 2
        {"Hall 2", {"Hall 3"}, "Hall 4"},
        {"Hall", {"Hall 3"}, "Hall 2"},
        {"Hall\t 12", {}, "Hall 2"},           // any white space before the number
        {"Room12", {}, "Room12 2"},            // no space: not a number to drop
        {"  7", {}, "Box 2"},                  // nothing left
        {"", {}, "Box 2"},
        {long60.c_str(), {}, std::string(55, 'a') + " 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Room a carries the name under test. Each other name is both the id and the name of a
        // further box.
        std::vector<Room> rooms{box("a", 0, 0, 0, 1, 1, 1)};
        rooms[0].name = c.name;
        for (const std::string& other : c.others) rooms.push_back(box(other, 0, 0, 0, 1, 1, 1));
        EXPECT_EQ(nextName(*stateOf(rooms), c.name), c.expected);
    }
}

TEST(Insert, CopiesEveryFieldThroughTheFace) {
    Room a = solid("a", 0, 0, 0, 40, 20, 60);
    a.theme = ThemeId::Tech;
    a.shape = Shape::Cylinder;
    a.sideCount = 6;
    a.axis = 2;
    a.rot = {360, 0, 0};  // a whole turn: not turned
    a.open = {FaceId::XPlus};
    auto b = stateOf({a, box("b", 500, 0, 0, 10, 10, 10)});
    struct Case {
        FaceId face;
        std::array<int, 3> place;
    } cases[] = {{FaceId::XPlus, {40, 0, 0}},   {FaceId::XMinus, {-40, 0, 0}},
                 {FaceId::YPlus, {0, 20, 0}},   {FaceId::YMinus, {0, -20, 0}},
                 {FaceId::ZPlus, {0, 0, 60}},   {FaceId::ZMinus, {0, 0, -60}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(idOf(c.face)));
        // The copy sits one size away along the face's axis: x 40 for width 40 on XPlus, z -60 for
        // depth 60 on ZMinus.
        auto edit = insertNext(b, "a", c.face, countingIds());
        ASSERT_TRUE(edit);
        ASSERT_EQ(edit->state->rooms.size(), 3u);
        const Room& next = *edit->state->rooms[1];  // right after the selected room
        EXPECT_EQ((std::array{next.x, next.y, next.z}), c.place);
        // Apart from id, name and corner, the copy equals the original in every field, including
        // theme, shape, sideCount, axis, rot and open faces.
        Room expected = a;
        expected.id = next.id, expected.name = "a 2";
        expected.x = next.x, expected.y = next.y, expected.z = next.z;
        EXPECT_EQ(next, expected);
        EXPECT_EQ(edit->selection, next.id);
        EXPECT_EQ(edit->face, c.face);
    }
}

TEST(Insert, RefusedForTurnedSolidsAndPastTheBounds) {
    Room turnedSolid = solid("t", 0, 0, 0, 40, 40, 40);
    turnedSolid.rot = {0, 30, 0};
    auto b = stateOf({turnedSolid, box("edge", 29990, 0, 0, 40, 40, 40)});
    // A solid turned 30 degrees about y refuses insertion, and "edge" refuses with no face chosen.
    EXPECT_FALSE(canInsert(*b, std::string("t"), FaceId::XPlus));
    EXPECT_FALSE(insertNext(b, "t", FaceId::XPlus, countingIds()));
    EXPECT_FALSE(canInsert(*b, std::string("edge"), std::nullopt));
    EXPECT_TRUE(canInsert(*b, std::string("edge"), FaceId::XPlus));
    // canInsert allows XPlus for "edge", but the copy would start at 30030, past the bound, so
    // insertNext fails with OUT_OF_BOUNDS while XMinus succeeds.
    auto edit = insertNext(b, "edge", FaceId::XPlus, countingIds());
    ASSERT_FALSE(edit);
    EXPECT_EQ(edit.message(), OUT_OF_BOUNDS);
    EXPECT_TRUE(insertNext(b, "edge", FaceId::XMinus, countingIds()));
    // An unknown id gives no edit.
    EXPECT_FALSE(insertNext(b, "gone", FaceId::XMinus, countingIds()));
    std::vector<Room> rooms;
    // With 2000 rooms, one more is refused with TOO_MANY_BOXES.
    for (int i = 0; i < 2000; ++i) rooms.push_back(box("r" + std::to_string(i), 0, 0, 0, 1, 1, 1));
    EXPECT_EQ(insertNext(stateOf(rooms), "r5", FaceId::XPlus, countingIds()).message(),
              TOO_MANY_BOXES);
}

TEST(Insert, StepFaceWraps) {
    // With no face, stepping forward gives YPlus and back gives XPlus. Six forward steps from
    // ZMinus return to it.
    EXPECT_EQ(stepFace(std::nullopt, true), FaceId::YPlus);
    EXPECT_EQ(stepFace(std::nullopt, false), FaceId::XPlus);
    EXPECT_EQ(stepFace(FaceId::YPlus, true), FaceId::ZPlus);
    EXPECT_EQ(stepFace(FaceId::XPlus, true), FaceId::YPlus);
    EXPECT_EQ(stepFace(FaceId::YPlus, false), FaceId::XPlus);
    FaceId f = FaceId::ZMinus;
    for (int i = 0; i < 6; ++i) f = stepFace(f, true);
    EXPECT_EQ(f, FaceId::ZMinus);
    Room turnedSolid = solid("t", 0, 0, 0, 40, 40, 40);
    turnedSolid.rot = {0, 0, 90};
    auto b = stateOf({turnedSolid, box("a", 0, 0, 0, 1, 1, 1)});
    // A turned solid and an empty selection cannot step faces.
    EXPECT_FALSE(canStepFace(*b, std::string("t")));
    EXPECT_FALSE(canStepFace(*b, std::nullopt));
    EXPECT_TRUE(canStepFace(*b, std::string("a")));
}

}  // namespace
}  // namespace cubrik::tools::test
