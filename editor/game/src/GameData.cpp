// The game data: its header, the preamble, and the sections of records, each written where the
// one before it ended, with its offset and count filled into the header afterwards.
#include <cstddef>

#include "LevelFileParts.h"

namespace cubrik::level_file {
namespace {

constexpr int GAME_SIGNATURE = 0x6705;

// Files older than DELTA_SECTIONS_VERSION carry no delta sections, so the last two Section values
// are neither listed in the header nor written.
int sectionsIn(const FileInfo& info) {
    return info.version >= DELTA_SECTIONS_VERSION ? SECTION_COUNT : SECTION_COUNT - 2;
}

// Version 1 writes a 14-byte fixed part (type, 16-bit flags, value, time, pad, 16-bit links).
// Other versions write 12 bytes, with flags, links and pad as single bytes before value and time.
// Both then write every segs entry and every sides entry as a 16-bit number.
void writeTrigger(ByteWriter& w, const Trigger& t, int levelVersion) {
    w.u8(t.type);
    if (levelVersion == 1) {
        w.u16(t.flags);
        w.i32(t.value);
        w.i32(t.time);
        w.u8(t.pad);
        w.i16(t.links);
    } else {
        w.u8(t.flags);
        w.u8(t.links);
        w.u8(t.pad);
        w.i32(t.value);
        w.i32(t.time);
    }
    for (std::int16_t x : t.segs) w.i16(x);
    for (std::int16_t x : t.sides) w.i16(x);
}

// Four 32-bit fields and then eight single bytes make 24 bytes a wall.
void writeWall(ByteWriter& w, const Wall& x) {
    w.i32(x.segment);
    w.i32(x.side);
    w.i32(x.hitpoints);
    w.i32(x.linked);
    for (std::uint8_t b : {x.type, x.flags, x.state, x.trigger, x.clip, x.keys, x.controlling,
                           x.cloak})
        w.u8(b);
}

void writeMatcen(ByteWriter& w, const Matcen& m) {
    for (std::uint32_t r : m.robots) w.u32(r);
    w.i32(m.hitpoints);
    w.i32(m.interval);
    w.i16(m.segment);
    w.i16(m.fuelcen);
}

// Counts are given as 64-bit numbers, the same type as the offsets patched beside them.
template <class T>
std::int64_t countOf(const std::vector<T>& records) {
    return static_cast<std::int64_t>(records.size());
}

// Writes a section's records and gives their count.
std::int64_t writeSection(ByteWriter& w, const Level& level, Section s) {
    // Doors and links are already encoded and are only copied, with the counts they carry. Every
    // other section is encoded record by record; a delta index, for example, is 6 bytes (segment,
    // side, count, index).
    switch (s) {
    case Section::Objects:
        for (const Object& o : level.objects) w.bytes(o.bytes);
        return countOf(level.objects);
    case Section::Walls:
        for (const Wall& x : level.walls) writeWall(w, x);
        return countOf(level.walls);
    case Section::Doors:
        w.bytes(level.doors.bytes);
        return level.doors.count;
    case Section::Triggers:
        for (const Trigger& t : level.triggers) writeTrigger(w, t, level.version);
        return countOf(level.triggers);
    case Section::Links:
        w.bytes(level.links.bytes);
        return level.links.count;
    case Section::Reactor:
        for (const ReactorTrigger& r : level.reactor) {
            w.i16(r.links);
            for (std::int16_t x : r.segs) w.i16(x);
            for (std::int16_t x : r.sides) w.i16(x);
        }
        return countOf(level.reactor);
    case Section::Matcens:
        for (const Matcen& m : level.matcens) writeMatcen(w, m);
        return countOf(level.matcens);
    case Section::DeltaIndices:
        for (const DeltaIndex& d : level.deltaIndices) {
            w.i16(d.segment);
            w.u8(d.side);
            w.u8(d.count);
            w.i16(d.index);
        }
        return countOf(level.deltaIndices);
    case Section::Deltas:
        for (const Delta& d : level.deltas) {
            w.i16(d.segment);
            w.u8(d.side);
            w.u8(d.pad);
            w.bytes(d.corners);
        }
        return countOf(level.deltas);
    }
    // Reached only for a value outside the named sections, which writes nothing and counts 0.
    return 0;
}

}  // namespace

// The player offset and each section's offset and count are first written as zeros and patched
// with i32At once known, so the marks must be taken as they are written. Offsets are positions in
// the whole writer, not from the header's start.
void writeGameData(ByteWriter& w, const Level& level) {
    const FileInfo& info = level.fileInfo;
    const std::size_t g = w.position();
    const int sections = sectionsIn(info);

    w.u16(GAME_SIGNATURE);
    w.u16(info.version);
    w.i32(info.size);
    w.bytes(info.mineFilename);
    w.i32(info.levelNumber);
    const std::size_t player = w.position();
    w.i32(0);
    w.i32(info.playerSize);
    PerSection<std::size_t> marks;
    for (int i = 0; i < sections; ++i) {
        Section s = static_cast<Section>(i);
        marks[s] = w.position();
        w.i32(0);  // offset
        w.i32(0);  // count
        w.i32(info.sizes[s]);
    }
    const std::size_t written = w.position() - g;
    // Pads with zeros up to info.size; a header already longer than that is left as written.
    if (info.size > 0 && written < static_cast<std::size_t>(info.size))
        w.zeros(static_cast<std::size_t>(info.size) - written);
    // A relative player offset becomes absolute by adding the header's start: g = 1000 and
    // playerOffset = 300 give 1300. A value of -1 stays -1.
    w.i32At(player, info.playerOffset == -1
                        ? -1
                        : static_cast<std::int64_t>(g) + info.playerOffset);

    w.bytes(level.preamble);
    for (int i = 0; i < sections; ++i) {
        Section s = static_cast<Section>(i);
        const std::size_t start = w.position();
        const std::int64_t count = writeSection(w, level, s);
        // An empty section takes its emptyOffset when one is set (gameDataHeader sets -1 for
        // each). Otherwise its offset is where it began, which for an empty section is also where
        // the next one begins.
        const std::int64_t offset = count == 0 && info.emptyOffset[s]
                                        ? *info.emptyOffset[s]
                                        : static_cast<std::int64_t>(start);
        w.i32At(marks[s], offset);
        w.i32At(marks[s] + 4, count);
    }
}

}  // namespace cubrik::level_file
