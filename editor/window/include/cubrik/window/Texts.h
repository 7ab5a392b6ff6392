#pragma once
// Count texts and relative times, as the rail, the footer and the Levels dialog show them.
#include <cstdint>
#include <string>
#include <string_view>

namespace cubrik {

// The number with thousands grouped by commas, a space and the word, which takes an "s"
// unless the number is exactly 1: "1 primitive", "1,234 segments", "0 segments".
std::string countText(long long count, std::string_view word);

// The number alone, grouped by commas: "1,234".
std::string groupedNumber(long long count);

// How long ago `when` was, seen from `now` (both seconds since the epoch), in local time:
// "just now", "{m} min ago", "{h} h ago", "yesterday", "{d} days ago", else "3 Mar" (with
// the year when it is not this year's).
std::string relativeTime(std::int64_t when, std::int64_t now);

// The full date and time of `when` in local time, for hints: "3 Mar 2026, 14:05".
std::string fullDateTime(std::int64_t when);

}  // namespace cubrik
