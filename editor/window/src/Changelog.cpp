/*
 * Reads a downloaded changelog into Release records, dropping malformed entries and cutting long
 * texts, merges it with the built-in list, and turns dates and update states into the texts the
 * menu shows. readChangelog hands each entry to readRelease, which hands each note to readNote.
 * mergeChangelog then lets downloaded releases replace built-in ones of the same version and sorts
 * newest first with compareVersions. longDate, checkedText and updateStatusText only format;
 * checked times are milliseconds and go through platform::localTime.
 */
#include "cubrik/window/Changelog.h"

#include "cubrik/Platform.h"
#include "cubrik/window/VersionOrder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <ctime>

namespace cubrik {
namespace {

constexpr std::array<const char*, 12> LONG_MONTHS = {"January", "February", "March",     "April",
                                                     "May",     "June",     "July",      "August",
                                                     "September", "October", "November", "December"};
constexpr std::array<const char*, 12> SHORT_MONTHS = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::optional<ReleaseNote> readNote(const nlohmann::json& n) {
    if (!n.is_object()) return std::nullopt;
    auto type = n.find("type");
    auto title = n.find("title");
    // A note needs a string type and title; an unknown type word drops the note, while a body that
    // isn't a string is only ignored.
    if (type == n.end() || !type->is_string() || title == n.end() || !title->is_string()) return std::nullopt;
    ReleaseNote note;
    const std::string& t = type->get_ref<const std::string&>();
    if (t == "new") note.kind = NoteKind::New;
    else if (t == "improvement") note.kind = NoteKind::Improvement;
    else if (t == "fix") note.kind = NoteKind::Fix;
    else return std::nullopt;
    // Title and body are cut to MAX_NOTE_TEXT characters.
    note.title = title->get<std::string>().substr(0, MAX_NOTE_TEXT);
    auto body = n.find("body");
    if (body != n.end() && body->is_string()) note.body = body->get<std::string>().substr(0, MAX_NOTE_TEXT);
    return note;
}

std::optional<Release> readRelease(const nlohmann::json& r) {
    if (!r.is_object()) return std::nullopt;
    auto version = r.find("version");
    auto date = r.find("date");
    auto notes = r.find("notes");
    if (version == r.end() || !version->is_string() || date == r.end() || !date->is_string() ||
        notes == r.end() || !notes->is_array())
        return std::nullopt;
    Release release;
    release.version = version->get<std::string>();
    // An empty or overlong version drops the whole release. The date is only cut to 32 characters
    // and checked later by longDate, which shows a bad one as written.
    if (release.version.empty() || release.version.size() > MAX_VERSION_TEXT) return std::nullopt;
    release.date = date->get<std::string>().substr(0, 32);
    for (const auto& n : *notes) {
        // MAX_NOTES counts kept notes, so dropped notes don't use up the limit; a release may end
        // with no notes and is still kept.
        if (release.notes.size() == MAX_NOTES) break;
        if (auto note = readNote(n)) release.notes.push_back(std::move(*note));
    }
    return release;
}

// The whole number of digits only, or none.
std::optional<int> digits(std::string_view s) {
    // At most four digits, so no overflow: "05" gives 5, while "", "+5" and " 5" give none.
    if (s.empty() || s.size() > 4) return std::nullopt;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// 2028 and 2000 are leap years; 1900 is not.
bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

std::tm localParts(std::int64_t ms) {
    return platform::localTime(static_cast<std::time_t>(ms / 1000));
}

// Pads minutes: 5 becomes "05".
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

std::vector<Release> builtInChangelog() {
    const char* notes[] = {
        "Shape a Descent level from boxes in 3D: rooms and the solids inside them, moved, turned and resized with handles or the keyboard (M, A, R)",
        "Pick a face of a box and press I or Insert to add the next box on that side, as in the old editors; the left and right arrow keys step through its faces",
        "Fly through the level textured, with the games' own textures",
        "Export it for Descent: a mission to play (the .msn and .hog, zipped) or the level on its own",
        "Levels are kept as files in Documents\\Cubrik and saved as you work, with snapshots to go back to",
        "The view as textures, solid or wireframe, its lines as the outline, every box's edges or the level's segments, and a floor grid to show or hide",
        "Updates itself: a new version downloads in the background and installs when Cubrik closes, or straight away with Restart to update",
    };
    Release r{"0.1.0", "2026-12-05", {}};
    for (const char* n : notes) r.notes.push_back({NoteKind::New, n, std::nullopt});
    return {r};
}

std::optional<std::vector<Release>> readChangelog(std::string_view json) {
    // Parsing without exceptions yields a discarded value for malformed text. An empty "versions"
    // array gives an empty list, not none.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    auto versions = doc.find("versions");
    if (versions == doc.end() || !versions->is_array()) return std::nullopt;
    std::vector<Release> releases;
    for (const auto& r : *versions) {
        if (releases.size() == MAX_RELEASES) break;
        if (auto release = readRelease(r)) releases.push_back(std::move(*release));
    }
    return releases;
}

std::vector<Release> mergeChangelog(std::vector<Release> builtIn, const std::vector<Release>& downloaded) {
    for (const Release& d : downloaded) {
        auto same = std::find_if(builtIn.begin(), builtIn.end(),
                                 [&](const Release& b) { return b.version == d.version; });
        // The version strings must match exactly, so "1.0" and "1.0.0" both stay. A version listed
        // twice in the download ends as its later entry, since the first was already pushed.
        if (same != builtIn.end()) *same = d;
        else builtIn.push_back(d);
    }
    // The stable sort keeps releases that compare equal in their current order: built-in ones
    // first, then downloaded ones in file order.
    std::stable_sort(builtIn.begin(), builtIn.end(), [](const Release& a, const Release& b) {
        return compareVersions(a.version, b.version) > 0;
    });
    return builtIn;
}

std::string longDate(std::string_view date) {
    std::size_t first = date.find('-');
    std::size_t second = first == std::string_view::npos ? first : date.find('-', first + 1);
    // "2026-12" lacks a second dash and "2026-12-05T10" has a non-digit in the day, so both are
    // shown as written.
    if (second == std::string_view::npos) return std::string(date);
    auto y = digits(date.substr(0, first));
    auto m = digits(date.substr(first + 1, second - first - 1));
    auto d = digits(date.substr(second + 1));
    if (!y || !m || !d || *y == 0 || *m < 1 || *m > 12 || *d < 1) return std::string(date);
    constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int most = DAYS[*m - 1] + (*m == 2 && leapYear(*y) ? 1 : 0);
    // "2026-02-29" is shown as written, since 2026 is not a leap year; "2026-12-05" becomes "5
    // December 2026".
    if (*d > most) return std::string(date);
    return std::to_string(*d) + " " + LONG_MONTHS[static_cast<std::size_t>(*m - 1)] + " " + std::to_string(*y);
}

std::string checkedText(std::int64_t checked, std::int64_t now) {
    // Zero or a negative time means there was no check.
    if (checked <= 0) return "never";
    std::tm when = localParts(checked);
    std::tm today = localParts(now);
    std::string time = std::to_string(when.tm_hour) + ":" + twoDigits(when.tm_min);
    auto sameDay = [](const std::tm& a, const std::tm& b) {
        return a.tm_year == b.tm_year && a.tm_yday == b.tm_yday;
    };
    if (sameDay(when, today)) return "Today, " + time;
    // Yesterday is whichever local day lies 24 hours before now; other days, including later ones,
    // get the full date with an unpadded hour, e.g. "3 Dec 2026, 9:05".
    std::tm yesterday = localParts(now - 24LL * 3600 * 1000);
    if (sameDay(when, yesterday)) return "Yesterday, " + time;
    return std::to_string(when.tm_mday) + " " + SHORT_MONTHS[static_cast<std::size_t>(when.tm_mon)] + " " +
           std::to_string(when.tm_year + 1900) + ", " + time;
}

std::string updateStatusText(const UpdateStatus& s, std::int64_t now) {
    switch (s.state) {
    case UpdateState::Off: return "A development build: no updates.";
    case UpdateState::Checking: return "Looking for updates…";
    case UpdateState::Downloading:
        if (!s.percent) return "Downloading " + s.version + "…";
        return "Downloading " + s.version + ": " + std::to_string(*s.percent) + "%";
    case UpdateState::Ready: return s.version + " is ready: it installs when Cubrik closes.";
    case UpdateState::Failed:
        // What went wrong (a package refused, a server that didn't answer), as the service said it.
        if (s.why.empty()) return "Couldn't look for updates. Try again later.";
        // The service's own text, with a full stop added only when it lacks one.
        return s.why.back() == '.' ? s.why : s.why + ".";
    case UpdateState::Current: return "Up to date. Checked: " + checkedText(s.checked, now) + ".";
    }
    // Reached only for a state outside the enumerators.
    return {};
}

}  // namespace cubrik
