#include "cubrik/builder/TightCages.h"

#include <algorithm>
#include <array>
#include <span>

#include "cubrik/builder/Cage.h"
#include "cubrik/builder/Frame.h"

namespace cubrik {
namespace {

constexpr int MOST_ROUNDS = 12;
constexpr std::array<double, 6> GROWTH_STEPS = {32, 16, 8, 4, 2, 1};
// How far a cage may grow beyond its least, per try: snug first, then all there is, then small,
// then the least itself and others between. Growth much past snug makes costly fills that
// rarely suit where snug ones didn't.
constexpr std::array<double, 7> GROWTH_LIMITS = {20, 60, 10, 0, 5, 15, 2};
// Pieces each way to try in a cage: a sphere's round faces want more; last, any solid may take
// a cage cut only where the solid's own box and the space around cut it.
constexpr std::array<int, 4> SPHERE_PER = {4, 3, 2, 1};
constexpr std::array<int, 3> BOX_PER = {2, 3, 1};

double volume(const Span& s) { return (s.hi.x - s.lo.x) * (s.hi.y - s.lo.y) * (s.hi.z - s.lo.z); }

// Some of the part is space (not blocked) that the solid runs into.
bool inClearUse(const Frame& f, const BlockedParts& blocked, const Span& part) {
    std::vector<Span> left{part};
    for (const Span& b : blocked(part)) subtractFrom(left, b);
    return std::any_of(left.begin(), left.end(), [&](const Span& s) { return meetsTurned(f, s); });
}

struct Cut {
    int k = 0;
    int way = 0;  // +1 cuts back the high side, -1 the low side
    double at = 0;
    Span off;  // what it cuts off base
    bool inUse = false;
};

// The cut at one of q's faces that clears q from base: one that cuts off no space the solid
// runs into if there is one, and of those the least. Nothing when no cut is short of the middle.
std::optional<Cut> bestCut(const Frame& f, const BlockedParts& blocked, const Span& base,
                           const Span& q) {
    std::optional<Cut> best;
    double bestLoss = 0;
    for (int k = 0; k < 3; ++k)
        for (int way : {-1, 1}) {
            Cut cut{k, way, way > 0 ? q.lo[k] : q.hi[k], base, false};
            if (way > 0 ? cut.at <= f.c[k] : cut.at >= f.c[k]) continue;
            (way > 0 ? cut.off.lo[k] : cut.off.hi[k]) = cut.at;
            double loss = volume(cut.off);
            if (!(loss > 0) || (best && !best->inUse && loss >= bestLoss)) continue;
            cut.inUse = inClearUse(f, blocked, cut.off);
            bool better = !best || (best->inUse && !cut.inUse) ||
                          (best->inUse == cut.inUse && loss < bestLoss);
            if (better) best = cut, bestLoss = loss;
        }
    return best;
}

// Grows base one side at a time, the steps halving, as far as free space and the limit allow.
Span grow(const Span& base, double limit, const FreeTest& free) {
    Span cage = base;
    for (double step : GROWTH_STEPS)
        for (int k = 0; k < 3; ++k)
            for (int way : {-1, 1}) {
                Span next = cage;
                if (way < 0) {
                    next.lo[k] -= step;
                    if (base.lo[k] - next.lo[k] > limit) continue;
                } else {
                    next.hi[k] += step;
                    if (next.hi[k] - base.hi[k] > limit) continue;
                }
                if (free(next)) cage = next;
            }
    return cage;
}

}  // namespace

std::optional<Span> throughWalls(const Room& r, const BlockedParts& blocked) {
    Frame f = boxFrameOf(r);
    const Span reach = reachOf(r);
    Span base = reach;
    for (int round = 0; round < MOST_ROUNDS; ++round) {
        std::vector<Span> parts = blocked(base);
        if (parts.empty()) break;
        auto cut = bestCut(f, blocked, base, parts.front());
        if (!cut || cut->inUse) return std::nullopt;
        (cut->way > 0 ? base.hi[cut->k] : base.lo[cut->k]) = cut->at;
    }
    if (!blocked(base).empty()) return std::nullopt;
    // Past the walls there must be nothing but rock where the solid itself goes.
    for (const Span& s : subtract(reach, base))
        if (inClearUse(f, blocked, s)) return std::nullopt;
    return base;
}

std::vector<TightCage> tightCages(const Room& r, const FreeTest& free,
                                  const BlockedParts& blocked) {
    std::vector<TightCage> out;
    // Without a finer test, a box that is not free is blocked as a whole.
    const BlockedParts wholeUnlessFree = [&](const Span& s) {
        return free(s) ? std::vector<Span>{} : std::vector<Span>{s};
    };
    auto least = throughWalls(r, blocked ? blocked : wholeUnlessFree);
    if (!least || !free(*least)) return out;
    const bool sphere = r.shape == Shape::Sphere;
    std::array<Span, GROWTH_LIMITS.size()> seen{};
    std::size_t seenCount = 0;
    for (double limit : GROWTH_LIMITS) {
        Span cage = grow(*least, limit, free);
        if (std::find(seen.begin(), seen.begin() + seenCount, cage) != seen.begin() + seenCount)
            continue;
        seen[seenCount++] = cage;
        for (int per : sphere ? std::span<const int>(SPHERE_PER) : std::span<const int>(BOX_PER))
            out.push_back({cage, per});
    }
    return out;
}

}  // namespace cubrik
