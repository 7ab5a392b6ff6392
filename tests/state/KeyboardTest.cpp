/*
 * Checks decideKey, which turns a KeyPress in a KeyContext into a KeyDecision: an optional
 * command, whether the key is taken, and an optional field action. Table rows start from a default
 * KeyContext and set only the flags the row needs. The second KeyPress field is Ctrl and the third
 * Shift, as the row names show. The last two tests check keyContext, which builds the context from
 * an Editor, a focus and a bool. They cover canPlay and takesInput across start-up, Fly mode and
 * level switches, and show that a selected Thing counts as a selection.
 */
#include "cubrik/state/Keyboard.h"

#include <gtest/gtest.h>

#include "Levels.h"

namespace cubrik {
namespace {

// One rule: a name for the trace, the key, the context it is pressed in and the exact decision
// expected.
struct KeyCase {
    const char* what;
    KeyPress key;
    KeyContext context;
    KeyDecision expected;
};

// Default context with an optional edit; nullptr leaves every default in place.
KeyContext ctx(void (*edit)(KeyContext&) = nullptr) {
    KeyContext x;
    if (edit) edit(x);
    return x;
}

constexpr auto selected = [](KeyContext& x) { x.hasSelection = true; };
// No command and not taken, which every row named "the field's", "types" or "goes to the system"
// expects.
const KeyDecision none{};
// A decision that runs c and takes the key.
KeyDecision run(Command c) { return {c, true}; }

TEST(Keyboard, Rules) {
    // Several rows are taken without a command ({nullopt, true}), such as Delete or Ctrl D with no
    // selection. In a number field, Ctrl Z belongs to the field until fieldApplied is set; after
    // that it is Undo. A drop-down keeps Ctrl Z even when applied. F9 still plays when takesInput
    // is false, but not when canPlay is false, in a text field or with Ctrl held.
    const KeyCase cases[] = {
        {"Ctrl Z", {"z", true}, ctx(), run(Command::Undo)},
        {"Ctrl Shift Z", {"Z", true, true}, ctx(), run(Command::Redo)},
        {"Ctrl Y", {"y", true}, ctx(), run(Command::Redo)},
        {"Ctrl S", {"s", true}, ctx(), run(Command::Save)},
        {"Ctrl Shift S", {"S", true, true}, ctx(), run(Command::SaveAs)},
        {"Ctrl O", {"o", true}, ctx(), run(Command::Open)},
        {"Ctrl N", {"n", true}, ctx(), run(Command::NewLevel)},
        {"other Ctrl keys go to the system", {"p", true}, ctx(), none},
        {"Ctrl M is not M", {"m", true}, ctx(), none},
        {"Ctrl C without a selection", {"c", true}, ctx(), none},
        {"Ctrl C with one", {"c", true}, ctx(selected), run(Command::Copy)},
        {"Ctrl X without a selection", {"x", true}, ctx(), none},
        {"Ctrl V without a clipboard", {"v", true}, ctx(), none},
        {"Ctrl V with one", {"v", true}, ctx([](KeyContext& x) { x.hasClipboard = true; }),
         run(Command::Paste)},
        {"Delete without a selection is taken", {"Delete"}, ctx(), {std::nullopt, true}},
        {"Backspace with one", {"Backspace"}, ctx(selected), run(Command::Delete)},
        {"Ctrl D without a selection is taken", {"d", true}, ctx(), {std::nullopt, true}},
        {"I needs a face", {"i"}, ctx(selected), none},
        {"Insert with a face", {"Insert"},
         ctx([](KeyContext& x) { x.hasSelection = x.hasFace = true; }), run(Command::Insert)},
        {"M in any case", {"M", false, true}, ctx(), run(Command::MoveHandles)},
        {"M in a text field types", {"m"}, ctx([](KeyContext& x) { x.focus = Focus::TextField; }), none},
        {"Ctrl Z in a number field with typed text is the field's", {"z", true},
         ctx([](KeyContext& x) { x.focus = Focus::NumberField; }), none},
        {"Ctrl Z in a number field once applied", {"z", true},
         ctx([](KeyContext& x) { x.focus = Focus::NumberField; x.fieldApplied = true; }),
         run(Command::Undo)},
        {"Ctrl Y in a name field, which applies each key", {"y", true},
         ctx([](KeyContext& x) { x.focus = Focus::TextField; x.fieldApplied = true; }),
         run(Command::Redo)},
        {"Ctrl Shift Z in an applied field", {"Z", true, true},
         ctx([](KeyContext& x) { x.focus = Focus::NumberField; x.fieldApplied = true; }),
         run(Command::Redo)},
        {"Ctrl C in an applied field is the field's copy", {"c", true},
         ctx([](KeyContext& x) {
             x.focus = Focus::NumberField;
             // A selection does not win here: in an applied field, Ctrl C stays the field's own
             // copy.
             x.fieldApplied = x.hasSelection = true;
         }),
         none},
        {"Ctrl Z in a drop-down list", {"z", true},
         ctx([](KeyContext& x) { x.focus = Focus::DropDown; x.fieldApplied = true; }), none},
        {"Ctrl Z in an applied field during a switch", {"z", true},
         ctx([](KeyContext& x) {
             x.focus = Focus::NumberField;
             x.fieldApplied = true;
             // takesInput false overrides fieldApplied, so nothing runs during a switch.
             x.takesInput = false;
         }),
         none},
        {"Return in an Inspector field applies and leaves", {"Return"},
         ctx([](KeyContext& x) { x.focus = Focus::NumberField; x.inspectorField = true; }),
         {std::nullopt, true, FieldKey::Apply}},
        {"Escape in an Inspector field reverts and leaves", {"Escape"},
         ctx([](KeyContext& x) {
             x.focus = Focus::TextField;
             x.inspectorField = x.hasSelection = true;
         }),
         {std::nullopt, true, FieldKey::Revert}},
        {"Return in another text field is the field's", {"Return"},
         ctx([](KeyContext& x) { x.focus = Focus::TextField; }), none},
        {"Escape in another text field is the field's", {"Escape"},
         ctx([](KeyContext& x) { x.focus = Focus::TextField; x.tool = Tool::Box; }), none},
        {"Return on the view", {"Return"}, ctx([](KeyContext& x) { x.focus = Focus::View; }), none},
        {"keys in a drop-down list", {"w"}, ctx([](KeyContext& x) { x.focus = Focus::DropDown; }), none},
        {"Fly mode or a switch takes nothing", {"z", true},
         ctx([](KeyContext& x) { x.takesInput = false; }), none},
        {"Left on the view", {"ArrowLeft"},
         ctx([](KeyContext& x) { x.focus = Focus::View; x.canStepFace = true; }),
         run(Command::PreviousFace)},
        {"Left on a Tools button", {"ArrowLeft"},
         ctx([](KeyContext& x) { x.focus = Focus::Button; x.canStepFace = true; }), none},
        {"Right with no face to step", {"ArrowRight"}, ctx(), none},
        {"7", {"7"}, ctx(), run(Command::TopView)},
        {"0", {"0"}, ctx(), run(Command::Perspective)},
        {"]", {"]"}, ctx(), run(Command::CoarserGrid)},
        {"Escape with nothing to step back from", {"Escape"}, ctx(), none},
        {"Escape with the Add primitive tool", {"Escape"},
         ctx([](KeyContext& x) { x.tool = Tool::Box; }), run(Command::StepBack)},
        {"keys without a command", {"q"}, ctx(), none},
        {"F9 plays", {"F9"}, ctx(), run(Command::Play)},
        {"Shift F9 plays from here", {"F9", false, true}, ctx(), run(Command::PlayFromHere)},
        {"F9 in Fly mode", {"F9"}, ctx([](KeyContext& x) { x.takesInput = false; }), run(Command::Play)},
        {"F9 during a level switch", {"F9"},
         ctx([](KeyContext& x) { x.takesInput = x.canPlay = false; }), none},
        {"F9 in a text field", {"F9"}, ctx([](KeyContext& x) { x.focus = Focus::TextField; }), none},
        {"Ctrl F9 is not F9", {"F9", true}, ctx(), none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole decision is compared, so "taken with no command" and none are told apart.
        EXPECT_EQ(decideKey(c.key, c.context), c.expected);
    }
}

// canPlay is false before setReady and true after. It stays true in Fly mode even though
// takesInput is false there, and turns false once a level switch begins.
TEST(Keyboard, PlayingNeedsStartUpOverAndNoSwitchInEitherMode) {
    Editor e(test::level(1));
    EXPECT_FALSE(keyContext(e, Focus::Nothing, false).canPlay);
    e.setReady();
    EXPECT_TRUE(keyContext(e, Focus::Nothing, false).canPlay);
    e.setMode(Mode::Fly);
    const KeyContext flying = keyContext(e, Focus::Nothing, false);
    EXPECT_TRUE(flying.canPlay);
    EXPECT_FALSE(flying.takesInput);
    e.beginSwitch();
    EXPECT_FALSE(keyContext(e, Focus::Nothing, false).canPlay);
}

// A Reactor thing with id t1 is selected instead of a room. keyContext still reports a selection,
// so Delete, Ctrl C and Escape give Delete, Copy and StepBack.
TEST(Keyboard, ASelectedThingTakesTheSelectionsKeys) {
    auto b = std::make_shared<Blockout>(*test::level(1));
    Thing reactor;
    reactor.id = "t1";
    reactor.kind = ThingKind::Reactor;
    b->things = {reactor};
    Editor e(b);
    e.setReady();
    e.select("t1");
    const KeyContext x = keyContext(e, Focus::View, false);
    EXPECT_TRUE(x.hasSelection);
    EXPECT_EQ(decideKey({"Delete"}, x).command, Command::Delete);
    EXPECT_EQ(decideKey({"c", true}, x).command, Command::Copy);
    EXPECT_EQ(decideKey({"Escape"}, x).command, Command::StepBack);
}

}  // namespace
}  // namespace cubrik
