#pragma once
// The little the list of levels reads of a level document, and the entry it makes of it.
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cubrik/services/LevelEntry.h"

namespace cubrik::host::levels {

// The members of a level document the list shows; the rest is skipped while parsing.
struct DocumentSummary {
    bool hasLevel = false;                // the member `level` is an object
    std::optional<QString> levelName;     // the level's `name` when it is a text
    bool hasRooms = false;                // the level has a member `rooms` of any kind
    std::uint64_t rooms = 0;              // elements of `rooms` when it is a list
    std::optional<std::uint64_t> segments;
    std::optional<std::string> preview;   // a PNG or JPEG data URL, as stored
};

// What the list needs of a document's text; nothing when the text isn't JSON, isn't an
// object, or its `format` isn't "cubrik".
std::optional<DocumentSummary> summarize(std::string_view text);

// The entry for a level file; `document` is nothing when the file couldn't be read or
// isn't a level document, which lists it as broken under its stem.
LevelEntry entryOf(const QString& file, std::int64_t modified, std::uint64_t size,
                   const std::optional<DocumentSummary>& document);

}  // namespace cubrik::host::levels
