#pragma once
// Release notes: the built-in changelog, the downloaded one read and laid over it, and the texts
// the product menu shows for the update status.
#include "cubrik/services/UpdateStatus.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cubrik {

enum class NoteKind { New, Improvement, Fix };

struct ReleaseNote {
    NoteKind kind = NoteKind::New;
    std::string title;
    std::optional<std::string> body;
    friend bool operator==(const ReleaseNote&, const ReleaseNote&) = default;
};

struct Release {
    std::string version;
    std::string date;  // year-month-day, as written
    std::vector<ReleaseNote> notes;
    friend bool operator==(const Release&, const Release&) = default;
};

// Limits on a downloaded changelog: past them releases and notes are left out.
inline constexpr std::size_t MAX_RELEASES = 200;
inline constexpr std::size_t MAX_NOTES = 100;
inline constexpr std::size_t MAX_VERSION_TEXT = 64;
inline constexpr std::size_t MAX_NOTE_TEXT = 2000;

// The notes this build ships with.
std::vector<Release> builtInChangelog();

// The releases of a downloaded changelog; none when the text isn't one. Releases and notes that
// aren't well formed are left out.
std::optional<std::vector<Release>> readChangelog(std::string_view json);

// The built-in releases with the downloaded ones laid over them by version, newest first.
std::vector<Release> mergeChangelog(std::vector<Release> builtIn, const std::vector<Release>& downloaded);

// "5 December 2026"; a date whose year, month or day is missing, zero or impossible shows as written.
std::string longDate(std::string_view date);

// The status line under the version in the product menu; `now` and `checked` in ms since 1970.
std::string updateStatusText(const UpdateStatus& status, std::int64_t now);

// When the last check was: "never", "Today, 14:05", "Yesterday, 14:05", "3 Dec 2026, 14:05".
std::string checkedText(std::int64_t checked, std::int64_t now);

}  // namespace cubrik
