// The game data, read only for what the fly-through draws and flies past: each wall's type,
// the doors' flags, the exit's trigger, the sides the reactor opens, and the objects.
// Nothing here fails the read; what can't be read is left out.
#include <algorithm>
#include <optional>

#include "LevelReaderParts.h"
#include "cubrik/builder/ViewAxes.h"
#include "cubrik/fly/ByteReader.h"

namespace cubrik::level_reader {
namespace {

constexpr int GAME_SIGNATURE = 0x6705;
constexpr std::size_t HEADER_SKIP = 31;  // size, mine file name, level number, player's place
constexpr std::int32_t MAX_WALLS = 10000;    // below this
constexpr std::int32_t MAX_OBJECTS = 5000;   // at most this
constexpr int MAX_OBJECT_TYPE = 20;
constexpr std::int32_t MAX_TRIGGERS = 10000;
constexpr int REACTOR_LINKS = 10;
constexpr int TRIGGER_FLAG_EXIT = 8;       // `switch.h`, before game data 31
constexpr int TYPED_TRIGGERS_VERSION = 31;  // from here a trigger holds a type, not flags
constexpr int TRIGGER_TYPE_EXIT = 3;

// Three numbers of the file's, a point or vector in level axes, put into view axes in place.
void intoView(double* v) {
    const V3 f = toView(V3{v[0], v[1], v[2]});
    v[0] = f.x;
    v[1] = f.y;
    v[2] = f.z;
}

struct SectionInfo {
    std::int32_t offset = 0, count = 0, size = 0;
};

struct GameHeader {
    int version = 0;
    SectionInfo objects, walls, triggers, reactor;
};

std::optional<GameHeader> readHeader(std::span<const std::uint8_t> bytes, std::int64_t offset) {
    if (offset <= 0 || offset >= static_cast<std::int64_t>(bytes.size())) return std::nullopt;
    ByteReader r(bytes);
    try {
        r.seek(static_cast<std::size_t>(offset));
        if (r.u16() != GAME_SIGNATURE) return std::nullopt;
        GameHeader h;
        h.version = r.i16();
        r.skip(HEADER_SKIP);
        SectionInfo sections[6];  // objects, walls, doors, triggers, links, reactor
        for (SectionInfo& s : sections) {
            s.offset = r.i32();
            s.count = r.i32();
            s.size = r.i32();
        }
        h.objects = sections[0];
        h.walls = sections[1];
        h.triggers = sections[3];
        h.reactor = sections[5];
        return h;
    } catch (const ByteReader::PastEnd&) {
        return std::nullopt;
    }
}

// A wall record's size and where its fields lie in it, by game-data version.
struct WallLayout {
    std::int64_t size = 0;
    std::int64_t typeAt = 0;
    std::int64_t triggerAt = 0, keysAt = 0;  // the flags follow the type
};

WallLayout wallLayout(int gameVersion, std::int32_t declared) {
    WallLayout l;
    if (gameVersion >= 20) l = {declared >= 25 ? 25 : 24, 16, 19, 21};
    else if (gameVersion >= 17) l = {21, 8, 14, 16};
    else l = {9, 0, 6, 8};
    if (declared > 0) l.size = declared;
    return l;
}

struct WallInfo {
    int type = -1;
    int flags = 0;
    int trigger = -1;
    int keys = 0;
};

// Each wall record that lies wholly in the file, up to the first that does not; a field past
// its record's declared size reads as nothing.
std::vector<WallInfo> readWalls(std::span<const std::uint8_t> bytes, const GameHeader& h) {
    std::vector<WallInfo> walls;
    const SectionInfo& w = h.walls;
    if (w.offset <= 0 || w.count <= 0 || w.count >= MAX_WALLS) return walls;
    const WallLayout l = wallLayout(h.version, w.size);
    const std::int64_t length = static_cast<std::int64_t>(bytes.size());
    const std::int64_t span = std::max(l.size, l.typeAt + 1);
    for (std::int64_t i = 0; i < w.count; ++i) {
        const std::int64_t start = w.offset + i * l.size;
        if (start + span > length) break;
        auto field = [&](std::int64_t at, int none) -> int {
            return at < l.size && start + at < length ? bytes[static_cast<std::size_t>(start + at)] : none;
        };
        WallInfo info;
        info.type = bytes[static_cast<std::size_t>(start + l.typeAt)];
        info.flags = field(l.typeAt + 1, 0);
        info.trigger = field(l.triggerAt, -1);
        info.keys = field(l.keysAt, 0);
        walls.push_back(info);
    }
    return walls;
}

// Which triggers end the level: the exit flag of the first game's records (and the second's
// before game data 31), the exit type of the second's later ones. A record past the file's end
// ends none.
std::vector<bool> readExitTriggers(std::span<const std::uint8_t> bytes, const GameHeader& h) {
    std::vector<bool> exits;
    const SectionInfo& t = h.triggers;
    if (t.offset <= 0 || t.count <= 0 || t.count > MAX_TRIGGERS) return exits;
    const bool typed = h.version >= TYPED_TRIGGERS_VERSION;
    const std::int64_t size = t.size > 0 ? t.size : typed ? 52 : 54;
    if (size < 3) return exits;
    const std::int64_t length = static_cast<std::int64_t>(bytes.size());
    for (std::int64_t i = 0; i < t.count; ++i) {
        const std::int64_t start = t.offset + i * size;
        if (start + 3 > length) break;
        const auto at = [&](std::int64_t k) { return bytes[static_cast<std::size_t>(start + k)]; };
        exits.push_back(typed ? at(0) == TRIGGER_TYPE_EXIT : ((at(1) | at(2) << 8) & TRIGGER_FLAG_EXIT) != 0);
    }
    return exits;
}

// The sides the reactor's record opens: links to a side of a segment the level has.
std::vector<std::int32_t> readReactorSides(std::span<const std::uint8_t> bytes, const GameHeader& h,
                                           int segments) {
    std::vector<std::int32_t> sides;
    const SectionInfo& c = h.reactor;
    if (c.offset <= 0 || c.count <= 0) return sides;
    ByteReader r(bytes);
    try {
        r.seek(static_cast<std::size_t>(c.offset));
        const int links = std::clamp<int>(r.i16(), 0, REACTOR_LINKS);
        std::int16_t segs[REACTOR_LINKS], sideOf[REACTOR_LINKS];
        for (auto& s : segs) s = r.i16();
        for (auto& s : sideOf) s = r.i16();
        for (int k = 0; k < links; ++k)
            if (segs[k] >= 0 && segs[k] < segments && sideOf[k] >= 0 && sideOf[k] < 6)
                sides.push_back(6 * segs[k] + sideOf[k]);
    } catch (const ByteReader::PastEnd&) {
        sides.clear();
    }
    return sides;
}

// Skips an object's blocks that depend on how it moves, is controlled and is drawn, and gives
// its sprite.
int readObjectBlocks(ByteReader& r, int gameVersion, int control, int movement, int render) {
    if (movement == 1) r.skip(64);       // physics
    else if (movement == 3) r.skip(12);  // spinning

    if (control == 1) r.skip(gameVersion <= 25 ? 24 : 20);  // robot's mind
    else if (control == 2) r.skip(10);                     // explosion
    else if (control == 9) r.skip(8);                      // powerup
    else if (control == 14 || (control == 13 && gameVersion >= 25)) r.skip(4);

    if (render == 1 || render == 6) {
        r.skip(72);  // polygon model
    } else if (render == 2 || render == 4 || render == 5 || render == 7) {
        const int vclip = r.i32();
        r.skip(5);
        return vclip;
    }
    return -1;
}

// The objects, up to the first that is not one; none at all when they run past the end.
std::vector<LevelObject> readObjects(std::span<const std::uint8_t> bytes, const GameHeader& h) {
    std::vector<LevelObject> out;
    const SectionInfo& o = h.objects;
    if (o.offset <= 0 || o.count <= 0 || o.count > MAX_OBJECTS) return out;
    ByteReader r(bytes);
    try {
        r.seek(static_cast<std::size_t>(o.offset));
        for (std::int32_t i = 0; i < o.count; ++i) {
            LevelObject x;
            x.type = r.u8();
            x.id = r.u8();
            const int control = r.u8();
            const int movement = r.u8();
            const int render = r.u8();
            r.skip(1);  // flags
            x.segment = r.i16();
            for (double& p : x.pos) p = r.i32() / 65536.0;
            intoView(x.pos.data());
            for (double& m : x.orient) m = r.i32() / 65536.0;
            for (int row = 0; row < 3; ++row) intoView(&x.orient[3 * row]);
            x.size = r.i32() / 65536.0;
            r.skip(19);  // shields, last position, contents
            x.vclip = readObjectBlocks(r, h.version, control, movement, render);
            if (x.type > MAX_OBJECT_TYPE || x.segment < -1) break;
            out.push_back(x);
        }
    } catch (const ByteReader::PastEnd&) {
        out.clear();
    }
    return out;
}

}  // namespace

void readGameData(std::span<const std::uint8_t> bytes, std::int64_t offset,
                  const MineSides& sides, TexturedLevel& level) {
    const std::optional<GameHeader> h = readHeader(bytes, offset);
    if (!h) return;
    const std::vector<WallInfo> walls = readWalls(bytes, *h);
    const std::vector<bool> exits = readExitTriggers(bytes, *h);
    for (std::size_t side = 0; side < sides.wall.size(); ++side) {
        const int w = sides.wall[side];
        if (w < 0 || static_cast<std::size_t>(w) >= walls.size()) continue;
        const WallInfo& info = walls[static_cast<std::size_t>(w)];
        const auto at = static_cast<std::int32_t>(side);
        level.wallType[side] = static_cast<std::int16_t>(info.type);
        if (info.type == WALL_DOOR) level.doorWalls.push_back({at, info.flags, info.keys});
        if (info.trigger >= 0 && static_cast<std::size_t>(info.trigger) < exits.size() && exits[info.trigger])
            level.exitSides.push_back(at);
    }
    level.reactorSides = readReactorSides(bytes, *h, level.segments);
    level.objects = readObjects(bytes, *h);
}

}  // namespace cubrik::level_reader
