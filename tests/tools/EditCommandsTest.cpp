/*
 * Checks EditCommands set as the edit target of a CommandRunner. Duplicate, paste and insert each
 * add one room as a single undo step and select the new room. New ids come from countingIds in
 * order: n1, n2 and so on. When the level already holds 2000 boxes, an edit is refused with a bad
 * message and the present state is left as it was.
 */
#include "cubrik/tools/EditCommands.h"

#include <gtest/gtest.h>

#include "Helpers.h"
#include "cubrik/tools/Edit.h"

namespace cubrik::tools::test {
namespace {

TEST(EditCommands, EachEditIsOneUndoStepAndKeepsItsSelection) {
    Editor e(stateOf({box("a", 0, 0, 0, 40, 20, 20), box("b", 100, 0, 0, 10, 10, 10)}));
    e.setReady();
    EditCommands edits(e, countingIds());
    CommandRunner runner(e, {.edit = &edits});

    // True only means the command reached its target; with nothing selected, no room is added.
    EXPECT_TRUE(runner.run(Command::Duplicate));  // nothing selected: nothing made
    EXPECT_EQ(e.present()->rooms.size(), 2u);
    e.select("a");
    runner.run(Command::Duplicate);
    ASSERT_EQ(e.present()->rooms.size(), 3u);
    // The copy takes the first counting id and becomes the selection.
    EXPECT_EQ(e.selection(), "n1");
    EXPECT_EQ(e.history().pastSize(), 1u);

    // Copy fills the clipboard from the selection; Paste then adds room n2 from it.
    runner.run(Command::Copy);
    runner.run(Command::Paste);
    EXPECT_EQ(e.present()->rooms.size(), 4u);
    EXPECT_EQ(e.selection(), "n2");

    // One Undo removes only the paste, leaving the duplicate.
    runner.run(Command::Undo);
    EXPECT_EQ(e.present()->rooms.size(), 3u);
}

TEST(EditCommands, InsertAndFaceStepsNeedAPickedFace) {
    Editor e(stateOf({box("a", 0, 0, 0, 40, 20, 20)}));
    e.setReady();
    EditCommands edits(e, countingIds());
    CommandRunner runner(e, {.edit = &edits});
    e.select("a");
    // Insert without a picked face adds nothing.
    runner.run(Command::Insert);
    EXPECT_EQ(e.present()->rooms.size(), 1u) << "no face picked";
    // NextFace picks a face on the selected room, so Insert can then add n1.
    runner.run(Command::NextFace);
    ASSERT_TRUE(e.face());
    runner.run(Command::Insert);
    EXPECT_EQ(e.present()->rooms.size(), 2u);
    EXPECT_EQ(e.selection(), "n1");
}

TEST(EditCommands, ARefusedEditIsSaidAndChangesNothing) {
    std::vector<Room> rooms;
    for (int i = 0; i < 2000; ++i) rooms.push_back(box("r" + std::to_string(i), i * 2, 0, 0, 1, 1, 1));
    Editor e(stateOf(std::move(rooms)));
    e.setReady();
    EditCommands edits(e, countingIds());
    e.select("r0");
    const BlockoutRef before = e.present();
    // Called directly, without a runner. 2000 rooms already fill the limit, so the state pointer
    // must stay the same object.
    edits.duplicate();
    EXPECT_EQ(e.present(), before);
    ASSERT_TRUE(e.message());
    EXPECT_EQ(e.message()->text, TOO_MANY_BOXES);
    EXPECT_TRUE(e.message()->bad);
}

}  // namespace
}  // namespace cubrik::tools::test
