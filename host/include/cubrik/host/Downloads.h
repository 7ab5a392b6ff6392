#pragma once
// Exports land in the user's downloads folder and never replace a file there.
#include "cubrik/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cubrik {

// Writes `bytes` into `folder` (made when missing) under the first free name for base + ext,
// through a temporary renamed into place; gives the full path. A base that could leave the
// folder (a separator, "." or "..") is refused.
Result<std::string> writeFreshFile(const std::string& folder, const std::string& base,
                                   const std::string& ext, const std::vector<std::uint8_t>& bytes);

// Writes `bytes` to the file at `path` (its folder must exist) through a temporary renamed into
// place; a file already there is replaced only when `replace` is true, else the first free name
// beside it is taken as writeFreshFile takes one. Gives the full path written.
Result<std::string> writeFileAt(const std::string& path, bool replace, const std::vector<std::uint8_t>& bytes);

// The user's downloads folder.
std::string downloadsFolder();

}  // namespace cubrik
