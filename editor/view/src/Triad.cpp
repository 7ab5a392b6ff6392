/*
 * Sizes the triad (a cube with X, Y and Z arrows that turns with the main camera), places it in a
 * corner of the view, saves and loads that place as JSON, and finds what a point in it lies on. A
 * TriadPlace keeps offsets from the nearest corner, so the triad stays in that corner when the
 * view is resized; triadCorner and placeFromCorner convert between that and the square's top-left
 * point. triadCamera keeps the main camera's turn but looks at the origin from a fixed distance.
 * Picking, the arrow label points and the face label points all project through that camera into a
 * size-by-size square.
 */
#include "cubrik/view/Triad.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace cubrik::view {

double triadSize(double viewW, double viewH) {
    // The shorter side sets the size, and a negative side counts as 0. The share of it is then
    // clamped, so a tiny view still gets TRIAD_LEAST and the result never exceeds TRIAD_MOST.
    double least = std::max(0.0, std::min(viewW, viewH));
    return std::min(TRIAD_MOST, std::max(TRIAD_LEAST, TRIAD_SHARE * least));
}

TriadPlace defaultTriadPlace(double size) {
    // Half the margin the square leaves around its inner part, plus 8 px, so the inner drawing
    // sits 8 px in from the corner; for size 100 that is 8 + 50·(1 − TRIAD_INNER). The flags put
    // it at the bottom-left.
    double in = 8 + (size - size * TRIAD_INNER) / 2;
    return {in, in, false, true};
}

Point triadCorner(const TriadPlace& p, double viewW, double viewH, double size) {
    // A right or bottom offset runs from that edge to the square's far side. With a view 800 wide,
    // x 10, size 100 and right set, the corner's x is 690.
    return {p.right ? viewW - p.x - size : p.x, p.bottom ? viewH - p.y - size : p.y};
}

// The inverse of triadCorner: the square takes the corner whose quarter of the view holds its
// centre. With an 800×600 view, corner (650, 20) and size 100, the centre (700, 70) gives right
// with x 50 and top with y 20, and triadCorner maps that back to (650, 20).
TriadPlace placeFromCorner(Point c, double viewW, double viewH, double size) {
    TriadPlace p;
    p.right = c.x + size / 2 > viewW / 2;
    p.bottom = c.y + size / 2 > viewH / 2;
    p.x = p.right ? viewW - c.x - size : c.x;
    p.y = p.bottom ? viewH - c.y - size : c.y;
    return p;
}

nlohmann::json toJson(const TriadPlace& p) {
    return {{"x", p.x}, {"y", p.y}, {"right", p.right}, {"bottom", p.bottom}};
}

// A missing flag keeps the top or left default. A flag of another type, or a missing, non-numeric,
// non-finite or beyond-1e6 x or y, rejects the whole place rather than being skipped.
std::optional<TriadPlace> triadPlaceFromJson(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    auto x = j.find("x"), y = j.find("y"), r = j.find("right"), b = j.find("bottom");
    if (x == j.end() || y == j.end() || !x->is_number() || !y->is_number()) return std::nullopt;
    TriadPlace p{x->get<double>(), y->get<double>(), false, false};
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::abs(p.x) > 1e6 || std::abs(p.y) > 1e6)
        return std::nullopt;
    if (r != j.end()) {
        if (!r->is_boolean()) return std::nullopt;
        p.right = r->get<bool>();
    }
    if (b != j.end()) {
        if (!b->is_boolean()) return std::nullopt;
        p.bottom = b->get<bool>();
    }
    return p;
}

