/*
 * Tests the window's text helpers: countText groups thousands and adds a plural s, relativeTime
 * steps from seconds to minutes, hours, days and then dates, and freeExportName picks the first
 * unused file name. Times are read in UTC through the LocalTimeUtc fixture, so the dates shown
 * don't shift with the machine's zone.
 */
#include "cubrik/window/ExportName.h"
#include "cubrik/window/Texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>

namespace cubrik {
namespace {

class LocalTimeUtc : public ::testing::Test {
protected:
    // Setting TZ and then calling tzset makes the C library's local time UTC; Windows and POSIX
    // name these calls differently.
    void SetUp() override {
#ifdef _WIN32
        _putenv_s("TZ", "UTC");
        _tzset();
#else
        setenv("TZ", "UTC", 1);
        tzset();
#endif
    }
};

TEST(CountText, GroupsThousandsAndTakesPlurals) {
    struct Case {
        long long n;
        const char* word;
        const char* text;
    };
    for (const Case& c : {Case{0, "segment", "0 segments"}, Case{1, "primitive", "1 primitive"},
                          Case{2, "primitive", "2 primitives"},
                          Case{1234, "segment", "1,234 segments"},
                          Case{1000000, "level", "1,000,000 levels"}, Case{999, "x", "999 xs"}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(countText(c.n, c.word), c.text);
    }
}

TEST_F(LocalTimeUtc, RelativeTimes) {
    const std::int64_t now = 1765000000;  // 6 Dec 2025, 05:46:40 UTC
    struct Case {
        std::int64_t ago;
        const char* text;
    };
    // Under 45 s and future times read just now, and minutes round to the nearest, so 90 s is 2
    // min; from 7 days a short date is shown, and a date far enough back also gets its year.
    for (const Case& c : {Case{-30, "just now"}, Case{0, "just now"}, Case{44, "just now"},
                          Case{45, "1 min ago"}, Case{89, "1 min ago"}, Case{90, "2 min ago"},
                          Case{3599, "60 min ago"}, Case{3600, "1 h ago"},
                          Case{86399, "24 h ago"}, Case{86400, "yesterday"},
                          Case{2 * 86400, "2 days ago"}, Case{6 * 86400 + 5, "6 days ago"},
                          Case{7 * 86400, "29 Nov"}, Case{400 * 86400, "1 Nov 2024"}}) {
        SCOPED_TRACE(c.ago);
        EXPECT_EQ(relativeTime(now - c.ago, now), c.text);
    }
    EXPECT_EQ(fullDateTime(now), "6 Dec 2025, 05:46");
}

TEST(ExportName, TakesTheFirstFreeName) {
    std::set<std::string> taken;
    auto exists = [&](const std::string& n) { return taken.count(n) > 0; };
    EXPECT_EQ(freeExportName("hall", ".zip", exists), "hall.zip");
    taken = {"hall.zip", "hall (2).zip"};
    // Numbering starts at (2) and skips taken names; each extension is checked on its own, so the
    // .rdl name is still free.
    EXPECT_EQ(freeExportName("hall", ".zip", exists), "hall (3).zip");
    EXPECT_EQ(freeExportName("hall", ".rdl", exists), "hall.rdl");
}

}  // namespace
}  // namespace cubrik
