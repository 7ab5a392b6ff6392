// A corner is moved only where every segment using it stays sound and fewer of them are
// twisted: the fill keeps what the relaxation and the straightening made of it.
#include "cubrik/builder/turned/Untwist.h"

#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Numbers.h"
#include "cubrik/builder/turned/SoundCell.h"

namespace cubrik {
namespace {

// How far a corner is tried off the line between its neighbours, the least first.
constexpr std::array<double, 4> STEPS = {0.01, 0.02, 0.05, 0.1};
// Sides against the solid whose normals agree this well lie on one face of it.
constexpr double SAME_FACE = 0.999;

class Untwister {
public:
    Untwister(Segments& segs, const PointKeys& pinned, const Span& cage)
        : segs_(segs), cage_(cage) {
        std::unordered_map<PointKey, int, PointKeyHash> number;
        ids_.resize(segs.size());
        for (std::size_t i = 0; i < segs.size(); ++i) {
            const std::array<V3, 8> c = segmentCorners(segs[i]);
            for (int k = 0; k < 8; ++k) {
                const PointKey key = pointKey(c[k]);
                auto [it, added] = number.try_emplace(key, static_cast<int>(pos_.size()));
                if (added) {
                    pos_.push_back(c[k]);
                    pinned_.push_back(pinned.contains(key));
                    users_.emplace_back();
                    solidFaces_.emplace_back();
                }
                ids_[i][k] = it->second;
                auto& u = users_[it->second];
                if (u.empty() || u.back() != static_cast<int>(i)) u.push_back(static_cast<int>(i));
            }
            // The corners of a side against the solid stay on that face of it.
            if (const auto& inner = segs[i].inner) {
                const V3 n = sideNormal(c, inner->side);
                for (int p = 0; p < 4; ++p)
                    solidFaces_[ids_[i][SIDE_CORNERS[inner->side][p]]].push_back(n);
            }
        }
    }

    int run() {
        for (int pass = 0; pass < 3; ++pass) {
            bool moved = false;
            for (std::size_t i = 0; i < segs_.size(); ++i) {
                const std::array<V3, 8> c = cornersOf(static_cast<int>(i));
                if (!soundCell(c) || windsRound(c)) continue;
                for (const WrongTurn& t : wrongTurns(c))
                    moved = mend(ids_[i][t.corner], t.across) || moved;
            }
            if (!moved) break;
        }
        int twisted = 0;
        for (std::size_t i = 0; i < segs_.size(); ++i) {
            std::array<V3, 8> c = cornersOf(static_cast<int>(i));
            twisted += soundCell(c) && !windsRound(c);
            SegmentBox& s = segs_[i];
            s.pts = c;
            s.lo = s.hi = c[0];
            for (const V3& p : c)
                for (int k = 0; k < 3; ++k)
                    s.lo[k] = std::min(s.lo[k], p[k]), s.hi[k] = std::max(s.hi[k], p[k]);
        }
        return twisted;
    }

private:
    std::array<V3, 8> cornersOf(int seg) const {
        std::array<V3, 8> c;
        for (int k = 0; k < 8; ++k) c[k] = pos_[ids_[seg][k]];
        return c;
    }

    // How many of the corner's segments are twisted; -1 when one is unsound.
    int twistedAround(int v) const {
        int count = 0;
        for (int u : users_[v]) {
            const std::array<V3, 8> c = cornersOf(u);
            if (!soundCell(c)) return -1;
            count += !windsRound(c);
        }
        return count;
    }

    bool mend(int v, V3 across) {
        const V3 from = pos_[v];
        const int before = twistedAround(v);
        if (pinned_[v]) return false;
        if (before <= 0) return false;
        // A corner on an edge of the solid may leave the edge, but not the solid: it stays on
        // one of its faces.
        std::vector<V3> faces;
        for (const V3& n : solidFaces_[v]) {
            bool seen = false;
            for (const V3& m : faces) seen = seen || dot(m, n) > SAME_FACE;
            if (!seen) faces.push_back(n);
        }
        if (faces.empty()) faces.push_back(V3{});
        for (double step : STEPS)
            for (const V3& n : faces)
                for (double way : {1.0, -1.0}) {
                    V3 d = across * (way * step);
                    d = d - n * dot(d, n);
                    for (int k = 0; k < 3; ++k)
                        if (from[k] == cage_.lo[k] || from[k] == cage_.hi[k]) d[k] = 0;
                    if (!(length(d) > 1e-9)) continue;
                    pos_[v] = {fixed(from.x + d.x), fixed(from.y + d.y), fixed(from.z + d.z)};
                    const int after = twistedAround(v);
                    if (after >= 0 && after < before) return true;
                    pos_[v] = from;
                }
        return false;
    }

    Segments& segs_;
    Span cage_;
    std::vector<V3> pos_;
    std::vector<char> pinned_;
    std::vector<std::array<int, 8>> ids_;
    std::vector<std::vector<int>> users_;
    std::vector<std::vector<V3>> solidFaces_;
};

}  // namespace

int untwist(Segments& segs, const PointKeys& pinned, const Span& cage) {
    return Untwister(segs, pinned, cage).run();
}

}  // namespace cubrik
