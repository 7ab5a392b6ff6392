/*
 * Formats counts with comma grouping, and times as relative or full local dates; times are seconds
 * and go through platform::localTime.
 */
#include "cubrik/window/Texts.h"

#include "cubrik/Platform.h"

#include <array>
#include <cmath>
#include <ctime>

namespace cubrik {

namespace {

constexpr std::array<const char*, 12> MONTHS = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::tm localParts(std::int64_t when) {
    return platform::localTime(static_cast<std::time_t>(when));
}

// Halves round upward, as the rest of the editor rounds.
long long roundHalfUp(double v) { return static_cast<long long>(std::floor(v + 0.5)); }

}  // namespace

std::string groupedNumber(long long count) {
    // Groups the size of the number and puts the sign back: −1234 gives "-1,234".
    std::string digits = std::to_string(count < 0 ? -count : count);
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes before each digit whose remaining count is a multiple of three; in
        // "1234567" those are at 1 and 4.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return count < 0 ? "-" + out : out;
}

std::string countText(long long count, std::string_view word) {
    std::string text = groupedNumber(count) + " " + std::string(word);
    if (count != 1) text += 's';
    return text;
}

std::string relativeTime(std::int64_t when, std::int64_t now) {
    // Times in the future count as zero seconds, so they read "just now".
    std::int64_t s = now > when ? now - when : 0;
    if (s < 45) return "just now";
    // 89 s is 1.48 and reads "1 min ago"; 90 s reads "2 min ago", and 3570 s reads "60 min ago".
    if (s < 3600) return std::to_string(roundHalfUp(s / 60.0)) + " min ago";
    if (s < 86400) return std::to_string(roundHalfUp(s / 3600.0)) + " h ago";
    // Days are whole 24-hour spans of elapsed time, not calendar days.
    std::int64_t days = s / 86400;
    if (days == 1) return "yesterday";
    if (days < 7) return std::to_string(days) + " days ago";
    std::tm then = localParts(when);
    std::tm today = localParts(now);
    std::string text = std::to_string(then.tm_mday) + " " + MONTHS[then.tm_mon];
    if (then.tm_year != today.tm_year) text += " " + std::to_string(then.tm_year + 1900);
    return text;
}

std::string fullDateTime(std::int64_t when) {
    std::tm t = localParts(when);
    // Room for "HH:MM" and its terminating null.
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", t.tm_hour, t.tm_min);
    return std::to_string(t.tm_mday) + " " + MONTHS[t.tm_mon] + " " +
           std::to_string(t.tm_year + 1900) + ", " + clock;
}

}  // namespace cubrik
