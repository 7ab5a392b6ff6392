#pragma once
// Reading a block-out from a document's JSON: the document's level and each snapshot's level.
#include "cubrik/Result.h"
#include "cubrik/builder/Blockout.h"
#include "cubrik/doc/Ids.h"
#include "cubrik/doc/JsonWriter.h"

namespace cubrik {

// The block-out that v holds, every value checked and brought within the editor's bounds, older
// shapes upgraded and room ids made unique (new ones drawn from ids). Fails with the sentence
// that says what is wrong.
Result<BlockoutRef> readLevel(const Json& v, const IdSource& ids);

}  // namespace cubrik
