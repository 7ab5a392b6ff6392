/*
 * Works out sorted cut positions for a cage box on each axis, always keeping the box's two ends.
 * Cuts are either a set number spread evenly and pulled toward nearby snaps, or the room's shape
 * cuts carried through its frame.
 */
#include "cubrik/builder/CageCuts.h"

#include <algorithm>
#include <cmath>

#include "cubrik/builder/Frame.h"
#include "cubrik/builder/Numbers.h"

namespace cubrik {
namespace {

std::vector<double> evenOn(double lo, double hi, int per, const std::vector<double>& snaps) {
    per = std::max(per, 1);
    std::vector<double> cuts;
    cuts.reserve(per + 1);
    cuts.push_back(lo);
    cuts.push_back(hi);
    const double len = hi - lo;
    // A cut moves to a snap only if the snap is within a third of a step. It is dropped if it
    // comes that close to a cut already kept. Example: lo 0, hi 30, per 3 gives steps of 10 and
    // near 10/3; a snap at 12 moves the first cut from 10 to 12, giving 0, 12, 20, 30.
    const double near = len / per / 3;
    for (int i = 1; i < per; ++i) {
        double x = roundHalfUp(lo + len * i / per);
        const double* nearest = nullptr;
        for (const double& s : snaps)
            if (s > lo && s < hi && (!nearest || std::fabs(s - x) < std::fabs(*nearest - x)))
                nearest = &s;
        if (nearest && std::fabs(*nearest - x) <= near) x = *nearest;
        bool clear = std::all_of(cuts.begin(), cuts.end(),
                                 [&](double c) { return std::fabs(c - x) >= near; });
        if (clear) cuts.push_back(x);
    }
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

}  // namespace

AxisCuts evenCuts(const Span& cage, int per, const AxisCuts& snaps) {
    AxisCuts out;
    for (int k = 0; k < 3; ++k) out[k] = evenOn(cage.lo[k], cage.hi[k], per, snaps[k]);
    return out;
}

AxisCuts cageCuts(const Span& cage, const Room& r) {
    Frame f = frameOf(r);
    AxisCuts out;
    for (int k = 0; k < 3; ++k) {
        std::vector<double>& cuts = out[k];
        cuts = {cage.lo[k], cage.hi[k]};
        // Frame fractions run 0 to 1 along the level axis, so 0.25 on a cage from 8 to 24 lands at
        // 12.
        for (double t : f.cutsAt(k))
            cuts.push_back(fixed(cage.lo[k] + t * (cage.hi[k] - cage.lo[k])));
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    }
    return out;
}

}  // namespace cubrik
