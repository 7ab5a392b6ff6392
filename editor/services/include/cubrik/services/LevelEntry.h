#pragma once
// One level file as the levels folder's list gives it.
#include <cstdint>
#include <optional>
#include <string>

namespace cubrik {

struct LevelEntry {
    std::string file;                     // the file's name in the levels folder
    std::string name;                     // the level's name, else the file's stem
    std::int64_t modified = 0;            // last write, ms since 1970 UTC; 0 before 1970
    std::uint64_t size = 0;               // bytes
    std::uint64_t rooms = 0;
    std::optional<std::uint64_t> segments;
    std::optional<std::string> preview;   // a data: URL of a PNG or JPEG picture
    bool broken = false;                  // not a level document the editor can open
    std::string problem;                  // when broken, the sentence opening it would give

    friend bool operator==(const LevelEntry&, const LevelEntry&) = default;
};

}  // namespace cubrik
