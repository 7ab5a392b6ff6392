#pragma once
// The hook through which an editing tool (handles, the new box's preview) takes part in the
// edit view, with no Qt types.
//
// The view forwards every pointer event to the installed tool first, with the pointer's place,
// its ray and the camera; a tool that takes a press (returns true) gets the moves and the
// release that follow, and the camera controls and picking see none of them. A tool that
// declines leaves the event to the view: orbit, pan, zoom, clicks that pick boxes and faces.
// Each frame the view asks the tool for extra geometry (a preview box, handle meshes) and draws
// it over the scene, after the boxes and before the axis triad; the snapshot leaves it out.
// When its geometry changes, the tool calls the `redraw` function the view gave it on install.
#include <array>
#include <functional>
#include <vector>

#include "cubrik/view/Camera.h"
#include "cubrik/view/Geometry.h"

namespace cubrik::view {

enum class PointerButton { None, Left, Middle, Right };

struct PointerInput {
    double x = 0, y = 0;   // logical pixels from the view's top left
    PointerButton button = PointerButton::None;  // the button pressed or released; None on moves
    bool left = false, middle = false, right = false;  // buttons held
    bool ctrl = false, shift = false, alt = false, meta = false;
    bool click = false;    // on a release: the press moved at most 4 pixels
    Ray ray;               // from the camera through the pointer
    Camera camera;
    ViewSize size;
};

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};

// Extra geometry for one frame, in view axes.
struct ToolGeometry {
    struct Triangles {
        std::vector<V3> corners;  // three a triangle
        Rgba colour;
        bool overScene = false;   // drawn over everything (handles), else depth-tested
    };
    struct Lines {
        std::vector<std::array<V3, 2>> lines;
        Rgba colour;
        bool overScene = false;
        bool dashed = false;
    };
    std::vector<Triangles> triangles;
    std::vector<Lines> lines;
};

class ViewTool {
public:
    virtual ~ViewTool() = default;
    // A press: true takes it (and the moves and release after it) from the view.
    virtual bool press(const PointerInput&) { return false; }
    // A move, with or without buttons held. While the tool holds a press, true is implied.
    // Returning true keeps the view from shading faces and the triad under the pointer.
    virtual bool move(const PointerInput&) { return false; }
    // The release of a press the tool took.
    virtual void release(const PointerInput&) {}
    // A click the view did not pick with (the Add primitive tool adds its box): true takes it.
    virtual bool click(const PointerInput&) { return false; }
    // A turn of the wheel with Ctrl held (angle in eighths of a degree, pixels from a touchpad):
    // true takes it, so the view doesn't zoom.
    virtual bool wheel(const PointerInput&, int angleDelta, int pixelDelta) {
        (void)angleDelta, (void)pixelDelta;
        return false;
    }
    // The pointer left the view.
    virtual void leave() {}
    // What to draw this frame.
    virtual void geometry(const Camera&, ViewSize, ToolGeometry&) {}
    // Set by the view on install: asks for a frame.
    std::function<void()> redraw;
};

}  // namespace cubrik::view
