/*
 * Grid-snapped geometry for moving and resizing a box. moveBox turns a dragged handle middle into
 * a box corner snapped to the grid. GizmoMoveDrag picks each ray on the part's line or plane
 * through the middle and moves by the offset from the press point. ResizeDrag moves one face along
 * its axis, picking rays on a plane that holds that axis and faces the camera. Both drags keep the
 * state captured at press time.
 */
#include "cubrik/tools/Handles.h"

#include <algorithm>
#include <cmath>

#include "cubrik/doc/Bounds.h"
#include "cubrik/tools/Edit.h"
#include "cubrik/tools/Grid.h"

namespace cubrik::tools {

namespace {

// A plane seen more edge-on than this (the sine of the angle) gives no drag.
constexpr double EDGE_ON = 1e-3;

V3 axisVector(int k) { return k == 0 ? V3{1, 0, 0} : k == 1 ? V3{0, 1, 0} : V3{0, 0, 1}; }

// Index 0 and 1 pick x or y (w or h); any other index picks z (d).
int& field(Room& r, int k) { return k == 0 ? r.x : k == 1 ? r.y : r.z; }
int& sizeField(Room& r, int k) { return k == 0 ? r.w : k == 1 ? r.h : r.d; }
int sizeOn(const Room& r, int k) { return k == 0 ? r.w : k == 1 ? r.h : r.d; }
int placeOn(const Room& r, int k) { return k == 0 ? r.x : k == 1 ? r.y : r.z; }

bool sameBox(const Room& a, const Room& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w && a.h == b.h && a.d == b.d;
}

}  // namespace

V3 middleOf(const Room& r) {
    // Halves are kept: a box at x 0 with w 5 has its middle at 2.5.
    return {r.x + r.w / 2.0, r.y + r.h / 2.0, r.z + r.d / 2.0};
}

MoveStep moveBox(const Room& present, V3 handleMiddle, int grid) {
    // A grid below 1 counts as 1.
    const int g = std::max(grid, 1);
    MoveStep step{present, middleOf(present), false};
    for (int k = 0; k < 3; ++k) {
        // The handle middle less half the size is the low corner, snapped and then clamped to
        // POSITION_BOUND. A corner that is not finite returns early with changed still false.
        double corner = toGrid(handleMiddle[k] - sizeOn(present, k) / 2.0, g);
        if (!std::isfinite(corner)) return step;
        field(step.room, k) = static_cast<int>(POSITION_BOUND.clamp(corner));
    }
    step.handle = middleOf(step.room);
    step.changed = !sameBox(step.room, present);
    return step;
}

std::string_view nameOf(GizmoPart part) {
    switch (part) {
        case GizmoPart::X: return "X";
        case GizmoPart::Y: return "Y";
        case GizmoPart::Z: return "Z";
        case GizmoPart::XY: return "XY";
        case GizmoPart::YZ: return "YZ";
        case GizmoPart::XZ: return "XZ";
        case GizmoPart::XYZ: return "XYZ";
    }
    return "";
}

std::optional<GizmoMoveDrag> GizmoMoveDrag::start(GizmoPart part, V3 middle, const Ray& press,
                                                  const ViewCamera& camera) {
    V3 axis;
    switch (part) {
        case GizmoPart::X: axis = axisVector(0); break;
        case GizmoPart::Y: axis = axisVector(1); break;
        case GizmoPart::Z: axis = axisVector(2); break;
        // Plane parts move in the plane whose normal is the axis they leave out; the centre moves
        // in the plane facing the camera.
        case GizmoPart::XY: axis = axisVector(2); break;  // the plane's normal
        case GizmoPart::YZ: axis = axisVector(0); break;
        case GizmoPart::XZ: axis = axisVector(1); break;
        case GizmoPart::XYZ: axis = unit(camera.forward); break;
    }
    // press_ starts at the middle and is replaced by the first pick, so later moves are measured
    // from where the press landed.
    GizmoMoveDrag drag(part, middle, axis, middle);
    auto at = drag.pick(press);
    if (!at) return std::nullopt;
    drag.press_ = *at;
    return drag;
}

std::optional<V3> GizmoMoveDrag::pick(const Ray& ray) const {
    bool line = part_ == GizmoPart::X || part_ == GizmoPart::Y || part_ == GizmoPart::Z;
    if (line) return nearestOnLine(ray, middle_, axis_);
    // A plane seen nearly edge-on would turn tiny pointer moves into huge jumps, so it gives no
    // point.
    if (std::fabs(dot(unit(ray.dir), axis_)) < EDGE_ON) return std::nullopt;
    return planeHit(ray, middle_, axis_);
}

std::optional<V3> GizmoMoveDrag::update(const Ray& ray) const {
    auto at = pick(ray);
    if (!at) return std::nullopt;
    // The middle moves by the pick's offset from the press: a press at x 3 then a pick at x 5 on
    // the X arrow moves the middle by 2 on x.
    V3 moved = middle_ + (*at - press_);
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(moved[k])) return std::nullopt;
    return moved;
}

