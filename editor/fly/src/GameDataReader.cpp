// The game data, read only for what the fly-through draws: each wall's type and the objects.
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
    SectionInfo objects, walls;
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
        SectionInfo sections[4];  // objects, walls, doors, triggers
        for (SectionInfo& s : sections) {
            s.offset = r.i32();
            s.count = r.i32();
            s.size = r.i32();
        }
        h.objects = sections[0];
        h.walls = sections[1];
        return h;
    } catch (const ByteReader::PastEnd&) {
        return std::nullopt;
    }
}

// A wall record's size and where its type lies in it, by game-data version.
struct WallLayout {
    std::int64_t size = 0;
    std::int64_t typeAt = 0;
};

WallLayout wallLayout(int gameVersion, std::int32_t declared) {
    WallLayout l;
    if (gameVersion >= 20) l = {declared >= 25 ? 25 : 24, 16};
    else if (gameVersion >= 17) l = {21, 8};
    else l = {9, 0};
    if (declared > 0) l.size = declared;
    return l;
}

// The type of each wall record that lies wholly in the file, up to the first that does not.
std::vector<int> readWallTypes(std::span<const std::uint8_t> bytes, const GameHeader& h) {
    std::vector<int> types;
    const SectionInfo& w = h.walls;
    if (w.offset <= 0 || w.count <= 0 || w.count >= MAX_WALLS) return types;
    const WallLayout l = wallLayout(h.version, w.size);
    const std::int64_t length = static_cast<std::int64_t>(bytes.size());
    const std::int64_t span = std::max(l.size, l.typeAt + 1);
    for (std::int64_t i = 0; i < w.count; ++i) {
        const std::int64_t start = w.offset + i * l.size;
        if (start + span > length) break;
        types.push_back(bytes[static_cast<std::size_t>(start + l.typeAt)]);
    }
    return types;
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
    const std::vector<int> types = readWallTypes(bytes, *h);
    for (std::size_t side = 0; side < sides.wall.size(); ++side) {
        const int w = sides.wall[side];
        if (w >= 0 && static_cast<std::size_t>(w) < types.size())
            level.wallType[side] = static_cast<std::int16_t>(types[w]);
    }
    level.objects = readObjects(bytes, *h);
}

}  // namespace cubrik::level_reader
