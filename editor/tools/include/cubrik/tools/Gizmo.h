#pragma once
// The move and turn handles as plain geometry for a view to draw, and which part of them the
// pointer is over. Everything is in level axes; the parts are named by the view's axes ("Z" runs
// against the level's z), as the wheel resize reads their names.
#include <optional>
#include <string_view>
#include <vector>

#include "cubrik/tools/Handles.h"
#include "cubrik/tools/Ray.h"

namespace cubrik::tools {

// The handles' measure in units: the view sizes them to 40 / (0.55 n) of its own measure n
// units, so that they keep this size in the level whatever the camera.
inline constexpr double GIZMO_SIZE = 40 / 0.55 / 4;

// Which colour a piece takes: the axis it belongs to (0 across, 1 up, 2 deep), or 3 for the
// centre.
struct GizmoLine {
    V3 a, b;
    int axis;
    std::string_view part;
};
struct GizmoTriangle {
    V3 a, b, c;
    int axis;
    std::string_view part;
};
struct GizmoShape {
    std::vector<GizmoLine> lines;
    std::vector<GizmoTriangle> triangles;
};

// The move handle at middle: three arrows, three plane squares and the centre cube.
GizmoShape moveGizmo(V3 middle, double size = GIZMO_SIZE);

// The turn handle at middle: rings about the view's x, y and z.
GizmoShape turnGizmo(V3 middle, double size = GIZMO_SIZE);

// The move handle's part under the ray ("X", "XY", "XYZ", ...): the centre first, then the
// plane squares, then the arrows within reach units of the ray. Nothing when none is.
std::optional<GizmoPart> hoverMovePart(V3 middle, const Ray& ray, double reach,
                                       double size = GIZMO_SIZE);

// The ring of the turn handle within reach units of the ray (the nearest to it): 0, 1 or 2 for
// the view's x, y or z ("X", "Y", "Z").
std::optional<int> hoverTurnRing(V3 middle, const Ray& ray, double reach,
                                 double size = GIZMO_SIZE);

// The name of a ring.
std::string_view ringName(int axis);

}  // namespace cubrik::tools
