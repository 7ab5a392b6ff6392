/*
 * Checks the id source and the id rule: randomIds draws ids of the given length made of lower-case
 * letters and digits, and the same seed gives the same ids; validId accepts letters of either case
 * and digits only.
 */
#include "cubrik/doc/Ids.h"

#include <gtest/gtest.h>

namespace cubrik {
namespace {

TEST(Ids, NewIdsAreSevenLowerCaseLettersOrDigits) {
    IdSource ids = randomIds(7);
    for (int i = 0; i < 200; ++i) {
        std::string id = ids();
        ASSERT_EQ(id.size(), 7u);
        for (char c : id) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) << id;
    }
}

TEST(Ids, SameSeedSameIds) {
    IdSource a = randomIds(42), b = randomIds(42);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a(), b());
    EXPECT_NE(randomIds()(), randomIds()());  // 36^7 ids: a clash would be a fault
}

TEST(Ids, ValidIds) {
    // The 16-character case passes and the 17-character one fails, so 16 is the longest valid id.
    const std::pair<std::string, bool> cases[] = {
        {"a", true}, {"Level7", true}, {"0123456789abcdef", true}, {"0123456789abcdefg", false},
        {"", false}, {"a-b", false}, {"a b", false}, {"\xC3\xA9", false},
    };
    for (const auto& [id, valid] : cases) EXPECT_EQ(validId(id), valid) << id;
}

}  // namespace
}  // namespace cubrik
