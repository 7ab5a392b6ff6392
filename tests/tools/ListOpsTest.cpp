/*
 * These tests cover the list commands: duplicate, copy, cut, paste, delete and moving a room back
 * or forward past overlapping rooms. Each command takes a state plus an id or clipboard room, and
 * an id source where a room is made. It returns an edit with a new state and selection, or a
 * failure message such as OUT_OF_BOUNDS or TOO_MANY_BOXES. Rooms that do not change keep the same
 * shared pointer in the new state.
 */
#include "cubrik/tools/ListOps.h"

#include <gtest/gtest.h>

#include "Helpers.h"

namespace cubrik::tools::test {
namespace {

// Lists the room ids in state order, the order these commands rearrange.
std::vector<std::string> idsOf(const Blockout& b) {
    std::vector<std::string> ids;
    for (const RoomRef& r : b.rooms) ids.push_back(r->id);
    return ids;
}

TEST(ListOps, DuplicateGoesAlongXRightAfterTheRoom) {
    auto b = stateOf({box("a", 0, 0, 0, 40, 20, 20), box("b", 100, 0, 0, 10, 10, 10)});
    // The copy goes one width along x, to 40 for width 40, takes id n1 and lands right after a.
    auto edit = duplicateRoom(b, "a", countingIds());
    ASSERT_TRUE(edit);
    EXPECT_EQ(idsOf(*edit->state), (std::vector<std::string>{"a", "n1", "b"}));
    const Room& copy = *edit->state->rooms[1];
    EXPECT_EQ(copy.name, "a copy");
    EXPECT_EQ(boxOf(copy), (std::array{40, 0, 0, 40, 20, 20}));
    EXPECT_EQ(edit->selection, "n1");
    EXPECT_EQ(edit->state->rooms[0], b->rooms[0]);  // unchanged rooms are shared
}

TEST(ListOps, CopyNamesStayWithinSixtyCharacters) {
    Room a = box("a", 0, 0, 0, 40, 20, 20);
    // 58 characters plus " copy" would make 63; the suffix is cut to " c" so the name ends at 60.
    a.name = std::string(58, 'x');
    auto edit = duplicateRoom(stateOf({a}), "a", countingIds());
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->state->rooms[1]->name, std::string(58, 'x') + " c");
}

TEST(ListOps, DuplicateAndPasteRefusedPastTheBounds) {
    auto b = stateOf({box("edge", 29990, 0, 0, 40, 40, 40)});
    // "edge" ends at 30030, so a copy one width along would start there, past the bound.
    auto edit = duplicateRoom(b, "edge", countingIds());
    ASSERT_FALSE(edit);
    EXPECT_EQ(edit.message(), OUT_OF_BOUNDS);
    std::vector<Room> rooms;
    for (int i = 0; i < 2000; ++i) rooms.push_back(box("r" + std::to_string(i), 0, 0, 0, 1, 1, 1));
    auto full = stateOf(rooms);
    // At 2000 rooms, both paste and duplicate fail.
    EXPECT_EQ(pasteRoom(full, *full->rooms[0], countingIds()).message(), TOO_MANY_BOXES);
    EXPECT_EQ(duplicateRoom(full, "r0", countingIds()).message(), TOO_MANY_BOXES);
}

TEST(ListOps, CutThenPasteInPlace) {
    auto b = stateOf({box("a", 0, 0, 0, 10, 10, 10), box("b", 5, 5, 5, 20, 20, 20),
                      box("c", 50, 0, 0, 10, 10, 10)});
    RoomRef clip = copyRoom(*b, "b");
    ASSERT_TRUE(clip);
    EXPECT_FALSE(copyRoom(*b, "nope"));
    // Paste while the original is there: right after it in the list, beside it in space (over
    // it, nothing would be seen), selected; again, beside that copy.
    auto pasted = pasteRoom(b, *clip, countingIds());
    ASSERT_TRUE(pasted);
    EXPECT_EQ(idsOf(*pasted->state), (std::vector<std::string>{"a", "b", "n1", "c"}));
    EXPECT_EQ(boxOf(*pasted->state->rooms[2]), (std::array{25, 5, 5, 20, 20, 20}));
    EXPECT_EQ(pasted->state->rooms[2]->name, "b copy");
    EXPECT_EQ(pasted->selection, "n1");
    auto twice = pasteRoom(pasted->state, *clip, countingIds());
    ASSERT_TRUE(twice);
    // The second copy also goes in at index 2, right after b. It is placed at 45, one width beside
    // the first copy at 25.
    EXPECT_EQ(boxOf(*twice->state->rooms[2]), (std::array{45, 5, 5, 20, 20, 20}));
    EXPECT_EQ(twice->selection, twice->state->rooms[2]->id);
    // Cut removes it and deselects; pasting then goes at the end.
    auto cut = cutRoom(b, "b");
    ASSERT_TRUE(cut);
    // The clipboard holds the very room pointer the state held.
    EXPECT_EQ(cut->clipboard, b->rooms[1]);
    EXPECT_EQ(idsOf(*cut->edit.state), (std::vector<std::string>{"a", "c"}));
    EXPECT_FALSE(cut->edit.selection);
    auto again = pasteRoom(cut->edit.state, *cut->clipboard, countingIds());
    EXPECT_EQ(idsOf(*again->state), (std::vector<std::string>{"a", "c", "n1"}));
    EXPECT_EQ(boxOf(*again->state->rooms[2]), boxOf(*clip));  // where it was
    EXPECT_EQ(again->selection, "n1");
    // Cut and delete of an unknown id give nothing.
    EXPECT_FALSE(cutRoom(b, "nope"));
    EXPECT_FALSE(deleteRoom(b, "nope"));
}

TEST(ListOps, ReorderByOverlapOnly) {
    // a overlaps e; b only touches e; c is apart; d overlaps e.
    auto b = stateOf({box("a", 0, 0, 0, 50, 50, 50), box("b", 100, 0, 0, 20, 20, 20),
                      box("e", 40, 0, 0, 60, 20, 20), box("c", 500, 0, 0, 10, 10, 10),
                      box("d", 90, 10, 10, 5, 5, 5)});
    EXPECT_EQ(backwardTarget(*b, "e"), 0u);  // b touches e at x 100: skipped
    EXPECT_EQ(forwardTarget(*b, "e"), 4u);
    // Back moves e to index 0, before a, and forward moves it to index 4, after d; the others keep
    // their order.
    auto back = sendBackward(b, "e");
    ASSERT_TRUE(back);
    EXPECT_EQ(idsOf(*back->state), (std::vector<std::string>{"e", "a", "b", "c", "d"}));
    EXPECT_EQ(back->selection, "e");
    auto forward = bringForward(b, "e");
    ASSERT_TRUE(forward);
    EXPECT_EQ(idsOf(*forward->state), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // Nothing comes before a. Nothing after c overlaps it, since d lies at x 90..95, so neither
    // move applies.
    EXPECT_FALSE(backwardTarget(*b, "a"));
    EXPECT_FALSE(sendBackward(b, "a"));
    EXPECT_FALSE(forwardTarget(*b, "c"));
    EXPECT_FALSE(bringForward(b, "c"));
}

TEST(ListOps, DeleteClearsTheSelection) {
    auto b = stateOf({box("a", 0, 0, 0, 10, 10, 10), box("b", 0, 0, 0, 10, 10, 10)});
    // Deleting a leaves the identical box b, and no room is selected.
    auto edit = deleteRoom(b, "a");
    ASSERT_TRUE(edit);
    EXPECT_EQ(idsOf(*edit->state), (std::vector<std::string>{"b"}));
    EXPECT_FALSE(edit->selection);
}

}  // namespace
}  // namespace cubrik::tools::test
