/*
 * Drives the selected box's handles. hover finds the move part, turn ring or resize face under the
 * ray; press starts the matching drag and keeps it in drag_; drag turns each later ray into a new
 * box; release clears the drag. At most one drag is live, and press always clears the last one
 * first.
 */
#include "cubrik/tools/HandleTool.h"

namespace cubrik::tools {

namespace {

// A fixed pixel tolerance turned into level units at p, so handles are as easy to hit near or far.
double reachAt(const HandleInput& in, V3 p) {
    return HANDLE_REACH_PIXELS * unitsPerPixel(in.camera, p, in.heightPx);
}

}  // namespace

bool handlesShow(const Room& selected, HandleKind kind) {
    switch (kind) {
        case HandleKind::Move: return true;
        case HandleKind::Rotate: return selected.solid;
        // A turned box shows no resize handles, and ResizeDrag::start refuses one too.
        case HandleKind::Size: return !turned(selected);
    }
    return false;
}

HandleHover HandleTool::hover(const Room& selected, HandleKind kind, const HandleInput& in) const {
    HandleHover h;
    // With no handles shown the hover is empty, so press then starts no drag.
    if (!handlesShow(selected, kind)) return h;
    const V3 middle = middleOf(selected);
    switch (kind) {
        case HandleKind::Move: h.part = hoverMovePart(middle, in.ray, reachAt(in, middle)); break;
        case HandleKind::Rotate: h.ring = hoverTurnRing(middle, in.ray, reachAt(in, middle)); break;
        case HandleKind::Size: h.face = pickResizeHandle(selected, in.ray); break;
    }
    return h;
}

bool HandleTool::press(const Room& selected, HandleKind kind, const HandleInput& in) {
    drag_ = std::monostate{};
    HandleHover h = hover(selected, kind, in);
    const V3 middle = middleOf(selected);
    if (h.part) {
        // A start that fails leaves drag_ empty, so press returns false.
        if (auto d = GizmoMoveDrag::start(*h.part, middle, in.ray, in.camera)) drag_ = *d;
    } else if (h.ring) {
        if (auto d = TurnDrag::start(selected, *h.ring, in.ray)) drag_ = *d;
    } else if (h.face) {
        if (auto d = ResizeDrag::start(selected, *h.face, in.ray, in.camera)) drag_ = *d;
    }
    return dragging();
}

std::optional<Room> HandleTool::drag(const Room& present, const HandleInput& in, int grid) const {
    if (auto* move = std::get_if<GizmoMoveDrag>(&drag_)) {
        auto middle = move->update(in.ray);
        if (!middle) return std::nullopt;
        MoveStep step = moveBox(present, *middle, grid);
        // A move that snaps to the same box gives nothing, so no change is made.
        return step.changed ? std::optional(step.room) : std::nullopt;
    }
    if (auto* resize = std::get_if<ResizeDrag>(&drag_)) return resize->update(in.ray, present, grid);
    if (auto* turn = std::get_if<TurnDrag>(&drag_)) {
        auto rot = turn->update(in.ray, present);
        if (!rot) return std::nullopt;
        Room next = present;
        // A turn drag changes only the rotation; position and size stay as in present.
        next.rot = *rot;
        return next;
    }
    return std::nullopt;
}

bool HandleTool::release() {
    bool was = dragging();
    drag_ = std::monostate{};
    return was;
}

}  // namespace cubrik::tools
