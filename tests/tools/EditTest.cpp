/*
 * Checks the pure helpers for building edits. withRoom replaces one room by index, and indexOf
 * finds a room by id. newRoomId avoids ids already in the level, and roomName caps a name's
 * length.
 */
#include "cubrik/tools/Edit.h"

#include <gtest/gtest.h>

#include "Helpers.h"

namespace cubrik::tools::test {
namespace {

TEST(Edit, NewStatesShareUnchangedRooms) {
    auto b = stateOf({box("a", 0, 0, 0, 1, 1, 1), box("b", 0, 0, 0, 1, 1, 1)});
    auto next = withRoom(*b, 1, box("b", 5, 0, 0, 1, 1, 1));
    // Pointer equality shows the unchanged room is shared, not copied.
    EXPECT_EQ(next->rooms[0], b->rooms[0]);
    EXPECT_EQ(next->rooms[1]->x, 5);
    EXPECT_EQ(b->rooms[1]->x, 0);
    EXPECT_EQ(next->name, b->name);
    EXPECT_EQ(indexOf(*next, "b"), 1u);
    // indexOf gives an empty optional for an id not in the level.
    EXPECT_FALSE(indexOf(*next, "c"));
}

TEST(Edit, NewIdsNeverRepeatOnes) {
    auto b = stateOf({box("0000000", 0, 0, 0, 1, 1, 1), box("0000001", 0, 0, 0, 1, 1, 1)});
    auto stuck = [] { return std::string("0000000"); };
    // The generator keeps returning a taken id, yet newRoomId still gives a new one, "0000002"
    // here.
    EXPECT_EQ(newRoomId(*b, stuck), "0000002");
    EXPECT_EQ(newRoomId(*b, countingIds()), "n1");
    EXPECT_EQ(roomName(std::string(70, 'x')).size(), 60u);
    // The cap is 60 characters: a leading multi-byte character counts as one, leaving 59 of the
    // x's.
    EXPECT_EQ(roomName("\u00e9" + std::string(70, 'x')), "\u00e9" + std::string(59, 'x'));
}

}  // namespace
}  // namespace cubrik::tools::test
