/*
 * Tests version ordering, reading and merging changelogs, long date text and update status text.
 * compareVersions is checked both ways round, so its sign must flip; readChangelog must refuse
 * anything without a top-level versions array, yet drop single bad releases and notes while
 * keeping the rest. mergeChangelog lays downloaded releases over the built-in ones, newest first.
 * updateStatusText and checkedText turn an update state and a time in milliseconds into the line
 * the user sees.
 */
#include "cubrik/window/Changelog.h"
#include "cubrik/window/VersionOrder.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace cubrik;

// Suffixes after a part's leading digits are ignored and missing parts count as 0, so 1.0.0-beta
// equals 1.0, while a nonzero seventh part still makes a version newer.
TEST(VersionOrder, ComparesPartsAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"0.10.0", "0.9.3", 1},
        {"1.0.0-beta", "1.0", 0},
        {"1.0.0+build.7", "1.0.0", 0},
        {"0.1.0", "0.1.0", 0},
        {"0.1", "0.1.1", -1},
        {"2", "10", -1},
        {"1.x.3", "1.0.3", 0},          // no digits counts as 0
        {"1.2rc", "1.2", 0},            // leading digits only
        {"", "0.0.0", 0},
        {"99999999999999999999", "18446744073709551614", 1},  // huge parts saturate, not wrap
        {"99999999999999999999.1", "99999999999999999999999.0", 1},
        {"0.1.0.0.0.0.1", "0.1.0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        int got = compareVersions(c.a, c.b);
        // (got > 0) - (got < 0) reduces any result to -1, 0 or 1, so only the sign of
        // compareVersions is pinned down.
        EXPECT_EQ((got > 0) - (got < 0), c.sign);
        // Swapping the arguments must flip the sign, which catches a comparison that is not
        // antisymmetric.
        int back = compareVersions(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
}

TEST(Changelog, BuiltInIsOneReleaseOfSevenNewNotes) {
    auto built = builtInChangelog();
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].version, "0.1.0");
    EXPECT_EQ(built[0].date, "2026-12-05");
    ASSERT_EQ(built[0].notes.size(), 7u);
    for (const auto& n : built[0].notes) EXPECT_EQ(n.kind, NoteKind::New);
}

TEST(Changelog, ReadingRefusesWhatIsntOne) {
    // Each text is either not JSON or JSON without a versions array, so the whole read fails
    // rather than giving an empty list.
    for (const char* bad : {"", "not json", "[]", "{\"versions\":{}}", "{\"versions\":3}", "{}", "null"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(readChangelog(bad).has_value());
    }
}

TEST(Changelog, ReadingSkipsBadReleasesAndNotes) {
    std::string longVersion(500, '9');
    auto read = readChangelog(R"({"versions":[
        {"version":"0.2.0","date":"2026-12-20","notes":[
            {"type":"fix","title":"<img src=x>Fixed","body":"<b>bold</b>"},
            {"type":"new","title":7},
            {"type":"rumour","title":"skipped"},
            {"type":"improvement","title":"Faster"}]},
        {"version":3,"date":"2026-12-21","notes":[]},
        {"version":")" + longVersion + R"(","date":"2026-12-21","notes":[]},
        {"version":"0.3.0","date":"2026-13-40","notes":"none"},
        {"version":"0.3.1","date":"2026-13-40","notes":[]}
    ]})");
    // Of the five releases only the first and last survive: a numeric version, a 500-character
    // version and notes given as a string each drop their release, but a bad date alone, as in the
    // last one, does not. In the first release a non-string title and an unknown type drop just
    // those notes.
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 2u);
    const Release& r = (*read)[0];
    ASSERT_EQ(r.notes.size(), 2u);
    EXPECT_EQ(r.notes[0].title, "<img src=x>Fixed");  // kept as text; shown as plain text
    EXPECT_EQ(r.notes[0].body, std::optional<std::string>("<b>bold</b>"));
    EXPECT_EQ(r.notes[1].kind, NoteKind::Improvement);
    EXPECT_EQ((*read)[1].version, "0.3.1");
}

TEST(Changelog, HugeListsAreCut) {
    std::string json = R"({"versions":[)";
    // A thousand releases go in; the reader keeps MAX_RELEASES of them.
    for (int i = 0; i < 1000; ++i) json += std::string(i ? "," : "") + R"({"version":"1.)" + std::to_string(i) + R"(","date":"2026-01-01","notes":[]})";
    json += "]}";
    auto read = readChangelog(json);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), MAX_RELEASES);
}

