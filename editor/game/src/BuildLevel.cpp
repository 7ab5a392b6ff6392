#include "cubrik/game/BuildLevel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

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

LevelFileError tooMany(std::size_t count, const char* what, int max) {
    return levelFileError(std::to_string(count) + " " + what +
                          ": a level file can't hold more than " + std::to_string(max) + ".");
}

bool withinReach(V3 p) {
    // Written so that a NaN is out of reach too.
    for (int k = 0; k < 3; ++k)
        if (!(std::abs(p[k]) <= FILE_REACH)) return false;
    return true;
}

// Numbers the corners in the order first met and gives the segments their corner numbers;
// fails, naming the box, at the first corner out of the file's reach.
Status numberCorners(const Segments& segs, Level& level) {
    std::unordered_map<PointKey, int, PointKeyHash> numbers;
    numbers.reserve(segs.size() * 8);
    level.vertices.reserve(segs.size() * 4);
    level.segments.resize(segs.size());
    for (std::size_t i = 0; i < segs.size(); ++i) {
        const std::array<V3, 8> corners = segmentCorners(segs[i]);
        for (int c = 0; c < 8; ++c) {
            const V3 p = corners[c];
            auto [at, added] = numbers.try_emplace(pointKey(p), static_cast<int>(numbers.size()));
            if (added) {
                if (!withinReach(p))
                    return levelFileError(segs[i].room->name +
                                          " reaches past 32767 units from the middle: a level "
                                          "file can't hold it.");
                level.vertices.push_back(
                    {static_cast<std::int32_t>(roundHalfUp(p.x * UNIT)),
                     static_cast<std::int32_t>(roundHalfUp(p.y * UNIT)),
                     static_cast<std::int32_t>(roundHalfUp(p.z * UNIT))});
            }
            level.segments[i].verts[c] = at->second;
        }
    }
    return success();
}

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

std::uint16_t cornerLight(double light) {
    const double kept = std::max(LEAST_LIGHT, std::min(1.0, light));
    return static_cast<std::uint16_t>(roundHalfUp(kept * FULL_CORNER_LIGHT));
}

Result<Level> buildLevel(const BlockoutRef& b, const Segments& segs) {
    if (segs.empty()) return levelFileError("Add a box first.");
    if (segs.size() > static_cast<std::size_t>(FILE_SEGMENTS))
        return tooMany(segs.size(), "segments", FILE_SEGMENTS);

    Level level;
    if (Status s = numberCorners(segs, level); !s) return s.error();
    layOutSides(b, segs, cornerLight(b->light), level);
    if (level.walls.size() > static_cast<std::size_t>(FILE_WALLS))
        return tooMany(level.walls.size(), "walls", FILE_WALLS);
    level.objects = placeStarts(*b, segs);
    if (level.vertices.size() > static_cast<std::size_t>(FILE_VERTICES))
        return tooMany(level.vertices.size(), "corners", FILE_VERTICES);

    Settled settled = settleSplits(level);
    level.vertices = std::move(settled.level.vertices);
    level.segments = std::move(settled.level.segments);
    fixedValues(*b, level);
    return level;
}

Result<Level> buildLevel(const BlockoutRef& b) { return buildLevel(b, *segmentsOf(b)); }

}  // namespace cubrik