std::optional<TriadPlace> triadPlaceFromText(std::string_view text) {
    try {
        // Malformed text throws a json exception, which turns into no place.
        return triadPlaceFromJson(nlohmann::json::parse(text));
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// Each arrow opens the view of the face it points at, matching arrowEnd: X to right, Y (along −z)
// to back, Z (along +y) to top. A value outside the enumerators gives "persp".
std::string_view viewOf(TriadPart p) {
    switch (p) {
        case TriadPart::Right: return "right";
        case TriadPart::Left: return "left";
        case TriadPart::Top: return "top";
        case TriadPart::Bottom: return "bottom";
        case TriadPart::Front: return "front";
        case TriadPart::Back: return "back";
        case TriadPart::X: return "right";
        case TriadPart::Y: return "back";
        case TriadPart::Z: return "top";
    }
    return "persp";
}

std::string_view labelOf(TriadPart p) {
    switch (p) {
        case TriadPart::Right: return "Right";
        case TriadPart::Left: return "Left";
        case TriadPart::Top: return "Top";
        case TriadPart::Bottom: return "Bottom";
        case TriadPart::Front: return "Front";
        case TriadPart::Back: return "Back";
        case TriadPart::X: return "X";
        case TriadPart::Y: return "Y";
        case TriadPart::Z: return "Z";
    }
    return "";
}

Camera triadCamera(const Camera& main) {
    Camera c;
    c.quat = main.quat;
    c.ortho = main.ortho;
    c.zoom = 1;
    // A narrow field from afar, so that the perspective triad looks like the orthographic one;
    // the arrows' labels stay inside the square either way.
    c.fov = 30;
    c.orthoHalf = TRIAD_VIEW_HALF;
    c.target = {0, 0, 0};
    // fov·PI/360 is half the field in radians, so at this distance a perspective view spans the
    // same half height at the origin as orthoHalf. With fov 30 that is about 3.73·TRIAD_VIEW_HALF
    // along the camera's turned +z axis.
    c.pos = main.quat.rotate({0, 0, 1}) * (TRIAD_VIEW_HALF / std::tan(c.fov * PI / 360.0));
    return c;
}

// Any part other than X and Y gets Z's arrow, pointing up along +y.
V3 arrowEnd(TriadPart axis) {
    switch (axis) {
        case TriadPart::X: return TRIAD_ORIGIN + V3{TRIAD_ARROW, 0, 0};
        case TriadPart::Y: return TRIAD_ORIGIN + V3{0, 0, -TRIAD_ARROW};
        default: return TRIAD_ORIGIN + V3{0, TRIAD_ARROW, 0};
    }
}

std::optional<TriadPart> triadPartAt(const Camera& main, double size, double px, double py) {
    // The negated test also rejects a NaN size; points outside the square find nothing.
    if (!(size > 0) || px < 0 || py < 0 || px > size || py > size) return std::nullopt;
    Camera c = triadCamera(main);
    ViewSize vp{size, size};
    // The labels are drawn over the cube, so they win.
    std::optional<TriadPart> best;
    double bestDepth = 1e300;
    // The label's world size divided by the square's world height at the camera's distance, scaled
    // to pixels. If the square shows 4 units in 100 px, a label of 0.5 is 12.5 px.
    double labelPx = TRIAD_LABEL / (2 * halfHeightAt(c, length(c.pos))) * size;
    for (TriadPart a : {TriadPart::X, TriadPart::Y, TriadPart::Z}) {
        auto p = project(c, vp, arrowEnd(a));
        if (!p) continue;
        // Among labels that overlap at the point, the smallest depth wins.
        if (std::hypot(p->x - px, p->y - py) <= labelPx && p->depth < bestDepth)
            best = a, bestDepth = p->depth;
    }
    if (best) return best;
    // Otherwise a ray through the point meets the cube of side TRIAD_CUBE centred at the origin,
    // and the entry distance gives the hit on the face it crosses first.
    Ray r = rayAt(c, vp, px, py);
    double h = TRIAD_CUBE / 2;
    auto hit = crossBox(r, {{-h, -h, -h}, {h, h, h}});
    if (!hit) return std::nullopt;
    V3 at = r.at(hit->in);
    // The face is the axis the hit lies farthest out on.
    int k = 0;
    // Ties keep the lower axis, so a hit on an edge goes to x before y and y before z. A hit at
    // (0.2, −0.5, 0.1) gives k = 1 and a negative value, so Bottom.
    for (int i = 1; i < 3; ++i)
        if (std::abs(at[i]) > std::abs(at[k])) k = i;
    bool high = at[k] > 0;
    if (k == 0) return high ? TriadPart::Right : TriadPart::Left;
    if (k == 1) return high ? TriadPart::Top : TriadPart::Bottom;
    return high ? TriadPart::Front : TriadPart::Back;
}

std::vector<Point> arrowLabelsAt(const Camera& main, double size) {
    const Camera c = triadCamera(main);
    std::vector<Point> out;
    for (TriadPart a : {TriadPart::X, TriadPart::Y, TriadPart::Z})
        if (auto p = project(c, {size, size}, arrowEnd(a))) out.push_back({p->x, p->y});
    return out;
}

double arrowLabelRadius(const Camera& main, double size) {
    const Camera c = triadCamera(main);
    return TRIAD_LABEL / (2 * halfHeightAt(c, length(c.pos))) * size;
}

bool touchesArrowLabel(const Camera& main, double size, Point at, double halfW, double halfH) {
    // The closest point of the label box (centred at `at`, half sizes halfW and halfH) to each
    // label centre; the box touches a label when that point lies within the radius plus 1 px.
    const double r = arrowLabelRadius(main, size) + 1;
    for (const Point& c : arrowLabelsAt(main, size)) {
        const double nx = std::clamp(c.x, at.x - halfW, at.x + halfW);
        const double ny = std::clamp(c.y, at.y - halfH, at.y + halfH);
        if (std::hypot(c.x - nx, c.y - ny) < r) return true;
    }
    return false;
}

std::optional<Point> faceLabelAt(const Camera& main, double size, TriadPart face, double halfW, double halfH) {
    const Camera c = triadCamera(main);
    V3 n{0, 0, 0};
    switch (face) {
        case TriadPart::Right: n = {1, 0, 0}; break;
        case TriadPart::Left: n = {-1, 0, 0}; break;
        case TriadPart::Top: n = {0, 1, 0}; break;
        case TriadPart::Bottom: n = {0, -1, 0}; break;
        case TriadPart::Front: n = {0, 0, 1}; break;
        case TriadPart::Back: n = {0, 0, -1}; break;
        default: return std::nullopt;
    }
    // The face's centre: its normal times half the cube's side.
    auto p = project(c, {size, size}, n * (TRIAD_CUBE / 2));
    if (!p) return std::nullopt;
    Point at{p->x, p->y};
    // Straight away from the arrow labels it touches, a pixel at a time: the least move that
    // clears them, and never further than the square.
    const std::vector<Point> labels = arrowLabelsAt(main, size);
    const double r = arrowLabelRadius(main, size) + 1;
    for (int step = 0; step < static_cast<int>(size) && touchesArrowLabel(main, size, at, halfW, halfH); ++step) {
        double dx = 0, dy = 0;
        // Each touching label adds a unit push from its centre to the box's centre. A label
        // exactly under the centre pushes along +y instead, and the sum is cut to one pixel.
        for (const Point& l : labels) {
            const double nx = std::clamp(l.x, at.x - halfW, at.x + halfW);
            const double ny = std::clamp(l.y, at.y - halfH, at.y + halfH);
            if (std::hypot(l.x - nx, l.y - ny) >= r) continue;
            const double d = std::hypot(at.x - l.x, at.y - l.y);
            if (d > 1e-9) dx += (at.x - l.x) / d, dy += (at.y - l.y) / d;
            else dy += 1;
        }
        const double d = std::hypot(dx, dy);
        // Pushes that cancel stop the search, and the point is returned even though it still
        // touches.
        if (d < 1e-9) break;
        at.x += dx / d, at.y += dy / d;
    }
    return at;
}

}  // namespace cubrik::view
