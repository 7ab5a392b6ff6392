/*
 * Checks how preparePlayFolder lays out a root for one play: home/missions with the mission's .msn
 * and .hog, a copied pilot, and a descent.cfg naming both. It then checks how portCommand points
 * the port at that folder, and how quitAtOnceMessage turns what a port printed before quitting
 * into one sentence. Arguments are checked against the option list in PortOptions.h, so an option
 * the port would refuse fails the test.
 */
#include "cubrik/play/PlayFolder.h"

#include <gtest/gtest.h>

#include "PortOptions.h"
#include "TempFolder.h"
#include "cubrik/game/Mission.h"

namespace cubrik {
namespace {

namespace fs = std::filesystem;

// Any bytes do here: the written hog is compared with hogFile built from the same bytes.
const Bytes LEVEL(1005, 7);

struct Prepared : ::testing::Test {
    test::TempFolder t;
    // Writing .keep makes root exist, because write creates the parent folders.
    fs::path root = (t.write("root/.keep", ""), t / "root");
    // The data folder is never written, yet every test here expects success, so preparing doesn't
    // look into it.
    GameSettings settings{t.write("port", "#!/bin/sh\n", true).string(), (t / "data").string(),
                          t.write("pilots/Ace.plr", "pilot bytes").string()};
};

// The file names come from the title: Castle Rock Caverns gives castlero, its letters lower-cased
// without the space and cut at 8.
TEST_F(Prepared, TheMissionIsUnpackedInThePortsMissionsFolder) {
    settings.pilot.clear();
    auto folder = preparePlayFolder(root, "Castle Rock Caverns", LEVEL, settings);
    ASSERT_TRUE(folder) << folder.message();
    EXPECT_EQ(folder->home, root / "home");
    EXPECT_EQ(folder->title, "Castle Rock Caverns");
    EXPECT_FALSE(folder->pilot);
    const fs::path missions = root / "home" / "missions";
    EXPECT_EQ(test::readFile(missions / "castlero.msn"), missionFile("castlero", "Castle Rock Caverns"));
    const std::string hog = test::readFile(missions / "castlero.hog");
    const Bytes expected = hogFile("castlero", LEVEL);
    EXPECT_EQ(Bytes(hog.begin(), hog.end()), expected);
    EXPECT_EQ(test::readFile(root / "home" / "descent.cfg"), "LastMission=Castle Rock Caverns\n");
}

// A .plx beside the pilot goes along, and both copies take the lower-cased name ace.
TEST_F(Prepared, ThePilotIsCopiedAndNamedInTheConfiguration) {
    t.write("pilots/Ace.plx", "extra settings");
    auto folder = preparePlayFolder(root, "A;B", LEVEL, settings);
    ASSERT_TRUE(folder) << folder.message();
    EXPECT_EQ(folder->pilot, "ace");
    EXPECT_EQ(test::readFile(root / "home" / "ace.plr"), "pilot bytes");
    EXPECT_EQ(test::readFile(root / "home" / "ace.plx"), "extra settings");
    // The title as the mission list shows it, the name the port keeps for the last mission.
    EXPECT_EQ(test::readFile(root / "home" / "descent.cfg"), "LastPlayer=ace\nLastMission=A B\n");
    // The player's own file stays as it was.
    EXPECT_EQ(test::readFile(settings.pilot), "pilot bytes");
}

TEST_F(Prepared, APilotThatCantBeCopiedFails) {
    settings.pilot = (t / "pilots" / "gone.plr").string();
    auto folder = preparePlayFolder(root, "Level", LEVEL, settings);
    ASSERT_FALSE(folder);
    EXPECT_NE(folder.message().find("Couldn't copy"), std::string::npos) << folder.message();
}

TEST_F(Prepared, TheCommandUsesOnlyOptionsThePortKnows) {
    // The true turn has to run first: the false turn clears the pilot for good. Each turn gets its
    // own root, so the two homes don't meet.
    for (bool pilot : {true, false}) {
        SCOPED_TRACE(pilot);
        if (!pilot) settings.pilot.clear();
        const fs::path r = t / (pilot ? "with" : "without");
        fs::create_directories(r);
        auto folder = preparePlayFolder(r, "Level", LEVEL, settings);
        ASSERT_TRUE(folder) << folder.message();
        const PortCommand c = portCommand(settings, *folder);
        EXPECT_EQ(c.program, settings.program);
        // Every argument must be one the port's parser takes, with its value where it needs one.
        EXPECT_TRUE(test::unknownOptions(c.arguments).empty());
        std::vector<std::string> expected = {"-hogdir", settings.data, "-window", "-notitles"};
        if (pilot) expected.insert(expected.end(), {"-pilot", "ace"});
        EXPECT_EQ(c.arguments, expected);
        // The home reaches the port only through D1X_REBIRTH_HOME, never as an option.
        ASSERT_EQ(c.environment.size(), 1u);
        EXPECT_EQ(c.environment[0].first, "D1X_REBIRTH_HOME");
        EXPECT_EQ(c.environment[0].second, (r / "home").string());
        EXPECT_EQ(c.workingDirectory, r);
        EXPECT_EQ(c.output, r / "output.txt");
    }
}

// This checks the checker itself. /x is reported too, since it is no option. An option that takes
// a value but comes last is reported as lacking its value.
TEST(PlayFolder, TheOptionCheckCatchesWhatThePortRefuses) {
    EXPECT_EQ(test::unknownOptions({"-window", "-userdir", "/x"}), (std::vector<std::string>{"-userdir", "/x"}));
    EXPECT_EQ(test::unknownOptions({"-hogdir"}), (std::vector<std::string>{"-hogdir without its value"}));
}

// Blank output gives the without-a-word sentence. Otherwise the first three non-blank lines are
// trimmed, joined by " / " and cut after 300 bytes with an ellipsis. For example, 299 a's and é
// make 301 bytes in UTF-8, so the cut falls back to 299 rather than split é.
TEST(PlayFolder, QuitAtOnceShowsTheFirstLines) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "The game quit at once without a word."},
        {"\n  \r\n", "The game quit at once without a word."},
        {"Unhandled argument \"-x\" while processing <command line>\n",
         "The game quit at once: Unhandled argument \"-x\" while processing <command line>"},
        {"one\r\n\n two \nthree\nfour\n", "The game quit at once: one / two / three"},
        {std::string(400, 'a'), "The game quit at once: " + std::string(300, 'a') + "…"},
        // A cut never splits a character.
        {std::string(299, 'a') + "é", "The game quit at once: " + std::string(299, 'a') + "…"},
    };
    for (const auto& [printed, expected] : cases) {
        SCOPED_TRACE(printed);
        EXPECT_EQ(quitAtOnceMessage(printed), expected);
    }
}

}  // namespace
}  // namespace cubrik
