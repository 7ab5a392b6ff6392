#pragma once
// The turn handle's maths: rings about the view's x, y and z turn a solid in 15 degree steps.
#include <array>
#include <optional>

#include "cubrik/builder/Blockout.h"
#include "cubrik/builder/Turn.h"
#include "cubrik/tools/Ray.h"

namespace cubrik::tools {

inline constexpr double TURN_SNAP = 15;

using Angles = std::array<double, 3>;
using Matrix3 = Turn;

// Degrees rounded to a tenth, with minus zero written as 0.
Angles tidyAngles(Angles degrees);

// The turn of angles about the view's x, then y, then z, in the view's axes.
Matrix3 viewTurn(const Angles& degrees);

// The angles (degrees about x, then y, then z) of a turn in the view's axes.
Angles anglesOf(const Matrix3& m);

// A drag of one ring of the turn handle, in the view's axes (z against the level's); rays and
// points come in level axes.
class TurnDrag {
public:
    // Nothing for a box that is not a solid. axis: 0, 1 or 2, the view's x, y or z.
    static std::optional<TurnDrag> start(const Room& solid, int axis, const Ray& press);
    // The degrees turned since the press, snapped to TURN_SNAP; nothing when the ray misses.
    std::optional<double> turned(const Ray& ray) const;
    // The solid's new rot for the pointer's ray, tidied; nothing when it is present's rot (no
    // rot counts as 0, 0, 0) or the ray misses.
    std::optional<Angles> update(const Ray& ray, const Room& present) const;

private:
    TurnDrag(Angles base, int axis, V3 middle, V3 press, bool flat, V3 tangent, double radius)
        : base_(base), axis_(axis), middle_(middle), press_(press), flat_(flat),
          tangent_(tangent), radius_(radius) {}
    std::optional<V3> pick(const Ray& viewRay) const;
    Angles base_;
    int axis_;
    V3 middle_, press_;  // view axes
    bool flat_;          // the ring's plane faces the camera enough to read the angle in it
    V3 tangent_;
    double radius_;
};

}  // namespace cubrik::tools
