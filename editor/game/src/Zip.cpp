/*
 * Builds an uncompressed ZIP archive in memory. Each file gets a local header followed by its
 * bytes, and its CRC-32 and the offset where that header began are kept in an `Entry`. The central
 * directory then repeats every entry with that offset, and the end record gives the entry count
 * and the directory's size and start, so a reader can go from the end back to any file's data. All
 * entries share one DOS timestamp. `crc32` feeds zlib in pieces whose length fits its `uInt`
 * parameter.
 */
#include "cubrik/game/Zip.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "cubrik/Platform.h"
#include "cubrik/game/ByteWriter.h"

namespace cubrik {
namespace {

constexpr std::uint32_t LOCAL_HEADER = 0x04034B50;
constexpr std::uint32_t CENTRAL_HEADER = 0x02014B50;
constexpr std::uint32_t DIRECTORY_END = 0x06054B50;
constexpr int VERSION = 20;  // 2.0: the least that reads stored files and folders

// `file` points into the caller's span, so entries are only valid while `zipArchive` runs.
struct Entry {
    const ZipFile* file;
    std::uint32_t crc;
    std::size_t offset;  // of its local header
};

void writeLocal(ByteWriter& w, const Entry& e, DosTime when) {
    const ZipFile& f = *e.file;
    w.u32(LOCAL_HEADER);
    w.u16(VERSION);
    w.u16(0);  // flags
    w.u16(0);  // stored
    w.u16(when.time);
    w.u16(when.date);
    w.u32(e.crc);
    // Files are stored, not compressed, so the compressed and uncompressed sizes are the same
    // number written twice.
    w.u32(static_cast<std::int64_t>(f.bytes.size()));
    w.u32(static_cast<std::int64_t>(f.bytes.size()));
    w.u16(static_cast<std::int64_t>(f.name.size()));
    w.u16(0);  // extra field
    w.bytes({reinterpret_cast<const std::uint8_t*>(f.name.data()), f.name.size()});
    w.bytes(f.bytes);
}

void writeCentral(ByteWriter& w, const Entry& e, DosTime when) {
    const ZipFile& f = *e.file;
    w.u32(CENTRAL_HEADER);
    w.u16(VERSION);  // made by
    w.u16(VERSION);  // needed
    w.u16(0);        // flags
    w.u16(0);        // stored
    w.u16(when.time);
    w.u16(when.date);
    w.u32(e.crc);
    w.u32(static_cast<std::int64_t>(f.bytes.size()));
    w.u32(static_cast<std::int64_t>(f.bytes.size()));
    w.u16(static_cast<std::int64_t>(f.name.size()));
    w.u16(0);  // extra field
    w.u16(0);  // comment
    w.u16(0);  // disk
    w.u16(0);  // internal attributes
    w.u32(0);  // external attributes
    // The local header's offset from the archive's start, so a reader can seek from the directory
    // entry to the file's data.
    w.u32(static_cast<std::int64_t>(e.offset));
    w.bytes({reinterpret_cast<const std::uint8_t*>(f.name.data()), f.name.size()});
}

}  // namespace

DosTime dosTime(const std::tm& local) {
    // A DOS date holds years since 1980 in seven bits, so the year is clamped to 1980..2107; 2107
    // gives 127, the largest that fits.
    const int year = std::clamp(local.tm_year + 1900, 1980, 2107);
    // Seconds are halved, so odd seconds are lost: 14:35:47 gives 14*2048 + 35*32 + 23 = 29815.
    // `tm_mon` counts from 0, hence the +1.
    return {static_cast<std::uint16_t>(local.tm_hour * 2048 + local.tm_min * 32 + local.tm_sec / 2),
            static_cast<std::uint16_t>((year - 1980) * 512 + (local.tm_mon + 1) * 32 +
                                       local.tm_mday)};
}

DosTime dosTimeNow() {
    const std::time_t now = std::time(nullptr);
    return dosTime(platform::localTime(now));
}

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    uLong crc = ::crc32(0L, Z_NULL, 0);
    // zlib's `crc32` takes a `uInt` length, so a larger span is fed in pieces, each continuing
    // from the running value.
    constexpr std::size_t CHUNK = std::numeric_limits<uInt>::max();
    for (std::size_t at = 0; at < bytes.size(); at += CHUNK) {
        const std::size_t n = std::min(CHUNK, bytes.size() - at);
        crc = ::crc32(crc, bytes.data() + at, static_cast<uInt>(n));
    }
    return static_cast<std::uint32_t>(crc);
}

Bytes zipArchive(std::span<const ZipFile> files, DosTime when) {
    ByteWriter w;
    std::vector<Entry> entries;
    entries.reserve(files.size());
    for (const ZipFile& f : files) {
        // The offset is read before the local header is written, so it points at the header's
        // first byte.
        Entry e{&f, crc32(f.bytes), w.position()};
        writeLocal(w, e, when);
        entries.push_back(e);
    }
    // The directory's start is recorded now, because the end record needs it after every central
    // entry is written.
    const std::size_t directory = w.position();
    for (const Entry& e : entries) writeCentral(w, e, when);
    const std::size_t directoryEnd = w.position();

    w.u32(DIRECTORY_END);
    w.u16(0);  // this disk
    w.u16(0);  // the directory's disk
    // The entries on this disk and the total are the same count, as the archive is a single disk.
    w.u16(static_cast<std::int64_t>(entries.size()));
    w.u16(static_cast<std::int64_t>(entries.size()));
    w.u32(static_cast<std::int64_t>(directoryEnd - directory));
    w.u32(static_cast<std::int64_t>(directory));
    w.u16(0);  // comment
    return std::move(w).take();
}

}  // namespace cubrik
