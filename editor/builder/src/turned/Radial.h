#pragma once
// The radial fill of one cage, step by step: shared by the files that hold its steps.
#include <array>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "OwnBox.h"
#include "RadialRules.h"
#include "Wedge.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/SolidMeasure.h"
#include "cubrik/builder/WallStart.h"
#include "cubrik/builder/turned/RadialWedges.h"

namespace cubrik::radial {

constexpr double INF = std::numeric_limits<double>::infinity();
// Starts through a wall must lie this far inside the solid.
constexpr double SHAPE_START_DEPTH = 0.85;
constexpr double BOX_START_INSET = 0.5;
// Halvings of the stretch that brings a point on a wall in to a shape's surface.
constexpr int SURFACE_HALVINGS = 40;
// A rim corner takes an on-rim point within this share of the rim's piece length.
constexpr double RIM_REACH = 0.4;

struct Leave {
    double t = INF;
    int face = -1;  // 2k low, 2k + 1 high; -1 when the line never leaves
};

// Where the line from s along d (own measure) first leaves the box, and by which face.
inline Leave leave(const V3& h, V3 s, V3 d) {
    Leave out;
    for (int k = 0; k < 3; ++k)
        for (int way : {-1, 1}) {
            if (d[k] * way <= 1e-12) continue;
            double t = (way * h[k] - s[k]) / d[k];
            if (t > 0 && t < out.t) out = {t, 2 * k + (way > 0 ? 1 : 0)};
        }
    return out;
}

inline double cosine(V3 a, V3 b) {
    double n = length(a) * length(b);
    return n > 0 ? dot(a, b) / n : -INF;
}

inline V3 unit(V3 a) {
    double n = length(a);
    return n > 0 ? a / n : a;
}

// A piece of a cage face and the face of the box it looks at.
struct Piece {
    int k, way;
    int face;
    std::array<int, 4>
        corners;  // (low m, low o), (high m, low o), (low m, high o), (high m, high o)
};

struct CageCorner {
    V3 p;                    // on the cage
    V3 start;                // where its line starts (level)
    V3 s, d;                 // the line in own measure: from s along d to p
    std::vector<int> faces;  // faces of the box its pieces look at, in the order added
    std::vector<int> walls;  // walls it is on
    V3 u;                    // its inner point, own measure
    Held held{};             // the axes its inner point is held on, and to which face
    bool onRim = false;      // shaped: its inner point lies on an end's rim
    V3 rimU;                 // shaped: its inner point in the shape's measure
    V3 inner;                // its inner point in the level
    V3 outer;                // its outer point: itself, or moved along its cage faces
    bool outerMoved = false;
    std::vector<V3> rings;  // ring boundaries 0 (inner) to rings (outer)
};

inline int heldCount(const Held& h) { return (h[0] != 0) + (h[1] != 0) + (h[2] != 0); }

class Radial {
public:
    Radial(const Span& cage, const RoomRef& room, const AxisCuts& cuts, const RoomRef& solid,
           const RadialOptions& opt)
        : cage_(cage),
          room_(room),
          cuts_(cuts),
          solid_(solid),
          opt_(opt),
          box_(*solid),
          ws_(wallStart(cage, *solid, opt.lift, opt.throughMiddle, opt.alongFootprint)),
          depth_(shapeDepth(*solid)) {}

    std::optional<RadialFill> run();
    // Whether run gave nothing because a cage corner saw both sides of the box.
    bool sawBothSides() const { return sawBothSides_; }

private:
    bool onTouchedWall(V3 p, int k) const;
    bool startsTooNearSurface() const;
    bool isWall(int k, int way) const;
    int seen(V3 p) const;
    bool makePieces();
    void oneCornerPerBoxCorner();
    void wholeCorners();
    void findEndAxis();
    bool innerPoints();
    std::optional<V3> placeOnFaces(const CageCorner& c, const std::vector<int>& faces) const;
    std::optional<V3> solveRows(const std::vector<std::pair<V3, double>>& rows, V3 u0) const;
    void outline();
    void takeEdgesIn();
    void ontoShape();
    void outerPoints();
    void ringBoundaries();
    RadialFill segments();

    double shapeDepthOwn(V3 u) const { return depth_(box_.level(u)); }
    V3 levelOnWalls(const CageCorner& c, V3 u) const {
        V3 p = box_.fixedLevel(u);
        for (int w : c.walls) p[ws_.walls[w].axis] = ws_.walls[w].at;
        return p;
    }
    int cornerOf(V3 p);

    Span cage_;
    RoomRef room_;
    const AxisCuts& cuts_;
    RoomRef solid_;
    RadialOptions opt_;
    OwnBox box_;
    WallStart ws_;
    ShapeDepth depth_;
    bool shaped_ = false;
    bool sawBothSides_ = false;
    int endAxis_ = -1;
    std::vector<Piece> pieces_;
    std::vector<CageCorner> corners_;
    std::unordered_map<PointKey, int, PointKeyHash> cornerAt_;
    PointKeys taken_;
    std::unordered_map<PointKey, V3, PointKeyHash> rimExact_;
};

}  // namespace cubrik::radial
