/*
 * Checks that each Command run through a CommandRunner either changes the Editor's own state or
 * goes to one target interface. The state it can change is view settings, selection, clipboard,
 * history or the new-primitive form. Every case builds a fresh Editor from a test level, so no
 * case sees another's state. The local run() uses a runner with no targets, so a command that
 * needs a target reports false there. Targets implements all five target interfaces and logs each
 * call as a label. That lets a test check that a command arrived once, and that Fly mode lets only
 * some through.
 */
#include "cubrik/state/Commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Levels.h"

namespace cubrik {
namespace {

// One view case: the command, how many times it is pressed in a row, and the whole ViewSettings
// expected after the last press.
struct ViewCase {
    Command command;
    int times;
    ViewSettings expected;
};

// A new runner with no targets is built on each call, and its result says whether the command did
// anything; commands that need a target therefore give false here.
bool run(Editor& e, Command c) { return CommandRunner(e).run(c); }

// Starts from default ViewSettings and applies one edit, so an expected value differs from the
// defaults only where the lambda writes; an empty lambda means the presses end back at the
// defaults.
ViewSettings with(void (*edit)(ViewSettings&)) {
    ViewSettings v;
    edit(v);
    return v;
}

TEST(Commands, ChangeTheViewSettings) {
    // From the defaults (grid 20, floor on, perspective), NextLines twice comes back to Edges and
    // NextLook three times to the start. FinerGrid five times goes 20, 10, 5, 1, 1, 1. CoarserGrid
    // at 20 stays at 20, and TopView also sets ortho.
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
        // The trace names the key and the repeat count, so a failing row can be told apart.
        SCOPED_TRACE(std::string(shortcutText(c.command)) + " x" + std::to_string(c.times));
        Editor e(test::level(1));
        // Each press must report true, even one that leaves a clamped grid where it is.
        for (int i = 0; i < c.times; ++i) EXPECT_TRUE(run(e, c.command));
        EXPECT_EQ(e.view(), c.expected);
    }
}

// TopView queues the view name once; takeViewToGo hands it out and empties the queue, so the
// second call gives nullopt.
TEST(Commands, GoingToAViewTurnsOrthographicOnOrOff) {
    Editor e(test::level(1));
    run(e, Command::TopView);
    EXPECT_TRUE(e.view().ortho);
    EXPECT_EQ(e.takeViewToGo(), "top");
    EXPECT_EQ(e.takeViewToGo(), std::nullopt);
    run(e, Command::Perspective);
    EXPECT_FALSE(e.view().ortho);
    EXPECT_EQ(e.takeViewToGo(), "persp");
}

// The setup stacks three things: a selection r0, a face on it and the Box tool. Each StepBack
// removes only the innermost one still there: tool back to Select, then the face, then the
// selection. A fourth has nothing left and returns false.
TEST(Commands, EscapeStepsBackOneThingAtATime) {
    Editor e(test::level(2));
    e.setReady();
    e.select("r0");
    e.setFace(FaceId::YPlus);
    run(e, Command::BoxTool);
    ASSERT_EQ(e.tool(), Tool::Box);
    EXPECT_TRUE(run(e, Command::StepBack));
    EXPECT_EQ(e.tool(), Tool::Select);
    EXPECT_TRUE(e.face());
    EXPECT_TRUE(run(e, Command::StepBack));
    EXPECT_FALSE(e.face());
    EXPECT_TRUE(e.selection());
    EXPECT_TRUE(run(e, Command::StepBack));
    EXPECT_FALSE(e.selection());
    EXPECT_FALSE(run(e, Command::StepBack));
}

// Cut of r2 copies it to the clipboard, takes it out of the three rooms and clears the selection
// as a single history step, which one Undo fully restores.
TEST(Commands, CopyCutAndDeleteNeedASelection) {
    Editor e(test::level(3));
    e.setReady();
    EXPECT_FALSE(run(e, Command::Copy));
    EXPECT_FALSE(run(e, Command::Delete));
    e.select("r1");
    EXPECT_TRUE(run(e, Command::Copy));
    EXPECT_EQ(e.clipboard()->id, "r1");
    e.select("r2");
    EXPECT_TRUE(run(e, Command::Cut));
    EXPECT_EQ(e.clipboard()->id, "r2");
    EXPECT_EQ(e.present()->rooms.size(), 2u);
    EXPECT_FALSE(e.selection());
    EXPECT_EQ(e.history().pastSize(), 1u);
    EXPECT_TRUE(run(e, Command::Undo));
    EXPECT_EQ(e.present()->rooms.size(), 3u);
}

// The form starts with snap on, and each Snap flips it.
TEST(Commands, SnapTogglesTheNewPrimitivesSnap) {
    Editor e(test::level(1));
    run(e, Command::Snap);
    EXPECT_FALSE(e.form().snap);
    run(e, Command::Snap);
    EXPECT_TRUE(e.form().snap);
}

// Export is allowed only when the second argument is the very same pointer as the present state
// and the flag is true. An equal but separate level (older) is refused, so the check is by
// identity, not content.
TEST(Commands, ExportNeedsTheBytesOfThePresentState) {
    auto present = test::level(1), older = test::level(1);
    EXPECT_TRUE(canExport(present, present, true));
    EXPECT_FALSE(canExport(present, present, false));  // a level with no boxes has no bytes
    EXPECT_FALSE(canExport(present, older, true));
    EXPECT_FALSE(canExport(present, nullptr, false));
}

// Records what reaches each target, as "target.what".
struct Targets final : EditTarget, ViewTarget, FileTarget, PlayTarget, BuildTarget {
    // Each override appends one label. Overrides taking a bool put the branch into the label, so a
    // test sees which of the two was asked for.
    std::vector<std::string> got;
    void paste() override { got.push_back("edit.paste"); }
    void duplicate() override { got.push_back("edit.duplicate"); }
    void insert() override { got.push_back("edit.insert"); }
    void stepFace(bool next) override { got.push_back(next ? "edit.next" : "edit.previous"); }
    void sendBackward(bool back) override { got.push_back(back ? "edit.backward" : "edit.forward"); }
    void frame() override { got.push_back("view.frame"); }
    void save() override { got.push_back("files.save"); }
    void saveAs() override { got.push_back("files.saveAs"); }
    void open() override { got.push_back("files.open"); }
    void newLevel() override { got.push_back("files.new"); }
    void exportLevel(bool mission) override { got.push_back(mission ? "files.mission" : "files.level"); }
    void exportTo() override { got.push_back("files.exportTo"); }
    void takeSnapshot() override { got.push_back("files.snapshot"); }
    void showInFolder() override { got.push_back("files.show"); }
    void play(bool here) override { got.push_back(here ? "play.here" : "play.start"); }
    void stopBuild() override { got.push_back("build.stop"); }
    // Passes this one object for all five targets, so every command finds a receiver whatever
    // target it needs.
    CommandTargets all() { return {this, this, this, this, this}; }
};

// For each case: with no targets nothing is done. With targets the command runs and exactly its
// one label arrives. In Fly mode it runs, and logs, only if whileFlying is set.
TEST(Commands, OthersGoToTheirTargetsAndOnlySomeRunWhileFlying) {
    struct Case {
        Command command;
        std::string target;
        bool whileFlying;
    };
    const Case cases[] = {
        {Command::Paste, "edit.paste", false},         {Command::Duplicate, "edit.duplicate", false},
        {Command::Insert, "edit.insert", false},       {Command::NextFace, "edit.next", false},
        {Command::PreviousFace, "edit.previous", false}, {Command::Frame, "view.frame", false},
        {Command::SaveAs, "files.saveAs", false},      {Command::Open, "files.open", false},
        {Command::NewLevel, "files.new", false},       {Command::Save, "files.save", true},
        {Command::Play, "play.start", true},           {Command::PlayFromHere, "play.here", true},
        {Command::SendBackward, "edit.backward", true}, {Command::BringForward, "edit.forward", true},
        {Command::ExportMission, "files.mission", true}, {Command::ExportLevel, "files.level", true},
        {Command::ExportTo, "files.exportTo", true},   {Command::TakeSnapshot, "files.snapshot", true},
        {Command::ShowInFolder, "files.show", true},   {Command::StopBuild, "build.stop", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Editor e(test::level(1));
        e.setReady();
        EXPECT_FALSE(run(e, c.command)) << "no target: nothing done";
        Targets t;
        // The runner is kept across the mode change, so the same Targets records the Fly-mode run.
        CommandRunner runner(e, t.all());
        EXPECT_TRUE(runner.run(c.command));
        EXPECT_EQ(t.got, std::vector<std::string>{c.target});
        e.setMode(Mode::Fly);
        // Cleared first, so the size check counts only the run made while flying.
        t.got.clear();
        EXPECT_EQ(runner.run(c.command), c.whileFlying);
        EXPECT_EQ(t.got.size(), c.whileFlying ? 1u : 0u);
    }
}

}  // namespace
}  // namespace cubrik