TEST(Changelog, DownloadedReleasesLayOverBuiltInInVersionOrder) {
    std::vector<Release> downloaded = {
        {"0.2.0", "2026-12-20", {{NoteKind::Fix, "A fix", std::nullopt}}},
        {"0.1.0", "2026-12-05", {{NoteKind::Improvement, "Replaced", std::nullopt}}},
        {"0.10.0", "2027-01-01", {}},
    };
    // Both lists hold the same version; the downloaded one replaces it whole, notes included.
    // Sorting by numbers puts the release with minor part 10 ahead of the one with minor part 2.
    auto merged = mergeChangelog(builtInChangelog(), downloaded);
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0].version, "0.10.0");
    EXPECT_EQ(merged[1].version, "0.2.0");
    EXPECT_EQ(merged[2].version, "0.1.0");
    ASSERT_EQ(merged[2].notes.size(), 1u);
    EXPECT_EQ(merged[2].notes[0].title, "Replaced");
}

TEST(Changelog, LongDates) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"2026-12-05", "5 December 2026"}, {"2024-02-29", "29 February 2024"}, {"2026-13-40", "2026-13-40"},
        {"2025-02-29", "2025-02-29"},      {"2026-00-10", "2026-00-10"},       {"0000-01-01", "0000-01-01"},
        {"2026-12", "2026-12"},            {"", ""},                           {"soon", "soon"},
        {"2026-1-5", "5 January 2026"},
    };
    // Impossible months and days, a leap day in a year without one, year zero and incomplete text
    // all come back unchanged, while single-digit months and days are accepted.
    for (const Case& c : cases) EXPECT_EQ(longDate(c.in), c.out) << c.in;
}

TEST(Changelog, StatusTexts) {
    // Times are milliseconds since the epoch, matching the 24 * 3600 * 1000 steps for a day below.
    std::int64_t now = 1'765'000'000'000;
    EXPECT_EQ(updateStatusText({UpdateState::Downloading, "0.2.0", 40, {}, now}, now), "Downloading 0.2.0: 40%");
    EXPECT_EQ(updateStatusText({UpdateState::Downloading, "0.2.0", std::nullopt, {}, now}, now), "Downloading 0.2.0…");
    EXPECT_EQ(updateStatusText({UpdateState::Ready, "0.2.0", {}, {}, now}, now),
              "0.2.0 is ready: it installs when Cubrik closes.");
    // A failure says what happened: a refused package is no reason to try again later.
    const std::pair<std::string, std::string> failures[] = {
        {"Couldn't download 0.2.0: its signature doesn't match.", "Couldn't download 0.2.0: its signature doesn't match."},
        {"Couldn't ask for updates: the update service answered 500", "Couldn't ask for updates: the update service answered 500."},
        {"", "Couldn't look for updates. Try again later."},
    };
    for (const auto& [why, shown] : failures)
        EXPECT_EQ(updateStatusText({UpdateState::Failed, {}, {}, why, now}, now), shown) << why;
    EXPECT_EQ(updateStatusText(UpdateStatus::off(), now), "A development build: no updates.");
    EXPECT_EQ(updateStatusText({UpdateState::Checking, {}, {}, {}, 0}, now), "Looking for updates…");
    // A Current state with time 0 reads as never checked.
    EXPECT_EQ(updateStatusText({UpdateState::Current, {}, {}, {}, 0}, now), "Up to date. Checked: never.");
    std::string today = updateStatusText({UpdateState::Current, {}, {}, {}, now}, now);
    // rfind(prefix, 0) == 0 tests that the text starts with the prefix; the clock time after it
    // depends on the local zone, so it is left unchecked.
    EXPECT_EQ(today.rfind("Up to date. Checked: Today, ", 0), 0u) << today;
    EXPECT_EQ(checkedText(now - 24LL * 3600 * 1000, now).rfind("Yesterday, ", 0), 0u);
    // Forty days back only has to give a date and a time joined by a comma.
    EXPECT_NE(checkedText(now - 40LL * 24 * 3600 * 1000, now).find(", "), std::string::npos);
}
