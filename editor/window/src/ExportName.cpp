/*
 * Tries the base name, then base (2), base (3) and on, until `exists` reports the name free.
 */
#include "cubrik/window/ExportName.h"

namespace cubrik {

std::string freeExportName(const std::string& base, const std::string& ext,
                           const std::function<bool(const std::string&)>& exists) {
    std::string name = base + ext;
    for (int n = 2; exists(name); ++n) name = base + " (" + std::to_string(n) + ")" + ext;
    return name;
}

}  // namespace cubrik
