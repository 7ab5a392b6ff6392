/*
 * Limits where fill corners may move once built, keyed on their original points. keep first tries
 * the cage faces recorded for moved outer points, then the box faces recorded for held inner
 * points, then whatever cage faces the original point lies on exactly. exact snaps a point near a
 * box edge onto that edge, or in a shaped fill looks up its rim point. keepAt works from a point's
 * own position instead of its key. applyRules wires all three into the fill as lambdas that share
 * one FillRules.
 */
#include "RadialRules.h"

#include <cmath>

#include "cubrik/builder/turned/Margins.h"

namespace cubrik::radial {
namespace {

// How near a face a point starting on the box has to be to be held to it.
constexpr double ON_FACE = 1e-3;

// An eighth of the cage's extent, at most 1: extent 4 gives 0.5, extent 20 gives 1.
double cageMargin(const Span& cage, int k) { return std::min(1.0, (cage.hi[k] - cage.lo[k]) / 8); }

int heldCount(const Held& h) { return (h[0] != 0) + (h[1] != 0) + (h[2] != 0); }

}  // namespace

Held FillRules::cageFacesOf(V3 p) const {
    Held faces{};
    // Exact equality, so only points lying on a cage plane count as held.
    for (int k = 0; k < 3; ++k) faces[k] = p[k] == cage.lo[k] ? -1 : p[k] == cage.hi[k] ? 1 : 0;
    return faces;
}

V3 FillRules::onCageFaces(const Held& faces, V3 p) const {
    for (int k = 0; k < 3; ++k) {
        if (faces[k] != 0) {
            p[k] = faces[k] < 0 ? cage.lo[k] : cage.hi[k];
        } else {
            double m = cageMargin(cage, k);
            // With lo 0, hi 4 and margin 0.5, a free coordinate is clamped to [0.5, 3.5].
            p[k] = std::clamp(p[k], cage.lo[k] + m, std::max(cage.lo[k] + m, cage.hi[k] - m));
        }
    }
    return p;
}

V3 FillRules::onBoxFaces(const Held& faces, V3 p, bool takeIn) const {
    V3 u = box.own(p);
    int free = -1;
    for (int k = 0; k < 3; ++k)
        if (faces[k] == 0) {
            double lim = box.h[k] - box.inset(k);
            u[k] = std::clamp(u[k], -lim, lim);
            free = k;
        }
    double depth = 0;
    if (takeIn && heldCount(faces) == 2)
        depth = sinkAlong((u[free] + box.h[free]) / (2 * box.h[free]));
    for (int k = 0; k < 3; ++k)
        if (faces[k] != 0) u[k] = faces[k] * (box.h[k] - depth);
    return box.fixedLevel(u);
}

V3 FillRules::keep(PointKey key, V3 p) const {
    // A key in both maps keeps to the cage.
    if (auto it = onCage.find(key); it != onCage.end()) return onCageFaces(it->second, p);
    if (auto it = onBox.find(key); it != onBox.end()) {
        if (shaped) return p;
        return onBoxFaces(it->second, p, true);
    }
    Held faces = cageFacesOf(pointOf(key));
    if (heldCount(faces) > 0) return onCageFaces(faces, p);
    return p;
}

std::optional<V3> FillRules::exact(V3 p) const {
    if (shaped) {
        auto it = rims.find(pointKey(p));
        if (it == rims.end()) return std::nullopt;
        return it->second;
    }
    V3 u = box.own(p);
    Held near{};
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(u[k]) > box.h[k] + 1e-6) return std::nullopt;
        const double lim = std::min(SINK + 0.05, 0.9 * box.inset(k));
        const bool high = box.h[k] - u[k] <= lim, low = box.h[k] + u[k] <= lim;
        // On a box thin enough to be near both faces of one axis, nothing snaps.
        if (high && low) return std::nullopt;
        near[k] = high ? 1 : low ? -1 : 0;
    }
    // Only points near exactly two faces, an edge, are snapped.
    if (heldCount(near) != 2) return std::nullopt;
    for (int k = 0; k < 3; ++k)
        if (near[k] != 0) u[k] = near[k] * box.h[k];
    return box.fixedLevel(u);
}

V3 FillRules::keepAt(V3 from, V3 p) const {
    Held faces = cageFacesOf(from);
    if (heldCount(faces) > 0) return onCageFaces(faces, p);
    if (shaped) return p;
    V3 u = box.own(from);
    Held onBoxFace{};
    for (int k = 0; k < 3; ++k)
        if (std::fabs(box.h[k] - std::fabs(u[k])) <= ON_FACE) onBoxFace[k] = u[k] < 0 ? -1 : 1;
    if (heldCount(onBoxFace) == 0) return p;
    return onBoxFaces(onBoxFace, p, false);
}

void applyRules(RadialFill& fill, std::shared_ptr<const FillRules> rules) {
    // Each lambda holds the shared pointer, keeping the rules alive as long as the fill.
    fill.keep = [rules](PointKey key, V3 p) { return rules->keep(key, p); };
    fill.exact = [rules](V3 p) { return rules->exact(p); };
    fill.keepAt = [rules](V3 from, V3 p) { return rules->keepAt(from, p); };
}

}  // namespace cubrik::radial
