/*
 * Builds collision data for each side of a level and moves a camera point through it.
 * makeCollisionTables must run first: it gives each side that has corners a plane facing into its
 * segment and two triangles, stored at 6 × segment + side. moveWithCollision splits a move into
 * short steps. For each step it gathers the segments within two passable hops, slides away from
 * the nearest solid side within CAMERA_REACH, and then calls follow to keep the point's segment up
 * to date, searching nearby and then all segments when the point is lost.
 */
#include "cubrik/fly/Collision.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "cubrik/fly/LevelShape.h"

namespace cubrik {
namespace {

// A zero vector comes back unchanged, so callers test for length 0.
V3 unit(V3 v) {
    const double n = length(v);
    return n > 0 ? v / n : v;
}

// Newell's normal: the sum over the edges, steady for sides that aren't flat.
V3 newell(const std::array<V3, 4>& p) {
    // The sign follows the corners' order; makeCollisionTables flips the result to face the
    // segment's middle.
    V3 n;
    for (int i = 0; i < 4; ++i) {
        const V3 a = p[i], b = p[(i + 1) % 4];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// Signed distance along the side's normal. Normals face into the segment, so a negative value
// means outside that side.
double behind(const CollisionSide& s, V3 p) { return dot(p - s.point, s.normal); }

struct Contact {
    V3 normal;
    double distance = 0;
};

// Uses whichever of the side's two triangles is nearer, with ties going to the first. Suppose p
// lies 0.5 in front of the face's inside: distance and along are both 0.5, so the contact is the
// face normal at 0.5. When p lies off an edge, the normal points from the nearest edge point to p.
std::optional<Contact> contactWith(const CollisionSide& s, V3 p) {
    int best = 0;
    V3 nearest[2];
    double d[2];
    for (int k = 0; k < 2; ++k) {
        const auto& t = s.triangles[k];
        nearest[k] = nearestOnTriangle(p, t[0], t[1], t[2]);
        d[k] = length(p - nearest[k]);
    }
    if (d[1] < d[0]) best = 1;
    const double distance = d[best];
    if (distance >= CAMERA_REACH) return std::nullopt;
    const V3 n = s.triangleNormals[best];
    const double along = dot(p - s.triangles[best][0], n);
    // Over the triangle's face the contact is the face itself, even behind it.
    if (distance < 1e-4 || std::abs(std::abs(along) - distance) < 0.001 * std::max(1.0, distance))
        return Contact{n, along};
    if (along < 0) return std::nullopt;  // behind the wall, off its edge
    // This has unit length, because distance is at least 1e-4 here.
    return Contact{(p - nearest[best]) / distance, distance};
}

// Crosses at most FOLLOW_HOPS passable sides, taking the first side each hop that p is behind. If
// p is then more than LOST_SLACK behind any side, it tries the nearby segments and then all of
// them. When none holds p, the segment stays as it was.
void follow(const CollisionTables& t, Placed& at, const std::vector<int>& nearby) {
    for (int hop = 0; hop < FOLLOW_HOPS; ++hop) {
        bool moved = false;
        for (int s = 0; s < 6 && !moved; ++s) {
            const CollisionSide& side = t.side(at.segment, s);
            if (side.valid && side.passable && behind(side, at.pos) < 0) {
                at.segment = side.child;
                moved = true;
            }
        }
        if (!moved) break;
    }
    bool lost = false;
    for (int s = 0; s < 6; ++s) {
        const CollisionSide& side = t.side(at.segment, s);
        if (side.valid && behind(side, at.pos) < -LOST_SLACK) lost = true;
    }
    if (!lost) return;
    for (int n : nearby)
        if (inSegment(t, n, at.pos)) {
            at.segment = n;
            return;
        }
    if (int found = findSegment(t, at.pos, at.segment); found >= 0) at.segment = found;
}

}  // namespace

// Finds the region of p by its dot products: a corner, an edge (as a fraction along it), or the
// face (as weights of the two edges).
V3 nearestOnTriangle(V3 p, V3 a, V3 b, V3 c) {
    // Ericson, Real-Time Collision Detection, 5.1.5: by the region of p.
    const V3 ab = b - a, ac = c - a, ap = p - a;
    const double d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const V3 bp = p - b;
    const double d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const V3 cp = p - c;
    const double d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double sum = va + vb + vc;
    if (sum == 0) return a;  // no area: any corner will do
    return a + ab * (vb / sum) + ac * (vc / sum);
}

// A side without corners, or whose normal has no length, keeps valid false but still records its
// child and whether it can be passed.
CollisionTables makeCollisionTables(const TexturedLevel& l) {
    CollisionTables t;
    t.segments = l.segments;
    t.sides.resize(6 * static_cast<std::size_t>(l.segments));
    for (int seg = 0; seg < l.segments; ++seg) {
        const V3 middle = segmentMiddle(l, seg);
        for (int s = 0; s < 6; ++s) {
            CollisionSide& side = t.sides[6 * static_cast<std::size_t>(seg) + s];
            side.child = neighbour(l, seg, s);
            side.passable = passable(l, seg, s);
            const auto corners = sideCorners(l, seg, s);
            if (!corners) continue;
            const auto& p = *corners;
            side.point = (p[0] + p[1] + p[2] + p[3]) / 4;
            side.normal = unit(newell(p));
            if (length(side.normal) == 0) continue;  // no direction: no plane to keep to
            if (dot(side.normal, middle - side.point) < 0) side.normal = side.normal * -1;
            side.valid = true;
            // The side is split along the diagonal from corner 0 to corner 2.
            side.triangles = {{{p[0], p[1], p[2]}, {p[0], p[2], p[3]}}};
            for (int k = 0; k < 2; ++k) {
                const auto& tri = side.triangles[k];
                V3 n = unit(cross(tri[1] - tri[0], tri[2] - tri[0]));
                // A triangle with no area borrows the side's normal.
                if (length(n) == 0) n = side.normal;
                if (dot(n, side.normal) < 0) n = n * -1;
                side.triangleNormals[k] = n;
            }
        }
    }
    return t;
}

// A side without a plane doesn't limit the segment, so a segment with no valid sides holds every
// point.
bool inSegment(const CollisionTables& t, int segment, V3 p) {
    for (int s = 0; s < 6; ++s) {
        const CollisionSide& side = t.side(segment, s);
        if (side.valid && behind(side, p) < -INSIDE_SLACK) return false;
    }
    return true;
}

int findSegment(const CollisionTables& t, V3 p, int hint) {
    if (hint >= 0 && hint < t.segments && inSegment(t, hint, p)) return hint;
    for (int s = 0; s < t.segments; ++s)
        if (inSegment(t, s, p)) return s;
    return -1;
}

// Breadth first through passable sides, two rings out, with no repeats. For example, segment 5
// with passable children 6 and 7 first adds those two, then their passable children.
std::vector<int> nearbySegments(const CollisionTables& t, int segment) {
    std::vector<int> out{segment};
    for (std::size_t from = 0, ring = 0; ring < 2; ++ring) {
        const std::size_t end = out.size();
        for (; from < end; ++from)
            for (int s = 0; s < 6; ++s) {
                const CollisionSide& side = t.side(out[from], s);
                if (side.passable && std::find(out.begin(), out.end(), side.child) == out.end())
                    out.push_back(side.child);
            }
    }
    return out;
}

// Gives segment -1 when the point isn't in any segment after moving.
Placed moveWithCollision(const CollisionTables& t, Placed at, V3 move) {
    if (at.segment < 0 || at.segment >= t.segments) {
        // Free flight outside the level; the tracking takes over again once back inside.
        at.pos = at.pos + move;
        at.segment = findSegment(t, at.pos, -1);
        return at;
    }
    // Each step is at most STEP_LENGTH long; a move 2.5 × STEP_LENGTH long takes 3 steps.
    const int steps = std::max(1, static_cast<int>(std::ceil(length(move) / STEP_LENGTH)));
    const V3 step = move / steps;
    for (int i = 0; i < steps; ++i) {
        const std::vector<int> nearby = nearbySegments(t, at.segment);
        V3 v = step;
        bool free = false;
        for (int attempt = 0; attempt < SLIDE_TRIES && !free; ++attempt) {
            const V3 p = at.pos + v;
            std::optional<Contact> nearest;
            for (int seg : nearby)
                for (int s = 0; s < 6; ++s) {
                    const CollisionSide& side = t.side(seg, s);
                    if (!side.valid || side.passable) continue;
                    std::optional<Contact> c = contactWith(side, p);
                    // Contacts the move is already leaving (dot ≥ 0) don't hold it back.
                    if (!c || c->distance >= CAMERA_REACH || dot(v, c->normal) >= 0) continue;
                    if (!nearest || c->distance < nearest->distance) nearest = c;
                }
            if (!nearest) {
                free = true;
            } else {
                // Takes out the part of the move that goes into the nearest wall, leaving a slide
                // along it. The next try checks the slid move against every wall again.
                v = v - nearest->normal * dot(v, nearest->normal);
            }
        }
        // A step still blocked after SLIDE_TRIES tries is dropped; the steps after it are still
        // tried.
        if (!free) continue;
        at.pos = at.pos + v;
        follow(t, at, nearby);
    }
    return at;
}

}  // namespace cubrik
