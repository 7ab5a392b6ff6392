#pragma once
// What the editor and the levels folder agree on about level files.
#include <cstdint>

namespace cubrik {

// The largest level document the editor writes, and so the largest file the levels folder
// lists and reads: 2000 boxes with 100 snapshots and their pictures, the preview and the
// geometry cache stay below it. The editor refuses to write a larger one.
inline constexpr std::int64_t LEVEL_FILE_LIMIT = 80'000'000;

// A level file's size and last write, to tell whether something else changed it.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // ms since 1970 UTC

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

}  // namespace cubrik
