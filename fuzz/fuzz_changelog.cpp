// The downloaded changelog: any text is read, merged and its dates shown without a crash.
#include "cubrik/window/Changelog.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto releases = cubrik::readChangelog(text)) {
        auto merged = cubrik::mergeChangelog(cubrik::builtInChangelog(), *releases);
        for (const auto& r : merged) (void)cubrik::longDate(r.date);
    }
    (void)cubrik::longDate(text.substr(0, 40));
    return 0;
}
