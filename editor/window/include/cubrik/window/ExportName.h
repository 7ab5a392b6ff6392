#pragma once
// Exports never replace a file: the first free name in the folder.
#include <functional>
#include <string>

namespace cubrik {

// "{base}{ext}" when no such file exists, else "{base} (2){ext}", "{base} (3){ext}", ...
std::string freeExportName(const std::string& base, const std::string& ext,
                           const std::function<bool(const std::string&)>& exists);

}  // namespace cubrik
