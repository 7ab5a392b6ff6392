/*
 * Reads a first-game level file for its game records: the mine data first, for each segment's
 * children, side walls and special fields, then the game data's header, objects, walls, triggers
 * and reactor record. Every read goes through one ByteReader, so each record's byte size must
 * match the file exactly, or everything after it is misread. Inside the read, failures are thrown,
 * either as Refused with a message or as the reader's PastEnd, and readGameRecords turns each into
 * a levelError. On success the result also holds where the last record ended.
 */
#include "cubrik/fly/GameRecords.h"

#include <string>

#include "cubrik/fly/ByteReader.h"

namespace cubrik {
namespace {

constexpr std::uint32_t SIGNATURE = 0x504C564C;  // "LVLP"
constexpr int GAME_SIGNATURE = 0x6705;
// In a segment's side mask, this bit says the segment stores a 4-byte special block.
constexpr int SPECIAL_BIT = 1 << 6;
// In a side's base texture number, this bit says a 2-byte overlay number follows.
constexpr int OVERLAY_BIT = 1 << 15;
constexpr int MAX_SEGMENTS = 32767;
constexpr std::int32_t MAX_RECORDS = 10000;

struct Refused {
    std::string message;
};

// The mine data, for the segments' sides, walls and special fields.
void readMine(ByteReader& r, GameRecords& out) {
    // The mine data's own version byte, not used here.
    r.skip(1);
    const int vertices = r.u16();
    const int segments = r.u16();
    if (segments > MAX_SEGMENTS) throw Refused{"The level file is damaged."};
    // Each vertex is three 4-byte numbers; only the sides matter here, so the positions are
    // skipped.
    r.skip(12 * static_cast<std::size_t>(vertices));
    for (int s = 0; s < segments; ++s) {
        // Bits 0 to 5 say which sides store a child. For example, mask 0x43 stores children for
        // sides 0 and 1 and has the special block.
        const int mask = r.u8();
        std::array<int, 6> children;
        children.fill(-1);
        for (int k = 0; k < 6; ++k)
            if (mask & 1 << k) children[k] = r.i16();
        r.skip(16);  // corners
        SegmentSpecial special;
        if (mask & SPECIAL_BIT) {
            special.present = true;
            special.special = r.u8();
            special.matcen = r.u8();
            special.value = r.i16();
        }
        r.skip(2);  // static light
        std::array<int, 6> walls;
        walls.fill(-1);
        // Bits 0 to 5 say which sides store a 1-byte wall number; 255 stored there means no wall.
        const int wallMask = r.u8();
        for (int k = 0; k < 6; ++k)
            if (wallMask & 1 << k) {
                const int w = r.u8();
                walls[k] = w == 255 ? -1 : w;
            }
        for (int k = 0; k < 6; ++k) {
            // A texture record is stored only for a closed side or a side with a wall. Its size is
            // a 2-byte base, an optional 2-byte overlay, then 24 bytes of coordinates and light.
            if (children[k] != -1 && walls[k] < 0) continue;
            const int tmap = r.u16();
            if (tmap & OVERLAY_BIT) r.skip(2);
            r.skip(24);
        }
        // The three vectors run in step, so index n is segment n in each.
        out.children.push_back(children);
        out.sideWalls.push_back(walls);
        out.specials.push_back(special);
    }
}

void readHeader(ByteReader& r, GameRecords& out) {
    if (r.u16() != GAME_SIGNATURE) throw Refused{"The level's game data is damaged."};
    out.gameVersion = r.u16();
    // Game data versions 22 to 25 are the only ones accepted.
    if (out.gameVersion < 22 || out.gameVersion > 25)
        throw Refused{"Only the first game's levels (game data 22 to 25) can be looked into."};
    out.headerSize = r.i32();
    r.skip(15 + 4 + 8);  // mine file name, level number, the player's offset and size
    for (SectionHeader& s : out.sections) {
        s.offset = r.i32();
        s.count = r.i32();
        s.size = r.i32();
    }
}

// The fixed part comes first; then movement, control and render each pick a block to skip or read.
// For example, movement 1 with render 1 adds 64 bytes, a 4-byte model number and 68 more.
ObjectRecord readObject(ByteReader& r) {
    ObjectRecord o;
    o.type = r.u8();
    o.id = r.u8();
    o.control = r.u8();
    o.movement = r.u8();
    o.render = r.u8();
    o.flags = r.u8();
    o.segment = r.i16();
    for (auto& p : o.pos) p = r.i32();
    for (auto& m : o.orient) m = r.i32();
    o.size = r.i32();
    o.shields = r.i32();
    r.skip(12);  // the last position
    for (int& c : o.contains) c = r.u8();
    if (o.movement == 1) r.skip(64);
    else if (o.movement == 3) r.skip(12);
    // A robot's block is 24 bytes: its behaviour byte and 23 skipped.
    if (o.control == 1) {
        o.behavior = r.u8();
        r.skip(23);
    } else if (o.control == 2) {
        r.skip(10);
    } else if (o.control == 9) {
        r.skip(8);
    } else if (o.control == 13 || o.control == 14) {
        o.count = r.i32();
    }
    if (o.render == 1) {
        o.model = r.i32();
        r.skip(68);
    } else if (o.render == 2 || o.render == 4 || o.render == 5 || o.render == 7) {
        o.vclip = r.i32();
        r.skip(5);
    }
    return o;
}

// 24 bytes in all: four 4-byte numbers, six bytes and two of padding.
WallRecord readWall(ByteReader& r) {
    WallRecord w;
    w.segment = r.i32();
    w.side = r.i32();
    w.hitpoints = r.i32();
    w.linked = r.i32();
    w.type = r.u8();
    w.flags = r.u8();
    w.state = r.u8();
    w.trigger = r.u8();
    w.clip = r.u8();
    w.keys = r.u8();
    r.skip(2);
    return w;
}

TriggerRecord readTrigger(ByteReader& r) {
    TriggerRecord t;
    t.type = r.u8();
    t.flags = r.u16();
    t.value = r.i32();
    t.time = r.i32();
    t.linkNum = r.u8();
    t.links = r.i16();
    for (auto& s : t.segs) s = r.i16();
    for (auto& s : t.sides) s = r.i16();
    return t;
}

// A negative count, or one above 10000, is refused, so a damaged header can't set the loops
// running far past the file.
std::int32_t countOf(const SectionHeader& s) {
    if (s.count < 0 || s.count > MAX_RECORDS) throw Refused{"The level's game data is damaged."};
    return s.count;
}

}  // namespace

Result<GameRecords> readGameRecords(std::span<const std::uint8_t> bytes) {
    ByteReader r(bytes);
    GameRecords out;
    try {
        // Needs the signature and a level version of exactly 1 before anything else is read.
        if (bytes.size() < 20 || r.u32() != SIGNATURE || r.i32() != 1)
            return levelError("Only the first game's levels can be looked into.");
        const std::int32_t mine = r.i32();
        out.gameDataOffset = r.i32();
        if (mine <= 0 || out.gameDataOffset <= 0) return levelError("The level file is damaged.");
        r.seek(static_cast<std::size_t>(mine));
        readMine(r, out);
        r.seek(static_cast<std::size_t>(out.gameDataOffset));
        readHeader(r, out);
        // The game seeks to the objects alone and reads everything after them in one run.
        const SectionHeader& objects = out.section(GameSection::Objects);
        // With no objects offset, reading goes on from the end of the header.
        if (objects.offset > 0) r.seek(static_cast<std::size_t>(objects.offset));
        for (std::int32_t i = 0, n = countOf(objects); i < n; ++i) out.objects.push_back(readObject(r));
        for (std::int32_t i = 0, n = countOf(out.section(GameSection::Walls)); i < n; ++i)
            out.walls.push_back(readWall(r));
        for (std::int32_t i = 0, n = countOf(out.section(GameSection::Triggers)); i < n; ++i)
            out.triggers.push_back(readTrigger(r));
        // Only the header's declared size is checked. The record itself is read from wherever the
        // triggers ended.
        if (out.section(GameSection::Reactor).size != 42)
            return levelError("The level's reactor record has the wrong size.");
        out.reactor.links = r.i16();
        for (auto& s : out.reactor.segs) s = r.i16();
        for (auto& s : out.reactor.sides) s = r.i16();
        out.endOfRecords = static_cast<std::int64_t>(r.position());
    } catch (const ByteReader::PastEnd&) {
        return levelError("The level file ends early.");
    } catch (const Refused& refused) {
        return levelError(refused.message);
    }
    return out;
}

}  // namespace cubrik
