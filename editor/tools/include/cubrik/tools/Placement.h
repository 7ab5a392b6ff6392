#pragma once
// Where the Add primitive tool puts a new box: against the face under the pointer, inside the
// room under it (for a solid), or on the ground, snapped to the grid and to the face's corners,
// edges and middle.
#include <cstddef>
#include <optional>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/Span.h"
#include "cubrik/doc/Ids.h"
#include "cubrik/tools/Edit.h"
#include "cubrik/tools/NewPrimitive.h"
#include "cubrik/tools/Ray.h"

namespace cubrik::tools {

// How far the face's marks reach out to the new box, in screen pixels.
inline constexpr double SNAP_PIXELS = 12;
// How far the preview is drawn out from the new box on each side, so that it shows around
// touching faces.
inline constexpr double PREVIEW_GROWTH = 0.6;

// The box under the pointer, as the view's picking finds it.
struct BoxHit {
    std::size_t room = 0;  // its place in the state's rooms
    V3 point;              // the hit, in level axes
    V3 normal;             // the hit triangle's normal in the box's own unturned, unscaled frame
};

// The pointer over the view: its ray, and what a pixel covers (for the snapping reach).
struct PointerView {
    Ray ray;
    ViewCamera camera;
    double heightPx = 600;  // the view's height in pixels
};

// The box being added.
struct Placement {
    int x = 0, y = 0, z = 0;
    int w = 0, h = 0, d = 0;
    int axis = 1;                  // the axis of the face it was put against
    std::optional<ThemeId> theme;  // the theme of the box it was put against
    std::optional<V3> marker;      // where the winning marks lie on the face, when any snapped

    friend bool operator==(const Placement&, const Placement&) = default;
};

// The new box for the pointer, or nothing when there is nothing under it and no ground in
// sight, or the box would lie past the level's bounds (a ground hit far away).
std::optional<Placement> placeNewBox(const Blockout& b, const NewPrimitiveForm& form, int grid,
                                     const PointerView& pointer, const std::optional<BoxHit>& hit);

// The preview's box: the new box grown by PREVIEW_GROWTH on each side.
Span previewSpan(const Placement& p);

// The room the form and placement make, without id or name: what the preview draws (its shape,
// side count and axis) and what Add primitive adds.
Room newRoomFor(const NewPrimitiveForm& form, const Placement& p);

// The state with the new box added at the end of the rooms, and its id to select; refused past
// 2000 boxes or the level's bounds.
Result<ToolEdit> addPrimitive(const BlockoutRef& b, const NewPrimitiveForm& form,
                              const Placement& p, const IdSource& ids);

}  // namespace cubrik::tools
