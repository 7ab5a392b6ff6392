/*
 * Tests createLevel and stampLevel on a TempHome levels folder. createLevel makes a file only when
 * the name is free and refuses names that lead out of the folder. A stamp stays equal until the
 * file changes and differs once its modified time moves.
 */
#include "cubrik/host/levels/NewLevelFile.h"

#include <gtest/gtest.h>

#include "TempHome.h"

namespace cubrik::host::levels {
namespace {

namespace fs = std::filesystem;
using test::contentOf;

TEST(NewLevelFile, CreatesOnlyWhatIsntThere) {
    test::TempHome home;
    const LevelsFolder levels = home.folder();
    // made is a Result of a bool: being ok means nothing failed, and the bool tells whether a new
    // file was written.
    auto made = createLevel(levels, "Mine.cubrik", "first");
    ASSERT_TRUE(made) << made.message();
    EXPECT_TRUE(*made);
    EXPECT_EQ(contentOf(home.levels() / "Mine.cubrik"), "first");

    // A second create on a taken name is still ok but gives false, and the first file's text is
    // kept as it was.
    made = createLevel(levels, "Mine.cubrik", "second");
    ASSERT_TRUE(made) << made.message();
    EXPECT_FALSE(*made);
    EXPECT_EQ(contentOf(home.levels() / "Mine.cubrik"), "first");

    // Nothing but the level files is left behind.
    int entries = 0;
    // Counting every entry, hidden ones included, shows that the create leaves no temporary beside
    // the level.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(home.levels())) ++entries;
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(createLevel(levels, "../Out.cubrik", "x").message(),
              "\"../Out.cubrik\" isn't a name a level file can have.");
}

TEST(NewLevelFile, StampsTellAChangeApart) {
    test::TempHome home;
    const LevelsFolder levels = home.folder();
    EXPECT_EQ(stampLevel(levels, "Gone.cubrik").message(), "Gone.cubrik isn't in the levels folder any more.");
    const auto path = home.put("Mine.cubrik", "12345");
    auto before = stampLevel(levels, "Mine.cubrik");
    ASSERT_TRUE(before);
    EXPECT_EQ(before->size, 5u);
    EXPECT_EQ(*stampLevel(levels, "Mine.cubrik"), *before);
    // The size stays at 5 bytes and only the time moves 3 seconds, so a stamp that differs shows
    // the time is part of it.
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(3));
    EXPECT_NE(*stampLevel(levels, "Mine.cubrik"), *before);
}

}  // namespace
}  // namespace cubrik::host::levels
