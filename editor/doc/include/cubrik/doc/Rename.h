#pragma once
// Renaming a level that isn't open: its document changed in place, nothing else of it touched.
#include "cubrik/Result.h"
#include "cubrik/doc/Ids.h"

#include <optional>
#include <string>
#include <string_view>

namespace cubrik {

// The document text with its level's name set to `name`, members the editor doesn't know kept
// in their order, written in the document layout (snapshots one compact line each, the geometry
// cache compact). None when the level already has that name. Fails, as the document reader
// does, when the text isn't a level document.
Result<std::optional<std::string>> renameInDocument(std::string_view text, const std::string& name,
                                                    const IdSource& ids);

}  // namespace cubrik
