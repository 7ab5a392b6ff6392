#pragma once
// Zip archives of stored (uncompressed) files, as the mission export hands them out.
#include <cstdint>
#include <ctime>
#include <span>
#include <string>

#include "cubrik/game/Level.h"

namespace cubrik {

struct ZipFile {
    std::string name;  // UTF-8
    Bytes bytes;
};

// A time of day and a date in the MS-DOS form that zip entries carry.
struct DosTime {
    std::uint16_t time = 0;  // hours × 2048 + minutes × 32 + seconds / 2
    std::uint16_t date = 0;  // (year − 1980) × 512 + month × 32 + day
    friend bool operator==(const DosTime&, const DosTime&) = default;
};

// A local time as zip stores it; years outside what the form can hold are kept within 1980
// to 2107.
DosTime dosTime(const std::tm& local);

// The local time now.
DosTime dosTimeNow();

// The standard CRC-32 of zip.
std::uint32_t crc32(std::span<const std::uint8_t> bytes);

// The archive holding the files, stored, in that order, each dated `when`.
Bytes zipArchive(std::span<const ZipFile> files, DosTime when = dosTimeNow());

}  // namespace cubrik
