/*
 * Checks that AddPrimitiveTool adds a box only after a move has shown a preview. It also checks
 * that the click adds exactly the previewed box, and that the preview is dropped once the state
 * changes or hide() is called. isClick separately fixes the press-to-release distance that still
 * counts as a click.
 */
#include "cubrik/tools/AddPrimitiveTool.h"

#include <gtest/gtest.h>

#include "Helpers.h"

namespace cubrik::tools::test {
namespace {

TEST(AddPrimitiveTool, ClickAddsWhatThePreviewShows) {
    auto b = stateOf({});
    ViewCamera cam = lookingAt({0, 100, 0}, {57, 0, 33});
    PointerView pointer = pointerAt(cam, {57, 0, 33});
    AddPrimitiveTool tool;
    NewPrimitiveForm form;
    // No move has happened yet, so there is no preview and the click yields nothing.
    EXPECT_FALSE(tool.click(b, form, countingIds()));  // nothing shown yet
    EXPECT_FALSE(tool.move(*b, form, 20, pointer, std::nullopt, true));  // over the triad
    ASSERT_TRUE(tool.move(*b, form, 20, pointer, std::nullopt, false));
    auto edit = tool.click(b, form, countingIds());
    ASSERT_TRUE(edit && *edit);
    // The added box has x 20, y 0, z 0 and size 40 on every side, and it takes the first counting
    // name, "Cube 1".
    EXPECT_EQ(boxOf(*(*edit)->state->rooms[0]), (std::array{20, 0, 0, 40, 40, 40}));
    EXPECT_EQ((*edit)->state->rooms[0]->name, "Cube 1");
    EXPECT_FALSE(tool.preview());  // the state changed
    tool.move(*b, form, 20, pointer, std::nullopt, false);
    tool.hide();
    EXPECT_FALSE(tool.preview());
}

TEST(AddPrimitiveTool, ClickMovesAtMostFourPixels) {
    EXPECT_TRUE(isClick(10, 10, 14, 10));
    EXPECT_TRUE(isClick(10, 10, 12.8, 12.8));
    EXPECT_FALSE(isClick(10, 10, 15, 10));
    EXPECT_FALSE(isClick(10, 10, 13, 14));
}

}  // namespace
}  // namespace cubrik::tools::test
