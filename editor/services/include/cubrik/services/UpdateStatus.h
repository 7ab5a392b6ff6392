#pragma once
// Where the program's self-update stands, as the editor shows it.
#include <cstdint>
#include <optional>
#include <string>

namespace cubrik {

enum class UpdateState { Off, Current, Checking, Downloading, Ready, Failed };

struct UpdateStatus {
    UpdateState state = UpdateState::Current;
    std::string version;          // Downloading and Ready: the newer version
    std::optional<int> percent;   // Downloading: 0 to 100, none while the size is unknown
    std::string why;              // Failed: the message
    std::int64_t checked = 0;     // ms since 1970 UTC of the last finished check, 0 if none; not in Off

    // This build does not update itself.
    static UpdateStatus off() { return {UpdateState::Off, {}, {}, {}, 0}; }

    friend bool operator==(const UpdateStatus&, const UpdateStatus&) = default;
};

}  // namespace cubrik
