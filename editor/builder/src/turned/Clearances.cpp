#include "cubrik/builder/turned/Clearances.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

#include "cubrik/builder/Cage.h"
#include "cubrik/builder/CageCuts.h"
#include "cubrik/builder/turned/Margins.h"
#include "cubrik/builder/turned/RingWedges.h"

namespace cubrik {
namespace {

// Few: the margins that fit in up to this many rings.
constexpr int FEW_RINGS = 3;
// The cache is emptied, not trimmed, when it is full.
constexpr std::size_t CACHE_LIMIT = 200;

// Everything of a solid that its clearances depend on; turns and side counts by their exact
// bits, so that two different turns never share an entry.
struct Key {
    int w, h, d;
    bool hasRot;
    std::array<std::uint64_t, 3> rot;
    Shape shape;
    bool hasSides;
    std::uint64_t sides;
    int axis;
    friend auto operator<=>(const Key&, const Key&) = default;
};

Key keyOf(const Room& r) {
    Key k{r.w, r.h, r.d, bool(r.rot), {}, r.shape, bool(r.sideCount), 0, r.axis};
    if (r.rot)
        for (int i = 0; i < 3; ++i) k.rot[i] = std::bit_cast<std::uint64_t>((*r.rot)[i] + 0.0);
    if (r.sideCount) k.sides = std::bit_cast<std::uint64_t>(*r.sideCount + 0.0);
    return k;
}

struct Cache {
    std::mutex lock;
    std::map<Key, std::vector<int>> entries;
};

Cache& cache() {
    static Cache c;
    return c;
}

// The fewest rings that fill the margin cage convexly, up to most.
std::optional<int> ringsFor(const Room& solid, int margin, int most) {
    Span cage = cageOf(solid, margin);
    return fewestRings(cage, cageCuts(cage, solid), solid, most);
}

std::vector<int> work(Room solid) {
    // Worked out at one place, so that what is cached doesn't depend on which position asked
    // first: the cage's rounding to whole units can differ by a unit between places.
    solid.x = solid.y = solid.z = 0;
    std::vector<int> few;
    for (int margin : MARGINS)
        if (ringsFor(solid, margin, FEW_RINGS)) few.push_back(margin);
    std::vector<int> more;
    for (int margin : MARGINS) {
        if (!few.empty() && margin >= few.front()) break;
        if (ringsFor(solid, margin, RINGS)) more.push_back(margin);
    }
    std::vector<int> out;
    if (!few.empty()) out.push_back(few.front());
    out.insert(out.end(), more.rbegin(), more.rend());
    if (few.size() > 1) out.insert(out.end(), few.begin() + 1, few.end());
    return out;
}

}  // namespace

std::vector<int> clearances(const Room& solid) {
    if (!real(solid)) return {};
    Key key = keyOf(solid);
    Cache& c = cache();
    {
        std::lock_guard hold(c.lock);
        auto found = c.entries.find(key);
        if (found != c.entries.end()) return found->second;
    }
    std::vector<int> out = work(solid);
    std::lock_guard hold(c.lock);
    if (c.entries.size() >= CACHE_LIMIT) c.entries.clear();
    c.entries.emplace(key, out);
    return out;
}

std::size_t clearancesCached() {
    std::lock_guard hold(cache().lock);
    return cache().entries.size();
}

void forgetClearances() {
    std::lock_guard hold(cache().lock);
    cache().entries.clear();
}

}  // namespace cubrik
