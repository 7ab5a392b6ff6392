/*
 * Keys each side of an eight-cornered segment by its four corner points, sorted so the same
 * corners give the same key in any segment and any order. faceMap hashes every segment's six side
 * keys into shared faces. It then lists each face's (segment, side) pairs together, so find and
 * sides return them as one span. convex checks that each side, split into two triangles one way or
 * the other, keeps the rest of the cell on its middle's side.
 */
#include "cubrik/builder/Corners.h"

#include <tuple>
#include <utility>

namespace cubrik {
namespace {

bool before(const PointKey& a, const PointKey& b) {
    return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
}

FaceKey sortedFace(PointKey a, PointKey b, PointKey c, PointKey d) {
    // A sorting network of five exchanges: the same corners give the same key in any order.
    auto order = [](PointKey& p, PointKey& q) {
        if (before(q, p)) std::swap(p, q);
    };
    order(a, b);
    order(c, d);
    order(a, c);
    order(b, d);
    order(b, c);
    return {{a, b, c, d}};
}

// The corners that are not on each side.
constexpr std::array<std::array<int, 4>, 6> offSide() {
    std::array<std::array<int, 4>, 6> off{};
    for (int s = 0; s < 6; ++s) {
        int n = 0;
        for (int c = 0; c < 8; ++c) {
            bool on = false;
            for (int q : SIDE_CORNERS[s]) on = on || q == c;
            if (!on) off[s][n++] = c;
        }
    }
    return off;
}
constexpr auto OFF_SIDE = offSide();
static_assert(OFF_SIDE[1] == std::array<int, 4>{1, 2, 5, 6});

// Whether every corner off the side lies inside the plane of triangle (a, b, c) by at least
// `least`. Written so that a corner that is not a number fails.
bool trianglePasses(const std::array<V3, 8>& p, V3 middle, V3 a, V3 b, V3 c,
                    const std::array<int, 4>& off, double least) {
    V3 n = cross(b - a, c - a);
    double len = length(n);
    // A near-zero normal means the triangle has collapsed to a line or point; the negated test
    // also fails a NaN length.
    if (!(len >= 1e-9)) return false;
    n = n / len;
    double m = dot(middle - a, n);
    if (m == 0 || m != m) return false;
    // The middle decides which side of the plane is inside, so the winding of a, b, c does not
    // matter. A middle lying on the plane gives no inside and fails.
    double inward = m > 0 ? 1.0 : -1.0;
    for (int k : off)
        if (!(dot(p[k] - a, n) * inward >= least)) return false;
    return true;
}

bool sidePasses(const std::array<V3, 8>& p, V3 middle, int side, double least) {
    const auto& q = SIDE_CORNERS[side];
    const auto& off = OFF_SIDE[side];
    V3 c0 = p[q[0]], c1 = p[q[1]], c2 = p[q[2]], c3 = p[q[3]];
    // A side that is not flat still passes if one of its diagonals, c0-c2 or c1-c3, splits it into
    // two triangles that each keep all four far corners inside.
    return (trianglePasses(p, middle, c0, c1, c2, off, least) &&
            trianglePasses(p, middle, c0, c2, c3, off, least)) ||
           (trianglePasses(p, middle, c1, c2, c3, off, least) &&
            trianglePasses(p, middle, c1, c3, c0, off, least));
}

}  // namespace

std::array<V3, 8> segmentCorners(const SegmentBox& s) {
    // Explicit corner points, when the segment has them, win over the corners of its box.
    if (s.pts) return *s.pts;
    std::array<V3, 8> out;
    for (int c = 0; c < 8; ++c) out[c] = cornerAt(s.span(), c);
    return out;
}

std::size_t FaceKeyHash::operator()(const FaceKey& k) const noexcept {
    PointKeyHash h;
    std::size_t out = 0;
    // The mix depends on corner order, which sortedFace fixes, so equal keys hash equal.
    for (const PointKey& p : k.corners) out = (out ^ h(p)) * 0x100000001B3ull + (out >> 29);
    return out;
}

FaceKey faceKey(const std::array<V3, 8>& corners, int side) {
    const auto& q = SIDE_CORNERS[side];
    return sortedFace(pointKey(corners[q[0]]), pointKey(corners[q[1]]), pointKey(corners[q[2]]),
                      pointKey(corners[q[3]]));
}

FaceKey faceKey(const SegmentBox& s, int side) {
    const auto& q = SIDE_CORNERS[side];
    return sortedFace(pointKey(cornerAt(s, q[0])), pointKey(cornerAt(s, q[1])),
                      pointKey(cornerAt(s, q[2])), pointKey(cornerAt(s, q[3])));
}

std::span<const SideRef> FaceMap::sides(int face) const {
    // Faces lie back to back: face f's sides run from start_[f] up to start_[f + 1].
    return {sides_.data() + start_[face], sides_.data() + start_[face + 1]};
}

std::pair<std::size_t, int> FaceMap::locate(const FaceKey& key) const {
    if (slots_.empty()) return {0, -1};
    // Linear probing over a power-of-two table. The loop ends because faceMap keeps the table at
    // most half full, so an empty slot (-1) always turns up. For a missing key, the returned slot
    // is where it would go.
    std::size_t mask = slots_.size() - 1;
    for (std::size_t at = FaceKeyHash{}(key) & mask;; at = (at + 1) & mask)
        if (slots_[at] < 0 || keys_[slots_[at]] == key) return {at, slots_[at]};
}

std::span<const SideRef> FaceMap::find(const FaceKey& key) const {
    int face = locate(key).second;
    if (face < 0) return {};
    return sides(face);
}

FaceMap faceMap(const Segments& segs) {
    FaceMap m;
    m.faceOf_.resize(segs.size());
    // At most six faces a segment: a table twice that size stays at most half full.
    std::size_t slots = 16;
    while (slots < segs.size() * 12) slots *= 2;
    // Example: 3 segments need 36 slots, so 16 grows to 32, then 64.
    m.slots_.assign(slots, -1);
    std::vector<int> count;
    for (std::size_t i = 0; i < segs.size(); ++i) {
        std::array<PointKey, 8> k;
        for (int c = 0; c < 8; ++c) k[c] = pointKey(cornerAt(segs[i], c));
        for (int s = 0; s < 6; ++s) {
            const auto& q = SIDE_CORNERS[s];
            FaceKey key = sortedFace(k[q[0]], k[q[1]], k[q[2]], k[q[3]]);
            auto [at, face] = m.locate(key);
            if (face < 0) {
                // Matching corner keys make two segments' sides one face. Two unit boxes stacked
                // on each other give 11 faces, and the shared one is counted twice.
                face = m.size();
                m.slots_[at] = face;
                m.keys_.push_back(key);
                count.push_back(0);
            }
            m.faceOf_[i][s] = face;
            ++count[face];
        }
    }
    // Lay every face's sides out one after another; walking segments and sides in order keeps
    // each face's list in segment, then side order.
    m.start_.assign(count.size() + 1, 0);
    for (std::size_t f = 0; f < count.size(); ++f) m.start_[f + 1] = m.start_[f] + count[f];
    m.sides_.resize(segs.size() * 6);
    // next[f] is the first free place in face f's run, moved on as each side is placed.
    std::vector<int> next(m.start_.begin(), m.start_.end() - 1);
    for (std::size_t i = 0; i < segs.size(); ++i)
        for (int s = 0; s < 6; ++s)
            m.sides_[next[m.faceOf_[i][s]]++] = {static_cast<int>(i), s};
    return m;
}

bool convex(const std::array<V3, 8>& corners, double least) {
    V3 middle;
    for (const V3& c : corners) middle = middle + c;
    // The average of the eight corners serves as the inside point for every side's test.
    middle = middle / 8.0;
    for (int s = 0; s < 6; ++s)
        if (!sidePasses(corners, middle, s, least)) return false;
    return true;
}

}  // namespace cubrik
