/*
 * Checks the fixed values that appConfig gives this build, and that makeConfig adds an updater
 * section only when both the endpoint and the public key are non-empty.
 */
#include "cubrik/host/Config.h"

#include <gtest/gtest.h>

#include <regex>

namespace cubrik {
namespace {

TEST(Config, ThisBuild) {
    const AppConfig& config = appConfig();
    EXPECT_EQ(config.productName, "Cubrik");
    EXPECT_EQ(config.version, "0.1.0");
    // The identifier must be lowercase, dot-separated parts, at least three of them, each after
    // the first starting with a letter; "a.b.c" matches, "a.b" does not.
    EXPECT_TRUE(std::regex_match(config.identifier, std::regex("[a-z]+(\\.[a-z][a-z0-9-]*){2,}")))
        << config.identifier;

    const WindowConfig& w = config.window;
    EXPECT_EQ(w.label, "main");
    EXPECT_EQ(w.title, "Cubrik");
    EXPECT_EQ(w.width, 1360);
    EXPECT_EQ(w.height, 860);
    EXPECT_EQ(w.minWidth, 900);
    EXPECT_EQ(w.minHeight, 600);
    EXPECT_EQ(w.background, 0x061015u);
    EXPECT_FALSE(w.decorations);
    EXPECT_TRUE(w.shadow);
    EXPECT_TRUE(w.resizable);
}

TEST(Config, UpdaterSectionOnlyWithBothSettings) {
    struct Case {
        const char* endpoint;
        const char* key;
        bool updater;
    };
    // The four cases cover each combination of an empty or non-empty endpoint and key; only the
    // last has both.
    const Case cases[] = {
        {"", "", false},
        {"https://u.example/{{target}}/{{arch}}/{{current_version}}", "", false},
        {"", "a2V5", false},
        {"https://u.example/{{target}}/{{arch}}/{{current_version}}", "a2V5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.endpoint) + " | " + c.key);
        AppConfig config = makeConfig("0.1.0", c.endpoint, c.key);
        ASSERT_EQ(config.updater.has_value(), c.updater);
        // A config without an updater has nothing more to check.
        if (!c.updater) continue;
        EXPECT_EQ(config.updater->endpoint, c.endpoint);
        EXPECT_EQ(config.updater->publicKey, c.key);
        // The Windows install mode is always "passive" whatever the endpoint and key.
        EXPECT_EQ(config.updater->windowsInstallMode, "passive");
    }
}

}  // namespace
}  // namespace cubrik
