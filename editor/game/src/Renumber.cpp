#include "cubrik/game/Renumber.h"

#include <cstdint>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

namespace cubrik {
namespace {

// The places in a wanted side of the two vertices that are not ends of its diagonal; none when
// the vertex it should run through is not on the side.
struct Wanted {
    std::array<int, 2> others{};
    bool valid = false;
};

Wanted wantedOf(const WantedDiagonal& w) {
    for (int p = 0; p < 4; ++p)
        if (w.verts[p] == w.through) return {{w.verts[(p + 1) % 4], w.verts[(p + 3) % 4]}, true};
    return {};
}

// The new number of every vertex.
std::vector<int> newNumbers(int vertexCount, std::span<const WantedDiagonal> wanted) {
    const auto n = static_cast<std::size_t>(vertexCount);
    std::vector<Wanted> sides;
    sides.reserve(wanted.size());
    // How many wanted sides each vertex would split the wrong way by being numbered first.
    std::vector<int> count(n, 0);
    // The wanted sides each vertex lies on, laid out one vertex after another.
    std::vector<int> start(n + 1, 0);
    for (const WantedDiagonal& w : wanted) {
        sides.push_back(wantedOf(w));
        if (!sides.back().valid) continue;
        for (int v : sides.back().others) ++count[v];
        for (int v : w.verts) ++start[v + 1];
    }
    for (std::size_t v = 0; v < n; ++v) start[v + 1] += start[v];
    std::vector<int> onSide(start[n]);
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (sides[i].valid)
            for (int v : wanted[i].verts) onSide[fill[v]++] = static_cast<int>(i);

    // One queue gives the ready vertices (count 0) lowest old number first, and when there is
    // none, the vertex with the least count. Stale entries are skipped as they come up.
    using Entry = std::pair<int, int>;  // count, old number
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    for (std::size_t v = 0; v < n; ++v) queue.push({count[v], static_cast<int>(v)});

    std::vector<int> number(n, -1);
    std::vector<std::uint8_t> decided(wanted.size(), 0);
    int next = 0;
    while (!queue.empty()) {
        const auto [c, v] = queue.top();
        queue.pop();
        if (number[v] >= 0 || c != count[v]) continue;
        number[v] = next++;
        for (int at = start[v]; at < start[v + 1]; ++at) {
            const int side = onSide[at];
            if (decided[side]) continue;
            decided[side] = 1;
            for (int o : sides[side].others)
                if (number[o] < 0) queue.push({--count[o], o});
                else --count[o];
        }
    }
    return number;
}

}  // namespace

Level renumber(const Level& level, std::span<const WantedDiagonal> wanted) {
    const int vertexCount = static_cast<int>(level.vertices.size());
    const std::vector<int> number = newNumbers(vertexCount, wanted);
    Level out = level;
    for (int v = 0; v < vertexCount; ++v) out.vertices[number[v]] = level.vertices[v];
    for (Segment& s : out.segments)
        for (int& v : s.verts) v = number[v];
    return out;
}

}  // namespace cubrik
