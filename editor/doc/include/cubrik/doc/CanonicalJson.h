#pragma once
// Canonical JSON: one text for one value, whatever the order of its keys. Objects list their keys
// sorted by character code (UTF-16 units), no spaces anywhere, numbers as the document writer
// writes them (45, not 45.0).
#include <string>

#include "cubrik/builder/Blockout.h"
#include "cubrik/doc/JsonWriter.h"

namespace cubrik {

// Appends v in canonical form. v's depth must be bounded by the caller (this recurses).
void appendCanonical(std::string& out, const Json& v);
std::string canonicalJson(const Json& v);

// Appends the canonical form of the room as the document writer writes it: the same text as
// appendCanonical gives for that object, without building it.
void appendCanonicalRoom(std::string& out, const Room& r);
std::string canonicalRoom(const Room& r);

}  // namespace cubrik
