#pragma once
// Where the corners of a radial fill may go once it is built.
#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "OwnBox.h"
#include "cubrik/builder/PointKey.h"
#include "cubrik/builder/Span.h"
#include "cubrik/builder/turned/RadialWedges.h"

namespace cubrik::radial {

// Per axis: 0 free, -1 held on the low face, +1 on the high one.
using Held = std::array<int, 3>;

struct FillRules {
    OwnBox box;
    Span cage;
    bool shaped = false;
    // Inner points held on faces of the box, along its matched axes.
    std::unordered_map<PointKey, Held, PointKeyHash> onBox;
    // Outer points moved off their cage corner, with the cage faces they slide on (level axes).
    std::unordered_map<PointKey, Held, PointKeyHash> onCage;
    // Corners taken in from a shape's rim, with their point on the rim.
    std::unordered_map<PointKey, V3, PointKeyHash> rims;

    FillRules(OwnBox b, const Span& c, bool s) : box(std::move(b)), cage(c), shaped(s) {}

    V3 keep(PointKey key, V3 p) const;
    std::optional<V3> exact(V3 p) const;
    V3 keepAt(V3 from, V3 p) const;

    // On the cage's faces held, at least a margin in from its other faces.
    V3 onCageFaces(const Held& faces, V3 p) const;
    // On the box's faces held (along an edge, taken in), free coordinates kept in from faces.
    V3 onBoxFaces(const Held& faces, V3 p, bool takeIn) const;
    // The cage faces a point lies on exactly.
    Held cageFacesOf(V3 p) const;
};

// Sets the fill's keep, exact and keepAt from the rules.
void applyRules(RadialFill& fill, std::shared_ptr<const FillRules> rules);

}  // namespace cubrik::radial