V3 faceMiddle(const Room& r, FaceId face) {
    V3 m = middleOf(r);
    int k = faceAxis(face);
    // Only the face's axis moves to the low or high side; the other two stay at the middle.
    m[k] = placeOn(r, k) + (faceHigh(face) ? sizeOn(r, k) : 0);
    return m;
}

Span resizeHandle(const Room& r, FaceId face) {
    const double half = RESIZE_HANDLE_SIZE / 2;
    V3 m = faceMiddle(r, face);
    return {m - V3{half, half, half}, m + V3{half, half, half}};
}

std::optional<FaceId> pickResizeHandle(const Room& r, const Ray& ray) {
    std::optional<FaceId> best;
    double nearest = 0;
    for (const FaceRow& row : BOX_FACES) {
        auto crossing = crossBox(ray, resizeHandle(r, row.face));
        // Of the handles the ray crosses, the one it enters first wins.
        if (crossing && (!best || crossing->in < nearest)) best = row.face, nearest = crossing->in;
    }
    return best;
}

std::optional<ResizeDrag> ResizeDrag::start(const Room& box, FaceId face, const Ray& press,
                                            const ViewCamera& camera) {
    if (turned(box)) return std::nullopt;  // a turned solid has no resize handles
    V3 n = axisVector(faceAxis(face));
    V3 look = unit(camera.forward);
    // The drag plane holds the face's axis and faces the camera as much as it can: the view
    // direction with its part along the axis removed. Looking straight down the axis leaves almost
    // nothing, so no drag starts.
    V3 normal = look - n * dot(look, n);
    if (length(normal) < EDGE_ON) return std::nullopt;
    normal = unit(normal);
    V3 handle = faceMiddle(box, face);
    // If the press ray misses the plane, the press point falls back to the face middle.
    V3 at = planeHit(press, handle, normal).value_or(handle);
    return ResizeDrag(box, face, normal, handle, at);
}

std::optional<Room> ResizeDrag::update(const Ray& ray, const Room& present, int grid) const {
    const int g = std::max(grid, 1);
    auto at = planeHit(ray, handle_, normal_);
    if (!at) return std::nullopt;
    const int k = faceAxis(face_);
    const bool high = faceHigh(face_);
    double moved = (*at)[k] - press_[k];
    // moved is positive outward on either face, so dragging a low face toward lower coordinates
    // grows the box.
    if (!high) moved = -moved;
    const double size0 = sizeOn(base_, k), place0 = placeOn(base_, k);
    // The least size is one grid step, or the box's own size if that is smaller, so a box already
    // under a step is not forced larger.
    const double least = std::min<double>(g, size0);
    double size = std::clamp(size0 + toGrid(moved, g), least, MAX_SIZE);
    if (!std::isfinite(size)) return std::nullopt;
    double place = place0;
    if (!high) {
        // The opposite face stays put; the position keeps within the bounds.
        place = std::max(place0 + size0 - size, -MAX_POSITION);
        // For example, place 10 and size 4 grown to 6 give place 8, so the high side stays at 14.
        // If the bound stops place, size is recomputed so that side still holds.
        size = place0 + size0 - place;
    }
    Room next = base_;
    field(next, k) = static_cast<int>(place);
    sizeField(next, k) = static_cast<int>(size);
    // Only this face's axis is the drag's; the rest follows the present box.
    for (int a = 0; a < 3; ++a)
        if (a != k) field(next, a) = placeOn(present, a), sizeField(next, a) = sizeOn(present, a);
    if (sameBox(next, present)) return std::nullopt;
    // Only the six box fields come from next; everything else, such as rot, comes from present.
    Room result = present;
    result.x = next.x, result.y = next.y, result.z = next.z;
    result.w = next.w, result.h = next.h, result.d = next.d;
    return result;
}

}  // namespace cubrik::tools
