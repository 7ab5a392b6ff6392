#pragma once
// The move and resize handles' maths: from the pointer to the box's new place and size.
#include <array>
#include <optional>
#include <string_view>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/Span.h"
#include "cubrik/tools/Ray.h"

namespace cubrik::tools {

// ---- Move ----

// The box's middle in level axes.
V3 middleOf(const Room& r);

// One movement of the move handle: the box's low corner is the handle's middle less half the
// size, rounded to the grid (and kept within the level's bounds); the handle goes back exactly
// there. changed says whether the corner moved.
struct MoveStep {
    Room room;
    V3 handle;
    bool changed = false;
};
MoveStep moveBox(const Room& present, V3 handleMiddle, int grid);

// The parts of the move gizmo, named by the view's axes they move along (Z is the view's z,
// which runs against the level's).
enum class GizmoPart { X, Y, Z, XY, YZ, XZ, XYZ };
std::string_view nameOf(GizmoPart part);

// A drag of one part of the move gizmo: an arrow moves its middle along a line, a plane handle
// across its plane, the centre across the plane facing the camera. Each movement is worked out
// from the press, not from the last movement.
class GizmoMoveDrag {
public:
    // Nothing when the part's line or plane is seen edge-on, so that no move can be read.
    static std::optional<GizmoMoveDrag> start(GizmoPart part, V3 middle, const Ray& press,
                                              const ViewCamera& camera);
    // The handle's new middle for the pointer's ray; nothing when the ray misses.
    std::optional<V3> update(const Ray& ray) const;

private:
    GizmoMoveDrag(GizmoPart part, V3 middle, V3 axis, V3 pressPoint)
        : part_(part), middle_(middle), axis_(axis), press_(pressPoint) {}
    std::optional<V3> pick(const Ray& ray) const;
    GizmoPart part_;
    V3 middle_, axis_, press_;  // axis_: the line's direction or the plane's normal
};

// ---- Resize ----

// The side of the small cubes at the middles of the box's faces.
inline constexpr double RESIZE_HANDLE_SIZE = 3;

// The middle of a face of the box.
V3 faceMiddle(const Room& r, FaceId face);

// The handle's cube on that face.
Span resizeHandle(const Room& r, FaceId face);

// The resize handle the ray meets first, if any.
std::optional<FaceId> pickResizeHandle(const Room& r, const Ray& ray);

// A drag of a resize handle. The drag plane runs through the handle, holds the face's normal and
// faces the camera as squarely as it can.
class ResizeDrag {
public:
    // Nothing for a turned solid, or when the camera looks along the face's normal (the plane
    // would be seen edge-on).
    static std::optional<ResizeDrag> start(const Room& box, FaceId face, const Ray& press,
                                           const ViewCamera& camera);
    // The box for the pointer's ray: the distance moved along the face's normal since the
    // press, rounded to the grid, added to the size (never below the lesser of the grid step
    // and the size at the press); a "-" face moves the position so the opposite face stays.
    // Kept within the level's bounds. Nothing when that is the present box or the ray misses.
    std::optional<Room> update(const Ray& ray, const Room& present, int grid) const;

    V3 planeNormal() const { return normal_; }
    const Room& base() const { return base_; }

private:
    ResizeDrag(Room base, FaceId face, V3 normal, V3 handle, V3 press)
        : base_(std::move(base)), face_(face), normal_(normal), handle_(handle), press_(press) {}
    Room base_;
    FaceId face_;
    V3 normal_, handle_, press_;
};

}  // namespace cubrik::tools
