#pragma once
// Snapshots: copies of the level that a document keeps, newest first.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cubrik/builder/Blockout.h"
#include "cubrik/doc/Ids.h"
#include "cubrik/doc/JsonWriter.h"

namespace cubrik {

struct Snapshot {
    std::string id;    // 1 to 16 characters from 0-9, a-z and A-Z
    std::string name;  // at most 60 characters
    double at = 0;     // when it was taken, in ms since 1970-01-01 UTC
    BlockoutRef level;
    std::optional<std::string> preview;  // a data URL of a JPEG (or PNG) picture
};

using Snapshots = std::vector<Snapshot>;
using SnapshotsRef = std::shared_ptr<const Snapshots>;

// The snapshots that v holds: of its first 100 entries, those that pass every check; the others
// are dropped. Anything but a list gives none.
Snapshots readSnapshots(const Json& v, const IdSource& ids);

// The same snapshots, and every entry of the list that isn't among them (past the first 100, or
// failing a check) as its compact JSON, so that a save can keep it in the file unchanged.
struct SnapshotsRead {
    Snapshots shown;
    std::vector<std::string> kept;
};
SnapshotsRead readSnapshotsKeeping(const Json& v, const IdSource& ids);

// The snapshot as one compact JSON object.
std::string snapshotText(const Snapshot& s);

// True when text is a picture as a data URL: "data:image/jpeg;base64," or "data:image/png;base64,"
// and then only Base64 characters.
bool pictureUrl(std::string_view text);

}  // namespace cubrik
