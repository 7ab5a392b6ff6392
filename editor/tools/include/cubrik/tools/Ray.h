#pragma once
// Rays, planes and the camera as the tools see them, all in level axes (x across, y up, z deep).
// The view works with z the other way; points and directions from it come through toLevel.
#include <optional>

#include "cubrik/builder/Span.h"
#include "cubrik/builder/V3.h"

namespace cubrik::tools {

// A ray from origin along dir (dir need not be of unit length, but must not be zero).
struct Ray {
    V3 origin;
    V3 dir;
};

// The camera the pointer is seen through.
struct ViewCamera {
    V3 pos;
    V3 forward{0, 0, 1};  // the way it looks
    V3 up{0, 1, 0};
    double fov = 73.74;      // vertical field of view in degrees, for perspective
    bool ortho = false;
    double orthoHeight = 0;  // orthographic: the view's height in units at zoom 1
    double zoom = 1;         // orthographic zoom
};

V3 unit(V3 v);

// The ray through pixel (px, py) of a view width by height pixels, y counted down from the top.
Ray rayThrough(const ViewCamera& cam, double px, double py, double width, double height);

// The world units one screen pixel covers at point p: in perspective 2 d tan(fov / 2) / height,
// d the distance from the camera; orthographic, the view's height in units / zoom / height.
double unitsPerPixel(const ViewCamera& cam, V3 p, double heightPx);

// Where the ray meets the plane through p with normal n, at or ahead of its origin; nothing
// when it runs parallel to the plane or the plane is behind it.
std::optional<V3> planeHit(const Ray& ray, V3 p, V3 n);

// Where the ray meets the ground (height 0) ahead of it, if it does.
std::optional<V3> groundHit(const Ray& ray);

// The ray's distances (along dir) into and out of a box (see cubrik::crossBox).
inline std::optional<BoxCrossing> crossBox(const Ray& ray, const Span& box) {
    return cubrik::crossBox(ray.origin, ray.dir, box);
}

// The point on the line through p along axis d nearest to the ray; nothing when the two run
// parallel (or nearly so).
std::optional<V3> nearestOnLine(const Ray& ray, V3 p, V3 d);

}  // namespace cubrik::tools
