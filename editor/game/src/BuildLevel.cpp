#include "cubrik/game/BuildLevel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "BuildLevelParts.h"
#include "cubrik/builder/Corners.h"
#include "cubrik/builder/Numbers.h"
#include "cubrik/builder/PointKey.h"
#include "cubrik/builder/Segments.h"
#include "cubrik/game/Preamble.h"
#include "cubrik/game/SettleSplits.h"

namespace cubrik {
namespace {

constexpr double LEAST_LIGHT = 0.05;
constexpr double FULL_CORNER_LIGHT = 32768;
constexpr std::int32_t UNIT = 65536;

// Corner numbers by point key, in one flat table: a level has up to eight corners a segment
// and looks each up once, so this stays at most two thirds full.
class CornerNumbers {
public:
    explicit CornerNumbers(std::size_t most) {
        while (2 * (std::size_t{1} << bits_) < 3 * most) ++bits_;
        slots_.assign(std::size_t{1} << bits_, -1);
        keys_.reserve(most / 2);
    }

    // The corner's number, and whether it is the first time it is met.
    std::pair<int, bool> number(const PointKey& key) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = slotOf(key);; at = (at + 1) & mask) {
            const int n = slots_[at];
            if (n >= 0 && keys_[n] == key) return {n, false};
            if (n < 0) {
                slots_[at] = static_cast<int>(keys_.size());
                keys_.push_back(key);
                return {slots_[at], true};
            }
        }
    }

private:
    // The point key's hash is weak in its low bits for points on a grid: the slot comes from
    // the high bits of its product with the golden ratio.
    std::size_t slotOf(const PointKey& key) const {
        return static_cast<std::size_t>((std::uint64_t{PointKeyHash{}(key)} * 0x9E3779B97F4A7C15ull) >>
                                        (64 - bits_));
    }

    int bits_ = 4;
    std::vector<int> slots_;  // corner numbers by hash, -1 for empty
    std::vector<PointKey> keys_;
};

FileInfo gameDataHeader(std::size_t preambleBytes) {
    FileInfo f;
    f.version = GAME_DATA_VERSION;
    f.size = GAME_DATA_HEADER_BYTES;
    f.mineFilename = Bytes(MINE_FILENAME_BYTES, 0);
    f.levelNumber = 0;
    f.playerOffset = GAME_DATA_HEADER_BYTES + static_cast<std::int32_t>(preambleBytes);
    f.playerSize = 0;
    f.sizes.values = {264, 24, 16, 54, 0, 42, 16, 6, 8};
    for (auto& e : f.emptyOffset.values) e = -1;
    return f;
}

// What the builder fills in the same for every level.
void fixedValues(const Blockout& b, Level& level) {
    level.version = 1;
    level.reactorTime = 30;
    level.reactorStrength = -1;
    level.secretSegment = 0;
    level.secretOrient = {UNIT, 0, 0, 0, UNIT, 0, 0, 0, UNIT};
    level.mineVersion = 0;
    level.preamble = preamble(b.name);
    level.fileInfo = gameDataHeader(level.preamble.size());
    level.doors = {};
    level.links = {};
    // The game reads one reactor trigger record, even an empty one.
    level.reactor = {{0, std::vector<std::int16_t>(REACTOR_LINKS, 0),
                      std::vector<std::int16_t>(REACTOR_LINKS, 0)}};
}

}  // namespace

Status numberCorners(const Segments& segs, Level& level) {
    CornerNumbers numbers(segs.size() * 8);
    level.vertices.reserve(segs.size() * 4);
    level.segments.resize(segs.size());
    for (std::size_t i = 0; i < segs.size(); ++i) {
        const std::array<V3, 8> corners = segmentCorners(segs[i]);
        for (int c = 0; c < 8; ++c) {
            const V3 p = corners[c];
            const auto [n, first] = numbers.number(pointKey(p));
            if (first) {
                if (!withinReach(p))
                    return outOfReachError(*segs[i].room);
                level.vertices.push_back(
                    {static_cast<std::int32_t>(roundHalfUp(p.x * UNIT)),
                     static_cast<std::int32_t>(roundHalfUp(p.y * UNIT)),
                     static_cast<std::int32_t>(roundHalfUp(p.z * UNIT))});
            }
            level.segments[i].verts[c] = n;
        }
    }
    return success();
}

LevelFileError emptyLevelError() { return levelFileError("Add a box first."); }

LevelFileError tooManyError(std::size_t count, const char* what, int max) {
    return levelFileError(std::to_string(count) + " " + what +
                          ": a level file can't hold more than " + std::to_string(max) + ".");
}

LevelFileError outOfReachError(const Room& r) {
    return levelFileError(r.name + " reaches past 32767 units from the middle: a level file can't hold it.");
}

LevelFileError untexturedError(const Room& r) {
    return levelFileError(r.name + " is too big to texture around: make it smaller or turn it less.");
}

bool withinReach(V3 p) {
    // Written so that a NaN is out of reach too.
    for (int k = 0; k < 3; ++k)
        if (!(std::abs(p[k]) <= FILE_REACH)) return false;
    return true;
}

LevelFileError segmentsPassedError() {
    const std::string most = std::to_string(FILE_SEGMENTS);
    return levelFileError("More than " + most + " segments: a level file can't hold more than " +
                          most + ".");
}

std::uint16_t cornerLight(double light) {
    const double kept = std::max(LEAST_LIGHT, std::min(1.0, light));
    return static_cast<std::uint16_t>(roundHalfUp(kept * FULL_CORNER_LIGHT));
}

Result<Level> buildLevel(const BlockoutRef& b, const Segments& segs) {
    return buildLevel(b, segs, STAND_IN_GAME_VALUES);
}

Result<Level> buildLevel(const BlockoutRef& b, const Segments& segs, const GameValues& values) {
    // A build that stopped past the limit gives no segments and can't say how many it would
    // have made.
    if (segs.empty() && segmentsPassed(b) > 0) return segmentsPassedError();
    if (segs.empty()) return emptyLevelError();
    if (segs.size() > static_cast<std::size_t>(FILE_SEGMENTS))
        return tooManyError(segs.size(), "segments", FILE_SEGMENTS);

    Level level;
    if (Status s = numberCorners(segs, level); !s) return s.error();
    if (Status s = layOutSides(b, segs, cornerLight(b->light), values, level); !s) return s.error();
    if (level.walls.size() > static_cast<std::size_t>(FILE_WALLS))
        return tooManyError(level.walls.size(), "walls", FILE_WALLS);
    level.objects = placeStarts(*b, segs);
    if (level.vertices.size() > static_cast<std::size_t>(FILE_VERTICES))
        return tooManyError(level.vertices.size(), "corners", FILE_VERTICES);

    Settled settled = settleSplits(level);
    level.vertices = std::move(settled.level.vertices);
    level.segments = std::move(settled.level.segments);
    fixedValues(*b, level);
    addThings(*b, segs, values, level);
    return level;
}

Result<Level> buildLevel(const BlockoutRef& b) { return buildLevel(b, *segmentsOf(b)); }

}  // namespace cubrik
