// The relaxation works on the worst segment only, and for a corner only on the segments that
// use it, so that a round costs a few dozen convexity measures.
#include "cubrik/builder/Relax.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include "cubrik/builder/Convexity.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Numbers.h"

namespace cubrik {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
// The step of the gradient's differences.
constexpr double H = 0.02;
// The line search's first step, and the step below which it gives up (nine steps in all).
constexpr double FIRST_STEP = 2;
constexpr double LAST_STEP = 0.005;
// A move stands only when the corner's segments get better by more than this.
constexpr double GAIN = 1e-6;
constexpr double FLAT_GRADIENT = 1e-9;

int signOf(double x) { return (x > 0) - (x < 0); }

class Relaxer {
public:
    Relaxer(std::span<SegmentBox> segs, const PinnedCorners& pinned, const KeepRule& keep)
        : segs_(segs), keep_(keep) {
        std::unordered_map<PointKey, int, PointKeyHash> number;
        number.reserve(segs.size() * 8);
        corners_.resize(segs.size());
        std::vector<std::vector<int>> users;
        for (std::size_t i = 0; i < segs.size(); ++i) {
            const std::array<V3, 8> p = segmentCorners(segs[i]);
            for (int c = 0; c < 8; ++c) {
                const PointKey key = pointKey(p[c]);
                auto [it, added] = number.try_emplace(key, static_cast<int>(pos_.size()));
                if (added) {
                    pos_.push_back(p[c]);
                    keys_.push_back(key);
                    pinned_.push_back(pinned.contains(key));
                    users.emplace_back();
                }
                corners_[i][c] = it->second;
                auto& u = users[it->second];
                if (u.empty() || u.back() != static_cast<int>(i)) u.push_back(static_cast<int>(i));
            }
        }
        userStart_.push_back(0);
        for (const auto& u : users) {
            users_.insert(users_.end(), u.begin(), u.end());
            userStart_.push_back(static_cast<int>(users_.size()));
        }
        orientation_.resize(segs.size());
        score_.resize(segs.size());
        stuck_.assign(segs.size(), 0);
        for (std::size_t i = 0; i < segs.size(); ++i) {
            orientation_[i] = signOf(turnOfCorners(cornersOf(static_cast<int>(i))));
            score_[i] = scoreOf(static_cast<int>(i));
        }
    }

    Relaxed run(double goal, int budget, int patience) {
        Relaxed out;
        double least = -INF;  // the best least score so far
        int flat = 0;         // rounds since it last rose
        while (out.rounds < budget) {
            double now = INF;
            const int worst = worstBelow(goal, now);
            if (worst < 0) break;
            if (patience > 0) {
                if (now > least)
                    least = now, flat = 0;
                else if (++flat >= patience && least < RELAXED)
                    break;
            }
            ++out.rounds;
            if (improveAnyCorner(worst))
                ++out.moves;
            else
                stuck_[worst] = 1;
        }
        finish();
        out.convex = std::all_of(segs_.begin(), segs_.end(), [](const SegmentBox& s) {
            return convexity(*s.pts) >= RELAXED;
        });
        return out;
    }

private:
    std::array<V3, 8> cornersOf(int seg) const {
        std::array<V3, 8> p;
        for (int c = 0; c < 8; ++c) p[c] = pos_[corners_[seg][c]];
        return p;
    }

    // Its convexity, or minus infinity once it has been turned inside out. Below the bar, it
    // may stop short at any value not above the bar.
    double scoreOf(int seg, double bar = -INF) const {
        const std::array<V3, 8> p = cornersOf(seg);
        if (signOf(turnOfCorners(p)) != orientation_[seg]) return -INF;
        return convexityAbove(p, bar);
    }

    std::span<const int> usersOf(int v) const {
        return {users_.data() + userStart_[v], users_.data() + userStart_[v + 1]};
    }

    // The least score of the segments that use the corner, where it is now.
    double local(int v) const {
        double least = INF;
        for (int u : usersOf(v)) least = std::min(least, scoreOf(u));
        return least;
    }

