#pragma once
// Level documents as the tool opens them: from a path on disk.
#include <cstdint>
#include <span>
#include <cstddef>
#include <string>
#include <string_view>

#include "cubrik/Result.h"
#include "cubrik/doc/Document.h"

namespace cubrik::cli {

// A level file of the first games holds at most 32767 segments and 65535 corners: a few MB.
inline constexpr std::size_t LEVEL_FILE_READ_LIMIT = 16'000'000;

// The file's bytes, or "Couldn't read {F}: {E}"; one of more than `most` bytes fails with
// "{F} is too big to be {what}." without being read whole.
Result<std::string> readFile(const std::string& path, std::size_t most, std::string_view what);

// Writes the bytes as the file at path (through a link, as the file it links to) by way of a
// temporary beside it, so that a failure leaves the file as it was; or fails with
// "Couldn't write {F}: {E}".
Status writeFile(const std::string& path, std::span<const std::uint8_t> bytes);

// The document at path, or why it can't be opened; a document over the levels folder's read
// limit is refused as the folder refuses it.
Result<Document> openLevel(const std::string& path);

}  // namespace cubrik::cli
