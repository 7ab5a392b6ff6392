#pragma once
// The axis triad in a corner of the view: its size, where it stands, and its parts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "cubrik/view/Camera.h"
#include "cubrik/view/KeepClear.h"

namespace cubrik::view {

inline constexpr double TRIAD_LEAST = 120, TRIAD_MOST = 176, TRIAD_SHARE = 0.24;
inline constexpr double TRIAD_INNER = 0.84;   // the inner box's share of the square
inline constexpr double TRIAD_CUBE = 0.78;
inline constexpr double TRIAD_ARROW = 1.2;
inline constexpr V3 TRIAD_ORIGIN{-0.425, -0.425, 0.425};
inline constexpr double TRIAD_LABEL = 0.16;   // the arrows' round labels' radius, triad units
inline constexpr double TRIAD_VIEW_HALF = 1.1; // half the square, in triad units at its middle

// The triad's square's side for a view of this size.
double triadSize(double viewW, double viewH);

// The triad's place: distances of its square from one corner of the view.
struct TriadPlace {
    double x = 0, y = 0;
    bool right = false, bottom = true;
    friend bool operator==(const TriadPlace&, const TriadPlace&) = default;
};
// Bottom left, 8 pixels plus half the difference between the square and its inner box in.
TriadPlace defaultTriadPlace(double size);
// The square's top-left corner in the view.
Point triadCorner(const TriadPlace& p, double viewW, double viewH, double size);
// The place of a square whose top-left corner is `corner`, counted from the view's corner
// nearest its middle.
TriadPlace placeFromCorner(Point corner, double viewW, double viewH, double size);

// The stored form, `{"x", "y", "right", "bottom"}`; an unreadable one gives nothing.
nlohmann::json toJson(const TriadPlace& p);
std::optional<TriadPlace> triadPlaceFromJson(const nlohmann::json& j);
std::optional<TriadPlace> triadPlaceFromText(std::string_view text);

// A part of the triad: a face of its cube or an arrow's label, and the view it leads to.
enum class TriadPart { Right, Left, Top, Bottom, Front, Back, X, Y, Z };
std::string_view viewOf(TriadPart p);
std::string_view labelOf(TriadPart p);  // "Right" ... "Back", "X", "Y", "Z"

// The triad's own camera: turned like the main one, looking at the triad's middle, orthographic
// when the main one is; its view is the triad's square.
Camera triadCamera(const Camera& main);
// The label ends of the arrows, triad units.
V3 arrowEnd(TriadPart axis);
// The part under a pixel of the triad's square (side `size`), or nothing.
std::optional<TriadPart> triadPartAt(const Camera& main, double size, double px, double py);

// The arrows' round labels in the triad's square (side `size`): their middles and radius.
std::vector<Point> arrowLabelsAt(const Camera& main, double size);
double arrowLabelRadius(const Camera& main, double size);
// Whether a text box (half `halfW` by `halfH` about `at`) touches one of them.
bool touchesArrowLabel(const Camera& main, double size, Point at, double halfW, double halfH);
// Where a face's name stands: at its face's middle, moved straight away from the arrow labels
// it would touch, as little as clears them. Nothing for a part that is no face.
std::optional<Point> faceLabelAt(const Camera& main, double size, TriadPart face, double halfW, double halfH);

}  // namespace cubrik::view