    // Whether every segment that uses the corner scores above the bar; their scores, while
    // they do, go to trial_.
    bool allAbove(int v, double bar) {
        trial_.clear();
        for (int u : usersOf(v)) {
            trial_.push_back(scoreOf(u, bar));
            if (!(trial_.back() > bar)) return false;
        }
        return true;
    }

    V3 kept(int v, V3 proposed) const { return keep_ ? keep_(keys_[v], proposed) : proposed; }

    // Not stuck, below the goal, and the least score; the lowest-numbered of equals. least is
    // set to the least score of all, stuck or not.
    int worstBelow(double goal, double& least) const {
        int worst = -1;
        for (std::size_t i = 0; i < score_.size(); ++i) {
            least = std::min(least, score_[i]);
            if (!stuck_[i] && score_[i] < goal && (worst < 0 || score_[i] < score_[worst]))
                worst = static_cast<int>(i);
        }
        return worst;
    }

    bool improveAnyCorner(int seg) {
        for (int c = 0; c < 8; ++c) {
            const int v = corners_[seg][c];
            bool seen = false;
            for (int e = 0; e < c; ++e) seen = seen || corners_[seg][e] == v;
            if (seen || pinned_[v]) continue;
            if (improve(v)) {
                // The scores where the corner now is were worked out by the move that stood.
                const auto users = usersOf(v);
                for (std::size_t n = 0; n < users.size(); ++n) {
                    score_[users[n]] = trial_[n];
                    stuck_[users[n]] = 0;
                }
                return true;
            }
        }
        return false;
    }

    // Moves the corner up the gradient of its segments' least score, when a step along it
    // makes that better; else leaves it where it was.
    bool improve(int v) {
        double base = INF;
        for (int u : usersOf(v)) base = std::min(base, score_[u]);
        const V3 from = pos_[v];
        V3 g;
        for (int k = 0; k < 3; ++k) {
            V3 trial = from;
            trial[k] += H;
            pos_[v] = kept(v, trial);
            const double moved = local(v);
            pos_[v] = from;
            g[k] = std::isfinite(moved) && std::isfinite(base) ? (moved - base) / H : 0;
        }
        const double len = length(g);
        if (!(len >= FLAT_GRADIENT)) return false;
        const V3 way = g / len;
        for (double step = FIRST_STEP; step > LAST_STEP; step /= 2) {
            pos_[v] = kept(v, from + way * step);
            if (allAbove(v, base + GAIN)) return true;
            pos_[v] = from;
        }
        return false;
    }

    void finish() {
        for (std::size_t i = 0; i < segs_.size(); ++i) {
            std::array<V3, 8> p = cornersOf(static_cast<int>(i));
            V3 lo{INF, INF, INF}, hi{-INF, -INF, -INF};
            for (V3& c : p) {
                for (int k = 0; k < 3; ++k) {
                    c[k] = fixed(c[k]);
                    lo[k] = std::min(lo[k], c[k]);
                    hi[k] = std::max(hi[k], c[k]);
                }
            }
            segs_[i].pts = p;
            segs_[i].lo = lo;
            segs_[i].hi = hi;
        }
    }

    std::span<SegmentBox> segs_;
    const KeepRule& keep_;
    std::vector<V3> pos_;
    std::vector<PointKey> keys_;  // each corner's key at the start
    std::vector<char> pinned_;
    std::vector<std::array<int, 8>> corners_;  // each segment's corners, by number
    std::vector<int> userStart_, users_;       // the segments that use each corner
    std::vector<int> orientation_;
    std::vector<double> score_;
    std::vector<char> stuck_;
    std::vector<double> trial_;  // the scores of a corner's segments at a proposed place
};

}  // namespace

Relaxed relaxCounted(std::span<SegmentBox> segs, const PinnedCorners& pinned, double goal,
                     int budget, const KeepRule& keep, int patience) {
    Relaxer r(segs, pinned, keep);
    return r.run(goal, budget, patience);
}

bool relax(std::span<SegmentBox> segs, const PinnedCorners& pinned, double goal, int budget,
           const KeepRule& keep, int patience) {
    return relaxCounted(segs, pinned, goal, budget, keep, patience).convex;
}

}  // namespace cubrik
