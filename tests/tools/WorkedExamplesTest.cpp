// The tools' worked examples, each as the box it leaves (or none).
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "Helpers.h"
#include "cubrik/tools/Handles.h"
#include "cubrik/tools/Insert.h"
#include "cubrik/tools/ListOps.h"
#include "cubrik/tools/Placement.h"
#include "cubrik/tools/WheelResize.h"

namespace cubrik::tools::test {
namespace {

using Box = std::array<int, 6>;  // x, y, z, w, h, d

// Pointing at the top of a room 0..120 across at x 57 (and z 57), from 160 units above.
std::optional<Box> onRoomTop(bool snapping) {
    auto b = stateOf({box("hall", 0, 0, 0, 120, 40, 120)});
    NewPrimitiveForm form;
    form.snap = snapping;
    V3 hit{57, 40, 57};
    ViewCamera cam = lookingAt({57, 200, 57.001}, hit);
    auto p = placeNewBox(*b, form, 20, pointerAt(cam, hit), BoxHit{0, hit, {0, 1, 0}});
    return p ? std::optional(boxOf(*p)) : std::nullopt;
}

// A 20-unit solid put into a room 100 high, pointing through its open top at its floor (half
// of 20 rounded down to the grid of 20 is 0, so it starts at the aim itself).
std::optional<Box> solidInRoom(bool fit) {
    auto b = stateOf({box("hall", 0, 0, 0, 200, 100, 200)});
    NewPrimitiveForm form = withSolid(NewPrimitiveForm{}, true);
    form.snap = false;
    form.fit = fit;
    ViewCamera cam = lookingAt({100, 300, -100}, {100, 0, 100});
    PointerView pointer = pointerAt(cam, {100, 0, 100});
    auto entry = crossBox(pointer.ray, span(*b->rooms[0]));
    V3 top = pointer.ray.origin + pointer.ray.dir * entry->in;
    auto p = placeNewBox(*b, form, 20, pointer, BoxHit{0, top, {0, 1, 0}});
    return p ? std::optional(boxOf(*p)) : std::nullopt;
}

// Insert on face x+ of a box at x 0, w 40, once or twice.
std::optional<Box> inserted(int times) {
    BlockoutRef b = stateOf({box("a", 0, 0, 0, 40, 40, 40)});
    std::string selected = "a";
    auto ids = countingIds();
    for (int i = 0; i < times; ++i) {
        auto edit = insertNext(b, selected, FaceId::XPlus, ids);
        if (!edit) return std::nullopt;
        b = edit->state;
        selected = *edit->selection;
    }
    return boxOf(*b->rooms[*indexOf(*b, selected)]);
}

// Dragging the x- handle of a 40-unit box at grid 20, seen from the front, by dx.
std::optional<Box> resizedLeft(double dx) {
    Room a = box("a", 0, 0, 0, 40, 40, 40);
    ViewCamera cam = lookingAt({0, 20, -200}, {0, 20, 20});
    cam.ortho = true, cam.orthoHeight = 100;
    // Straight rays, so that the distances come out exact.
    auto rayAt = [](V3 p) { return Ray{p - V3{0, 0, 220}, {0, 0, 1}}; };
    V3 handle = faceMiddle(a, FaceId::XMinus);
    auto drag = ResizeDrag::start(a, FaceId::XMinus, rayAt(handle), cam);
    if (!drag) return std::nullopt;
    auto next = drag->update(rayAt(handle + V3{dx, 0, 0}), a, 20);
    return next ? std::optional(boxOf(*next)) : std::nullopt;
}

std::optional<Box> wheelOnMiddle() {
    auto next = wheelStep(box("a", 0, 0, 0, 20, 40, 80), wheelAxes("XYZ"), 20, +1);
    return next ? std::optional(boxOf(*next)) : std::nullopt;
}

// Send backward with the only earlier room touching the selected one.
std::optional<Box> sentBackPastTouching() {
    auto b = stateOf({box("a", 0, 0, 0, 40, 40, 40), box("b", 40, 0, 0, 40, 40, 40)});
    auto edit = sendBackward(b, "b");
    if (backwardTarget(*b, "b") || edit) return boxOf(*b->rooms[1]);
    return std::nullopt;
}

struct Example {
    const char* name;
    std::function<std::optional<Box>()> run;
    std::optional<Box> expected;
};

TEST(WorkedExamples, LeaveTheBoxesGiven) {
    const Example examples[] = {
        {"x 57 at grid 20, snap off", [] { return onRoomTop(false); }, Box{20, 40, 20, 40, 40, 40}},
        {"x 57 at grid 20, snap on", [] { return onRoomTop(true); }, Box{40, 40, 40, 40, 40, 40}},
        {"solid stands on the floor", [] { return solidInRoom(false); },
         Box{100, 0, 80, 20, 20, 20}},
        {"solid with Fit spans the room", [] { return solidInRoom(true); },
         Box{100, 0, 80, 20, 100, 20}},
        {"insert on x+ once", [] { return inserted(1); }, Box{40, 0, 0, 40, 40, 40}},
        {"insert on x+ twice", [] { return inserted(2); }, Box{80, 0, 0, 40, 40, 40}},
        {"x- dragged 30 out", [] { return resizedLeft(-30); }, Box{-40, 0, 0, 80, 40, 40}},
        {"x- dragged 50 in", [] { return resizedLeft(50); }, Box{20, 0, 0, 20, 40, 40}},
        {"wheel on the middle of 20 x 40 x 80", wheelOnMiddle, Box{-20, -40, -80, 60, 120, 240}},
        {"send backward past a touching room", sentBackPastTouching, std::nullopt},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.run(), e.expected);
    }
}

}  // namespace
}  // namespace cubrik::tools::test
