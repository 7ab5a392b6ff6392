#include "cubrik/state/Editor.h"

#include <gtest/gtest.h>

#include "Levels.h"

namespace cubrik {
namespace {

using test::level;
using test::moved;

Editor readyEditor(BlockoutRef start) {
    Editor e(std::move(start));
    e.setReady();
    return e;
}

Room roomAt(const Editor& e, std::size_t i) { return *e.present()->rooms.at(i); }

struct Interleaving {
    const char* steps;  // one letter a step, see run() below
    std::size_t past, future;
    int x0;             // room r0's x at the end (it starts at 0)
};

// L: a live change of r0 by +10 (a notch of Ctrl+wheel or a drag step); N: a live change that
// sets r0 to where it is; M: a live change of r1; E: the live change ends (the 400 ms tail);
// U: undo; R: redo; D: delete the selected r2; C: an Inspector edit of r1; O: open another level.
void run(Editor& e, const std::string& steps) {
    for (char c : steps) {
        Room r0 = roomAt(e, 0);
        switch (c) {
        case 'L': r0.x += 10; ASSERT_TRUE(e.change(r0, false)); break;
        case 'N': ASSERT_TRUE(e.change(r0, false)); break;
        case 'M': { Room r1 = roomAt(e, 1); r1.y += 5; ASSERT_TRUE(e.change(r1, false)); break; }
        case 'E': e.endLive(); break;
        case 'U': e.undo(); break;
        case 'R': e.redo(); break;
        case 'D': e.select("r2"); ASSERT_TRUE(e.deleteSelected()); break;
        case 'C': ASSERT_TRUE(e.commit(moved(e.present(), 1, 1))); break;
        case 'O': e.replaceLevel(level(4)); break;
        }
    }
}

TEST(Editor, LiveChangeEndsAsOneStepBeforeAnyOtherStep) {
    const Interleaving cases[] = {
        {"LLLE", 1, 0, 30},   // a whole drag is one step
        {"NE", 0, 0, 0},      // a drag that changed nothing is none
        {"LLUE", 0, 1, 0},    // wheel, Ctrl Z, then the late end: the wheel's step is undone
        {"LLUER", 1, 0, 20},  // ... and redone
        {"LRE", 1, 0, 10},    // redo ends the live change; there is no future to go to
        {"LDE", 2, 0, 10},    // delete during a live change: two steps
        {"LCEU", 1, 1, 10},   // an Inspector edit: its undo keeps the wheel's step
        {"LCEUU", 0, 2, 0},
        {"LMLE", 3, 0, 20},   // a live change of another room ends the running one
        {"LOE", 0, 0, 0},     // open forgets the live change and the history
        {"LUU", 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        Editor e = readyEditor(level(3));
        run(e, c.steps);
        EXPECT_FALSE(e.inLiveChange());
        EXPECT_EQ(e.history().pastSize(), c.past);
        EXPECT_EQ(e.history().futureSize(), c.future);
        EXPECT_EQ(roomAt(e, 0).x, c.x0);
    }
}

TEST(Editor, LiveChangesStayWithinBounds) {
    Editor e = readyEditor(level(2));
    Room r = roomAt(e, 0);
    r.x = 2'000'000'000;
    r.w = -5;
    ASSERT_TRUE(e.change(r, true));
    EXPECT_EQ(roomAt(e, 0).x, 30000);
    EXPECT_EQ(roomAt(e, 0).w, 1);
}

TEST(Editor, ADragBackToWhereItBeganIsNoStep) {
    Editor e = readyEditor(level(2));
    const BlockoutRef base = e.present();
    Room r = roomAt(e, 0);
    const Room start = r;
    r.x += 40;
    ASSERT_TRUE(e.change(r, false));
    ASSERT_TRUE(e.change(start, false));
    EXPECT_EQ(e.present(), base);
    e.endLive();
    EXPECT_EQ(e.history().pastSize(), 0u);
    EXPECT_EQ(e.present(), base);
}

TEST(Editor, RefusesTheTwoThousandFirstBoxAndSaysSo) {
    Editor e = readyEditor(level(2000));
    auto before = e.present();
    auto refused = e.commit(test::added(before, test::room("x")));
    ASSERT_FALSE(refused);
    EXPECT_EQ(e.present(), before);
    ASSERT_TRUE(e.message());
    EXPECT_EQ(*e.message(), (Message{"A level holds up to 2000 boxes.", true}));
    EXPECT_EQ(e.history().pastSize(), 0u);
}

TEST(Editor, TakesNoEditWhileALevelSwitchRuns) {
    Editor e(level(2));
    EXPECT_FALSE(e.commit(moved(e.present(), 0, 1)));  // before start-up ends
    e.setReady();
    e.beginSwitch();
    EXPECT_FALSE(e.commit(moved(e.present(), 0, 1)));
    EXPECT_FALSE(e.takesInput());
    e.endSwitch();
    EXPECT_TRUE(e.commit(moved(e.present(), 0, 1)));
}

TEST(Editor, EachKeystrokeOfTheNameIsAStep) {
    Editor e = readyEditor(level(1));
    std::string name;
    for (char c : std::string("Hall")) {
        name += c;
        auto next = std::make_shared<Blockout>(*e.present());
        next->name = name;
        ASSERT_TRUE(e.commit(next));
    }
    EXPECT_EQ(e.history().pastSize(), 4u);
}

TEST(Editor, SelectionTakesThePendingFaceOnlyForItsRoom) {
    Editor e = readyEditor(level(3));
    e.select("r0");
    e.setFace(FaceId::XPlus);
    e.setPendingFace(PendingFace{"r2", FaceId::YPlus});
    e.select("r1");
    EXPECT_EQ(e.face(), std::nullopt);
    EXPECT_FALSE(e.pendingFace());  // forgotten either way

    e.setPendingFace(PendingFace{"r2", FaceId::YPlus});
    e.select("r2");
    EXPECT_EQ(e.face(), FaceId::YPlus);
}

TEST(Editor, SelectionOfAMissingRoomComesBackWithIt) {
    Editor e = readyEditor(level(3));
    e.select("r1");
    ASSERT_TRUE(e.deleteSelected());
    EXPECT_FALSE(e.selection());
    e.select("r1");
    EXPECT_FALSE(e.selectedRoom());
    e.undo();
    ASSERT_TRUE(e.selectedRoom());
    EXPECT_EQ(e.selectedRoom()->id, "r1");
}

TEST(Editor, ListenersHearWhatChanged) {
    Editor e = readyEditor(level(2));
    std::vector<std::uint32_t> heard;
    e.listen([&](std::uint32_t c) { heard.push_back(c); });
    ASSERT_TRUE(e.commit(moved(e.present(), 0, 1)));
    e.select("r0");
    e.undo();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_TRUE(heard[0] & CHANGED_STATE);
    EXPECT_TRUE(heard[1] & CHANGED_SELECTION);
    EXPECT_TRUE(heard[2] & CHANGED_HISTORY);
}

}  // namespace
}  // namespace cubrik
