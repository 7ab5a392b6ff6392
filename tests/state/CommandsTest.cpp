#include "cubrik/state/Commands.h"

#include <gtest/gtest.h>

#include "Levels.h"

namespace cubrik {
namespace {

struct ViewCase {
    Command command;
    int times;
    ViewSettings expected;
};

ViewSettings with(void (*edit)(ViewSettings&)) {
    ViewSettings v;
    edit(v);
    return v;
}

TEST(Commands, ChangeTheViewSettings) {
    const ViewCase cases[] = {
        {Command::NextLines, 1, with([](ViewSettings& v) { v.lines = Lines::Cubes; })},
        {Command::NextLines, 2, with([](ViewSettings& v) { v.lines = Lines::Edges; })},  // wraps
        {Command::NextLook, 1, with([](ViewSettings& v) { v.look = Look::Solid; })},
        {Command::NextLook, 3, with([](ViewSettings&) {})},
        {Command::Orthographic, 1, with([](ViewSettings& v) { v.ortho = true; })},
        {Command::FloorGrid, 1, with([](ViewSettings& v) { v.floor = false; })},
        {Command::CoarserGrid, 1, with([](ViewSettings&) {})},  // ] at 20 stays at 20
        {Command::FinerGrid, 1, with([](ViewSettings& v) { v.grid = 10; })},
        {Command::FinerGrid, 5, with([](ViewSettings& v) { v.grid = 1; })},  // [ at 1 stays at 1
        {Command::TopView, 1, with([](ViewSettings& v) { v.ortho = true; })},
        {Command::Perspective, 1, with([](ViewSettings&) {})},
        {Command::TurnHandles, 1, with([](ViewSettings& v) { v.gizmo = Gizmo::Rotate; })},
        {Command::ResizeHandles, 1, with([](ViewSettings& v) { v.gizmo = Gizmo::Size; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(shortcutText(c.command)) + " x" + std::to_string(c.times));
        Editor e(test::level(1));
        for (int i = 0; i < c.times; ++i) EXPECT_TRUE(runCommand(e, c.command));
        EXPECT_EQ(e.view(), c.expected);
    }
}

TEST(Commands, GoingToAViewTurnsOrthographicOnOrOff) {
    Editor e(test::level(1));
    runCommand(e, Command::TopView);
    EXPECT_TRUE(e.view().ortho);
    EXPECT_EQ(e.takeViewToGo(), "top");
    EXPECT_EQ(e.takeViewToGo(), std::nullopt);
    runCommand(e, Command::Perspective);
    EXPECT_FALSE(e.view().ortho);
    EXPECT_EQ(e.takeViewToGo(), "persp");
}

TEST(Commands, EscapeStepsBackOneThingAtATime) {
    Editor e(test::level(2));
    e.setReady();
    e.select("r0");
    e.setFace(FaceId::YPlus);
    runCommand(e, Command::BoxTool);
    ASSERT_EQ(e.tool(), Tool::Box);
    EXPECT_TRUE(runCommand(e, Command::StepBack));
    EXPECT_EQ(e.tool(), Tool::Select);
    EXPECT_TRUE(e.face());
    EXPECT_TRUE(runCommand(e, Command::StepBack));
    EXPECT_FALSE(e.face());
    EXPECT_TRUE(e.selection());
    EXPECT_TRUE(runCommand(e, Command::StepBack));
    EXPECT_FALSE(e.selection());
    EXPECT_FALSE(runCommand(e, Command::StepBack));
}

TEST(Commands, CopyCutAndDeleteNeedASelection) {
    Editor e(test::level(3));
    e.setReady();
    EXPECT_FALSE(runCommand(e, Command::Copy));
    EXPECT_FALSE(runCommand(e, Command::Delete));
    e.select("r1");
    EXPECT_TRUE(runCommand(e, Command::Copy));
    EXPECT_EQ(e.clipboard()->id, "r1");
    e.select("r2");
    EXPECT_TRUE(runCommand(e, Command::Cut));
    EXPECT_EQ(e.clipboard()->id, "r2");
    EXPECT_EQ(e.present()->rooms.size(), 2u);
    EXPECT_FALSE(e.selection());
    EXPECT_EQ(e.history().pastSize(), 1u);
    EXPECT_TRUE(runCommand(e, Command::Undo));
    EXPECT_EQ(e.present()->rooms.size(), 3u);
}

TEST(Commands, SnapTogglesTheNewPrimitivesSnap) {
    Editor e(test::level(1));
    runCommand(e, Command::Snap);
    EXPECT_FALSE(e.form().snap);
    runCommand(e, Command::Snap);
    EXPECT_TRUE(e.form().snap);
}

TEST(Commands, ExportNeedsTheBytesOfThePresentState) {
    auto present = test::level(1), older = test::level(1);
    EXPECT_TRUE(canExport(present, present, true));
    EXPECT_FALSE(canExport(present, present, false));  // a level with no boxes has no bytes
    EXPECT_FALSE(canExport(present, older, true));
    EXPECT_FALSE(canExport(present, nullptr, false));
}

TEST(Commands, OthersAreLeftToTheirOwners) {
    Editor e(test::level(1));
    for (Command c : {Command::Paste, Command::Duplicate, Command::Insert, Command::NextFace,
                      Command::Frame, Command::Save, Command::SaveAs, Command::Open,
                      Command::NewLevel, Command::Play, Command::PlayFromHere}) {
        EXPECT_FALSE(runsInState(c));
        EXPECT_FALSE(runCommand(e, c));
    }
}

}  // namespace
}  // namespace cubrik
