#pragma once
// What the editor and the levels folder agree on about level files (their size limit is the
// document's own, DOCUMENT_SIZE_LIMIT in cubrik/doc/Limits.h).
#include <cstdint>

namespace cubrik {

// A level file's size and last write, to tell whether something else changed it.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // ms since 1970 UTC

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

}  // namespace cubrik
