#pragma once
// The handles of the Select tool as the view drives them: what the pointer is over, and a drag
// from press to release giving the live changes of the selected box.
#include <optional>
#include <variant>

#include "cubrik/builder/Blockout.h"
#include "cubrik/tools/Gizmo.h"
#include "cubrik/tools/Handles.h"
#include "cubrik/tools/TurnHandle.h"

namespace cubrik::tools {

// Which handles show: the move gizmo, the resize cubes or the turn rings.
enum class HandleKind { Move, Size, Rotate };

// How near the ray must pass to a handle's arrow or ring, in screen pixels.
inline constexpr double HANDLE_REACH_PIXELS = 8;

// The pointer over the view, in level axes.
struct HandleInput {
    Ray ray;
    ViewCamera camera;
    double heightPx = 600;
};

// What the pointer is over: a part of the move gizmo, a ring, or a resize handle.
struct HandleHover {
    std::optional<GizmoPart> part;
    std::optional<int> ring;
    std::optional<FaceId> face;
    bool any() const { return part || ring || face; }
};

// True when these handles show for the box: move for any box, turn for a solid, resize for a
// box that is not a turned solid.
bool handlesShow(const Room& selected, HandleKind kind);

class HandleTool {
public:
    HandleHover hover(const Room& selected, HandleKind kind, const HandleInput& in) const;
    // A left press: true when it lands on a handle and a drag starts (the orbit stays off
    // until the release).
    bool press(const Room& selected, HandleKind kind, const HandleInput& in);
    // A movement while dragging: the box's new fields when they differ from present (a live
    // change), else nothing.
    std::optional<Room> drag(const Room& present, const HandleInput& in, int grid) const;
    // The release: true when a drag ended, so the live change ends.
    bool release();
    bool dragging() const { return !std::holds_alternative<std::monostate>(drag_); }

private:
    std::variant<std::monostate, GizmoMoveDrag, ResizeDrag, TurnDrag> drag_;
};

}  // namespace cubrik::tools
