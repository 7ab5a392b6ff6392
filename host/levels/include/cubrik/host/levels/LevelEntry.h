#pragma once
// One level file as the list of levels gives it, and the little the list reads of a document.
#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

namespace cubrik::host::levels {

struct LevelEntry {
    QString file;                         // the file's name in the levels folder
    QString name;                         // the level's name, else the file's stem
    std::int64_t modified = 0;            // last write, ms since 1970 UTC (0 before)
    std::int64_t size = 0;                // bytes
    std::int64_t rooms = 0;               // elements of the level's rooms list
    std::optional<std::uint64_t> segments;
    std::optional<QString> preview;       // a PNG or JPEG data URL, as stored
    bool broken = true;                   // not a level document with a level holding rooms

    bool operator==(const LevelEntry&) const = default;
};

// The members of a level document the list shows; the rest is skipped while parsing.
struct DocumentSummary {
    bool hasLevel = false;                // the member `level` is an object
    std::optional<QString> levelName;     // the level's `name` when it is a text
    bool hasRooms = false;                // the level has a member `rooms` of any kind
    std::int64_t rooms = 0;               // elements of `rooms` when it is a list
    std::optional<std::uint64_t> segments;
    std::optional<QString> preview;
};

// What the list needs of a document's text; nothing when the text isn't JSON, isn't an
// object, or its `format` isn't "cubrik".
std::optional<DocumentSummary> summarize(std::string_view text);

// The entry for a level file; `document` is nothing when the file couldn't be read or
// isn't a level document, which lists it as broken under its stem.
LevelEntry entryOf(const QString& file, std::int64_t modified, std::int64_t size,
                   const std::optional<DocumentSummary>& document);

}  // namespace cubrik::host::levels
