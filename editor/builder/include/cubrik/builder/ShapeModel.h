#pragma once
// The shape inside a shaped box (cylinder, sphere or cone), in the box's own measure: -1 to 1
// each way across the box, from its middle.
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/V3.h"

namespace cubrik {

// A cone's top as a share of its base; a point would leave segments with no area.
inline constexpr double CONE_TOP = 0.125;

// A corner of a cylinder's or cone's end rim.
struct Rim {
    V3 at;         // the corner, own measure
    double piece;  // the length of the rim's straight pieces at that end
};

// Where a point on a rim lies.
struct RimPoint {
    double t = 0;  // how far along its straight piece, 0 to 1
    V3 inward;     // the way in from it, square to that piece
};

class ShapeModel {
public:
    // kind is Cylinder, Sphere or Cone (Polygon is taken as Cylinder); sides >= 3; axis 0..2.
    ShapeModel(Shape kind, int sides, int axis);

    Shape kind() const { return kind_; }
    int sides() const { return n_; }
    int axis() const { return a_; }

    // Per axis, where the box must be cut for the shape's corners to fall on segment corners.
    const std::array<std::vector<double>, 3>& cuts() const { return cuts_; }

    // A point of the box to its place in the shape: faces onto the surface, the middle stays.
    V3 map(V3 u) const;

    // Where the line from the middle through u meets the surface; with flat, where the line
    // across the end from the end's middle through u does (u stays on its end).
    V3 onto(V3 u, bool flat = false) const;

    // Cylinder and cone: the corners of the low end's rim, then the high end's. Else empty.
    std::vector<Rim> rims() const;

    // Cylinder and cone: where a point on a rim lies along its straight piece.
    RimPoint rimAt(V3 u) const;

    // The polygon of a cylinder's or cone's cross-section: how large it fits in the square, and
    // its apothem (middle to side).
    double fit() const { return fit_; }
    double apothem() const { return apothem_; }

private:
    struct Anchor {
        double from, to;
    };

    void makeSphere();
    void makeSection();
    void addAnchors();
    void addSectionCuts();
    double edge(double phi) const;
    double coneScale(double ua) const;
    static double spread(const std::vector<Anchor>& anchors, double angle);
    double toPolygon(double boxAngle) const { return spread(byBox_, boxAngle); }
    double toBox(double polygonAngle) const { return spread(byPolygon_, polygonAngle); }

    Shape kind_;
    int n_;
    int a_, b_, c_;  // the axis and the other two, ascending
    std::array<std::vector<double>, 3> cuts_;
    std::vector<double> corner_;  // polygon corner angles, taken round into 0 to 2 pi
    double fit_ = 1, apothem_ = 1;
    std::vector<Anchor> byBox_;      // box angle -> polygon angle, sorted by box angle
    std::vector<Anchor> byPolygon_;  // polygon angle -> box angle, sorted by polygon angle
};

// A room's shape, or nothing for a box.
std::optional<ShapeModel> shapeOf(const Room& r);

}  // namespace cubrik
