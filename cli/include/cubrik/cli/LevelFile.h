#pragma once
// Level documents as the tool opens them: from a path on disk.
#include <cstdint>
#include <span>
#include <string>

#include "cubrik/Result.h"
#include "cubrik/doc/Document.h"

namespace cubrik::cli {

// The file's bytes, or "Couldn't read {F}: {E}".
Result<std::string> readFile(const std::string& path);

// Writes the bytes as the file at path, or fails with "Couldn't write {F}: {E}".
Status writeFile(const std::string& path, std::span<const std::uint8_t> bytes);

// The document at path, or why it can't be opened.
Result<Document> openLevel(const std::string& path);

}  // namespace cubrik::cli
