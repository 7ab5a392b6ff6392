/*
 * Finds what a ray hits among placed room records: the picked room, a room's face, or the nearest
 * hit distance on a triangle list or on solid or open rooms. Each test runs hitTriangle over a
 * record's corner list, three corners per triangle, after a quick box check where one applies.
 */
#include "cubrik/view/Picking.h"

#include <algorithm>
#include <cmath>

namespace cubrik::view {

namespace {

// The nearest hit on one placed mesh, and the triangle it is on.
std::optional<std::pair<double, std::size_t>> meshHit(const RoomRecord& rec, const Ray& ray,
                                                      bool frontOnly) {
    // The bounds grow slightly, so a ray through a flat or grazing box still reaches the triangle
    // test.
    if (!crossBox(ray, grow(rec.bounds, 1e-6))) return std::nullopt;
    std::optional<std::pair<double, std::size_t>> best;
    for (std::size_t t = 0; t * 3 < rec.corners.size(); ++t) {
        auto h = hitTriangle(ray, rec.corners[t * 3], rec.corners[t * 3 + 1], rec.corners[t * 3 + 2],
                             frontOnly);
        if (h && (!best || *h < best->first)) best = {*h, t};
    }
    return best;
}

}  // namespace

std::optional<BoxHit> pickBox(const std::vector<RoomRecordRef>& records, const Ray& ray) {
    std::vector<BoxHit> hits;
    for (const auto& rec : records)
        if (auto h = meshHit(*rec, ray, true)) hits.push_back({rec, h->first});
    if (hits.empty()) return std::nullopt;
    // The stable sort keeps equal distances in the records' order.
    std::stable_sort(hits.begin(), hits.end(), [](const BoxHit& a, const BoxHit& b) { return a.t < b.t; });
    const BoxHit& first = hits.front();
    if (!first.record->room->solid)
        for (std::size_t i = 1; i < hits.size(); ++i)
            if (inside(first.record->box, ray.at(hits[i].t), INSIDE_INSET)) return hits[i];
    return first;
}

FaceId faceOfNormal(V3 n) {
    V3 l = toLevel(n);
    int k = 0;
    // The largest level-space component picks the axis, with ties going to the earlier axis; (0.6,
    // −0.8, 0) gives YMinus.
    for (int i = 1; i < 3; ++i)
        if (std::abs(l[i]) > std::abs(l[k])) k = i;
    bool high = l[k] > 0;
    switch (k) {
        case 0: return high ? FaceId::XPlus : FaceId::XMinus;
        case 1: return high ? FaceId::YPlus : FaceId::YMinus;
        default: return high ? FaceId::ZPlus : FaceId::ZMinus;
    }
}

std::optional<FaceId> pickFace(const RoomRecord& rec, const Ray& ray) {
    // Turned solids report no face.
    if (rec.turnedSolid) return std::nullopt;
    struct Hit {
        double t;
        std::size_t tri;
    };
    std::vector<Hit> hits;
    for (std::size_t t = 0; t * 3 < rec.corners.size(); ++t)
        if (auto h = hitTriangle(ray, rec.corners[t * 3], rec.corners[t * 3 + 1], rec.corners[t * 3 + 2], false))
            hits.push_back({*h, t});
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.t < b.t; });
    for (const Hit& h : hits) {
        V3 n = rec.normals[h.tri];
        bool fromOutside = dot(n, ray.dir) < 0;
        // On a non-solid room, a face hit from outside whose normal's y exceeds STEEP_FACE in
        // magnitude is passed over, letting the ray reach a face behind it.
        if (!rec.room->solid && fromOutside && std::abs(n.y) > STEEP_FACE) continue;
        return faceOfNormal(n);
    }
    return std::nullopt;
}

std::optional<double> nearestHit(const std::vector<V3>& corners, const Ray& ray) {
    std::optional<double> best;
    // The bound ignores a trailing partial triangle.
    for (std::size_t t = 0; t * 3 + 2 < corners.size(); ++t) {
        auto h = hitTriangle(ray, corners[t * 3], corners[t * 3 + 1], corners[t * 3 + 2], false);
        if (h && (!best || *h < *best)) best = h;
    }
    return best;
}

std::optional<double> nearestBoxHit(const std::vector<RoomRecordRef>& records, const Ray& ray,
                                    bool solids) {
    std::optional<double> best;
    for (const auto& rec : records) {
        // Only records whose solid flag equals solids are tested, and both faces of each triangle
        // count.
        if (rec->room->solid != solids) continue;
        if (auto h = meshHit(*rec, ray, false); h && (!best || h->first < *best)) best = h->first;
    }
    return best;
}

}  // namespace cubrik::view
