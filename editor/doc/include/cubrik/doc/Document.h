#pragma once
// The level document: one `.cubrik` file, UTF-8 JSON, holding the block-out and what the editor
// keeps with it (segment count, preview picture, snapshots, geometry cache).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cubrik/Result.h"
#include "cubrik/builder/Blockout.h"
#include "cubrik/doc/Ids.h"
#include "cubrik/doc/JsonWriter.h"
#include "cubrik/doc/Snapshot.h"

namespace cubrik {

using JsonRef = std::shared_ptr<const Json>;

struct Document {
    BlockoutRef level;
    std::optional<int> segments;         // segments the saved state makes, when its build ended well
    std::optional<std::string> preview;  // the level's picture as a data URL
    SnapshotsRef snapshots;              // newest first; null or empty when there are none
    // Entries of the stored snapshot list that the editor can't show (past the first 100, or
    // failing a check), as their compact JSON; written after the others, unchanged.
    std::shared_ptr<const std::vector<std::string>> keptSnapshots;
    JsonRef geometry;                    // the geometry cache as stored, unchecked; null when none
    // The file held a level name or a box name longer than the editor keeps, and it was cut.
    bool namesCut = false;
};

// The document that text holds, or the sentence that says why it can't be opened. A document's
// level and its snapshots are read as readLevel and readSnapshots do; the segment count and the
// preview are kept when they are well formed, else left out, and the geometry cache is passed on
// as it is (unless it is nested deeper than any cache is). Text that nests lists and objects
// more than MAX_NESTING deep is refused before it is parsed.
Result<Document> readDocument(std::string_view text, const IdSource& ids);

// The document's text: the level and its fellows indented by one space, then the snapshots, one
// compact line each, then the geometry cache on one compact line.
std::string writeDocument(const Document& doc);

// The same, with the snapshot list given as its lines (each snapshot's compact JSON, kept ones
// included) in place of doc's snapshots, so that a saver can keep the text of unchanged ones.
std::string writeDocument(const Document& doc, const std::vector<std::string_view>& snapshotLines);

}  // namespace cubrik
