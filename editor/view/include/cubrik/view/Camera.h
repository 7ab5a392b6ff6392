#pragma once
// The edit view's camera as plain maths: where it is, how it turns, how it projects, and how
// the user moves it (pan, orbit about a pivot, zoom towards the pointer, named views, framing,
// the orthographic switch). All in view axes and logical pixels.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cubrik/view/Geometry.h"

namespace cubrik::view {

inline constexpr double FOV = 73.74;          // the perspective camera's vertical field, degrees
inline constexpr double NEAR = 1, FAR = 20000;
inline constexpr double ORTHO_DEPTH = 20000;  // the orthographic camera sees this far both ways
inline constexpr V3 FIRST_POS{-220, 260, 260};
inline constexpr V3 FIRST_TARGET{200, 0, -200};
inline constexpr V3 WORLD_UP{0, 1, 0};
inline constexpr double GROUND_REACH = 5000;  // farthest ground point taken as an orbit pivot
inline constexpr double ORBIT_LEAST_HEIGHT = 400;
inline constexpr double STEEPEST = 0.995;     // cosine to the vertical an orbit may reach
inline constexpr double LEAST_HALF = 60;      // least half-size framed
inline constexpr double FILL = 0.55;          // share of the view framed boxes fill
inline constexpr double CLICK_SLOP = 4;       // pixels a press may move and stay a click
inline constexpr double POSE_AHEAD = 60;      // setPose's target distance

struct NamedView {
    std::string_view name;
    V3 dir;  // from the target to the camera
    V3 up;
};
inline constexpr std::array<NamedView, 7> NAMED_VIEWS = {{
    {"persp", {-0.8, 0.9, 1}, {0, 1, 0}},
    {"top", {0, 1, 0}, {0, 0, -1}},
    {"bottom", {0, -1, 0}, {0, 0, -1}},
    {"front", {0, 0, 1}, {0, 1, 0}},
    {"back", {0, 0, -1}, {0, 1, 0}},
    {"right", {1, 0, 0}, {0, 1, 0}},
    {"left", {-1, 0, 0}, {0, 1, 0}},
}};
// The named view of this name, or nothing.
const NamedView* namedView(std::string_view name);

// The view's size in logical pixels.
struct ViewSize {
    double width = 1, height = 1;
    double aspect() const { return height > 0 ? width / height : 1; }
};

struct Camera {
    std::string view = "persp";  // the last named view asked for
    V3 pos = FIRST_POS;
    Quat quat;                   // the camera looks along its own -z
    V3 up = WORLD_UP;            // the up that lookAt uses
    V3 target = FIRST_TARGET;    // the orbit target
    double zoom = 1;             // the orthographic camera's zoom
    V3 perspPos = FIRST_POS;     // the perspective camera's position
    bool ortho = false;
    double orthoHalf = 200;      // the orthographic camera's half-height at zoom 1
    double far = FAR;            // the perspective far plane (grown for levels larger than it)
    double fov = FOV;            // vertical field of view, degrees
};

// The camera as the view starts: at its first place, looking at its first target.
Camera firstCamera();

Mat4 viewMatrix(const Camera& c);
Mat4 projectionMatrix(const Camera& c, double aspect);
// Half the view's height in units at this distance ahead (the orthographic one: everywhere).
double halfHeightAt(const Camera& c, double distance);

struct Projected {
    double x = 0, y = 0;  // logical pixels from the top left
    double depth = 0;     // normalised device depth, -1 near to 1 far
};
// Where a point shows in the view; nothing when it is behind the perspective camera.
std::optional<Projected> project(const Camera& c, ViewSize vp, V3 p);
// The ray from the camera through a pixel. The orthographic ray starts behind the camera, where
// its near plane is, so that everything it shows can be picked.
Ray rayAt(const Camera& c, ViewSize vp, double px, double py);

// Turns the camera to look at a point, keeping its position, with c.up as its up.
void lookAt(Camera& c, V3 point);
// Keeps heading and pitch and makes roll zero; looking straight up or down, the heading
// comes from the camera's own up.
void level(Camera& c);

// Moves camera and target across the screen by a pointer move in pixels.
void pan(Camera& c, ViewSize vp, double dx, double dy);
// Turns the camera about a pivot by a pointer move in pixels; never tips past the vertical.
void orbit(Camera& c, ViewSize vp, V3 pivot, double dx, double dy);
// Brings the camera towards a point by a factor (under 1 nearer), keeping the point under the
// pixel (px, py) where it is; the orthographic camera changes its zoom.
void zoomTowards(Camera& c, ViewSize vp, V3 point, double px, double py, double factor);
// What a press orbits about, in this order: the nearest hit on what is drawn solid (solids,
// shells, the level in the solid looks), a hit on a room's box, the ground within reach, else
// the orbit target.
V3 orbitPivot(const Camera& c, const Ray& ray, std::optional<double> solidHit,
              std::optional<double> roomHit);

// Puts the camera along `dir` from the framed boxes (none: the empty level's box), looking at
// their middle, up `up`, so that they fill 55% of the view.
void frameBoxes(Camera& c, ViewSize vp, V3 dir, V3 up, const std::vector<Span>& boxes);
// The named view, framing these boxes; false (nothing changes) for a name that is no view.
bool showView(Camera& c, ViewSize vp, std::string_view name, const std::vector<Span>& boxes);
// Frames the boxes keeping the current direction of view and up.
void frameKeepingDirection(Camera& c, ViewSize vp, const std::vector<Span>& boxes);
// Switches between the perspective and the orthographic camera, keeping what is seen.
void setOrtho(Camera& c, bool on);
// Puts the camera at pos turned by quat, levels it and puts the target 60 units ahead.
void setPose(Camera& c, V3 pos, const Quat& quat);
// The edit camera on coming back from a flight: as it was before it (`before`), level, and a
// perspective one moved to where the flight ended (`end`, when finite), looking the same way at
// the same distance. The flight's own turn is not taken: it may look up, down or rolled.
void comeBackFromFlight(Camera& c, const Camera& before, std::optional<V3> end);
// The framed box of an empty level, in view axes.
Span emptyLevelBox();
// The gizmo's scale at a point: 40 / (0.55 n), n the view's height there in units.
double handleScale(const Camera& c, V3 at);

}  // namespace cubrik::view
