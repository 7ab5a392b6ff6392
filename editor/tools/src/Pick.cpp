/*
 * Picks boxes and faces under a pointer ray. hitBox moves the ray into a frame centred on the
 * box's middle, turned onto the box's own axes when it is turned, and enter runs a slab test there
 * for the entry distance and face. pickBox takes the nearest hit over all rooms; when that room is
 * not solid, it prefers the nearest other box whose hit lies inside it at or beyond that distance.
 * pickFace works only on unturned boxes through crossBox, naming the face nearest the entry or
 * exit point.
 */
#include "cubrik/tools/Pick.h"

#include <cmath>
#include <limits>

#include "cubrik/builder/Span.h"
#include "cubrik/builder/Turn.h"

namespace cubrik::tools {

namespace {

// A point must lie more than this far inside every face, so a hit on the room's own walls, or on a
// box sharing a face with it, does not count as inside.
constexpr double INSIDE_MARGIN = 0.01;

// Uses the room's unturned span, whatever its turn.
bool inside(const Room& r, V3 p) {
    const Span s = span(r);
    for (int k = 0; k < 3; ++k)
        if (!(p[k] > s.lo[k] + INSIDE_MARGIN && p[k] < s.hi[k] - INSIDE_MARGIN)) return false;
    return true;
}

// The entry of a ray into the box -h..h about the origin: its distance and the axis and end
// of the face it enters by. Nothing when it starts inside or misses.
struct Entry {
    double t;
    int axis;
    bool high;
};
std::optional<Entry> enter(V3 o, V3 d, V3 h) {
    double in = -std::numeric_limits<double>::infinity();
    double out = std::numeric_limits<double>::infinity();
    Entry entry{0, 0, false};
    for (int k = 0; k < 3; ++k) {
        // A ray parallel to this axis misses unless its origin already lies between the two
        // planes.
        if (d[k] == 0) {
            if (o[k] < -h[k] || o[k] > h[k]) return std::nullopt;
            continue;
        }
        // The distances to the low and high planes. When d[k] is negative, a comes out larger, so
        // the high plane is met first. Example: o=(-5,0,0), d=(1,0,0), h=(1,1,1) gives a=4, b=6,
        // so it enters at 4 by the low x face.
        double a = (-h[k] - o[k]) / d[k], b = (h[k] - o[k]) / d[k];
        bool highFirst = a > b;
        if (highFirst) std::swap(a, b);
        // The largest entry distance is the last slab entered, so that slab's axis and end name
        // the face.
        if (a > in) in = a, entry.axis = k, entry.high = highFirst;
        out = std::min(out, b);
    }
    // The slabs must overlap, and the entry must lie ahead: a ray starting inside, or a box behind
    // it, gives nothing. in stays at minus infinity when no axis has direction.
    if (!(in <= out) || !(in > 0) || !std::isfinite(in)) return std::nullopt;
    entry.t = in;
    return entry;
}

}  // namespace

std::optional<BoxHit> hitBox(const Room& r, std::size_t index, const Ray& ray) {
    // When real(r) is false the box is never hit.
    if (!real(r)) return std::nullopt;
    const V3 half{r.w / 2.0, r.h / 2.0, r.d / 2.0};
    const V3 middle{r.x + half.x, r.y + half.y, r.z + half.z};
    V3 o = ray.origin - middle, d = ray.dir;
    const bool isTurned = turned(r);
    Turn t{};
    if (isTurned) {
        // Into the solid's own frame: the turn's columns are its own axes.
        t = turnOf(r);
        V3 ownO, ownD;
        for (int j = 0; j < 3; ++j) {
            // Multiplies by the transpose: component j is column j of the turn dotted with the
            // offset.
            ownO[j] = t[0][j] * o.x + t[1][j] * o.y + t[2][j] * o.z;
            ownD[j] = t[0][j] * d.x + t[1][j] * d.y + t[2][j] * d.z;
        }
        o = ownO, d = ownD;
    }
    auto entry = enter(o, d, half);
    if (!entry) return std::nullopt;
    V3 normal;
    normal[entry->axis] = entry->high ? 1 : -1;
    // The point is taken along the given ray at the entry distance; the normal stays in the box's
    // own frame.
    return BoxHit{index, ray.origin + ray.dir * entry->t, normal};
}

// The largest component wins; ties go to x, then y.
FaceId faceFromNormal(V3 n) {
    double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ax >= ay && ax >= az) return n.x > 0 ? FaceId::XPlus : FaceId::XMinus;
    if (ay >= az) return n.y > 0 ? FaceId::YPlus : FaceId::YMinus;
    return n.z > 0 ? FaceId::ZPlus : FaceId::ZMinus;
}

std::optional<FaceId> pickFace(const Room& r, const Ray& ray) {
    // Turned boxes give no face.
    if (turned(r) || !real(r)) return std::nullopt;
    auto crossing = crossBox(ray, span(r));
    if (!crossing) return std::nullopt;
    const Span box = span(r);
    // The face a point on the box's surface lies on: the nearest of the six.
    auto faceAt = [&](V3 p) {
        FaceId face = FaceId::XMinus;
        double nearest = std::numeric_limits<double>::infinity();
        for (const FaceRow& row : BOX_FACES) {
            int k = faceAxis(row.face);
            // The distance from p to this face's plane along its axis.
            double d = std::fabs(p[k] - (faceHigh(row.face) ? box.hi[k] : box.lo[k]));
            if (d < nearest) nearest = d, face = row.face;
        }
        return face;
    };
    if (crossing->in > 0) {
        FaceId entry = faceAt(ray.origin + ray.dir * crossing->in);
        // A solid's entry face is taken. For a space, an entry through a face on axis 1 falls
        // through to the face the ray leaves by.
        if (r.solid || faceAxis(entry) != 1) return entry;
    }
    // A ray starting inside the box names the face it leaves by; a box wholly behind gives
    // nothing.
    if (crossing->out > 0) return faceAt(ray.origin + ray.dir * crossing->out);
    return std::nullopt;
}

std::optional<BoxHit> pickBox(const Blockout& b, const Ray& ray) {
    // The nearest hit, and for a room the nearest hit inside it beyond.
    std::optional<BoxHit> first;
    double firstT = 0;
    // The projection on the direction, which orders hits along the same ray.
    auto distance = [&](const BoxHit& h) { return dot(h.point - ray.origin, ray.dir); };
    for (std::size_t i = 0; i < b.rooms.size(); ++i) {
        auto hit = hitBox(*b.rooms[i], i, ray);
        if (!hit) continue;
        double t = distance(*hit);
        // On equal distances the earlier room is kept.
        if (!first || t < firstT) first = hit, firstT = t;
    }
    // A solid hit, or none at all, is the answer as it stands.
    if (!first || b.rooms[first->room]->solid) return first;
    const Room& room = *b.rooms[first->room];
    std::optional<BoxHit> within;
    double withinT = 0;
    for (std::size_t i = 0; i < b.rooms.size(); ++i) {
        if (i == first->room) continue;
        auto hit = hitBox(*b.rooms[i], i, ray);
        // Only hits whose point lies inside the space's unturned box count.
        if (!hit || !inside(room, hit->point)) continue;
        double t = distance(*hit);
        // Only hits at or beyond the space's own are taken, the nearest of them.
        if (t >= firstT && (!within || t < withinT)) within = hit, withinT = t;
    }
    return within ? within : first;
}

}  // namespace cubrik::tools
