/*
 * Checks the sentence missingForPlay gives for each way a GameSettings of program, data folder and
 * pilot can fall short, and which file names pilotName takes as a pilot. Real files are written in
 * a TempFolder, so each check meets files that are there or not, and runnable or not. Sentences
 * are compared whole, so any change of wording has to be made here too.
 */
#include "cubrik/play/GameSettings.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace cubrik {
namespace {

// A program runs by its permissions, or on Windows by its name.
#ifdef _WIN32
constexpr const char* PROGRAM = "bin/d1x-rebirth.exe";
#else
constexpr const char* PROGRAM = "bin/d1x-rebirth";
#endif

// t is declared first because members are built in declaration order and the other three write
// into it. The set passes every check.
struct GameFiles {
    test::TempFolder t;
    std::string program = t.write(PROGRAM, "#!/bin/sh\n", true).string();
    // The comma operator writes both game files, then yields the folder that holds them.
    std::string data = (t.write("data/descent.hog", "h"), t.write("data/descent.pig", "p"), t / "data").string();
    std::string pilot = t.write("pilots/Ace.plr", "pilot").string();
};

TEST(GameSettings, WhatIsMissingForPlay) {
    GameFiles f;
    // Names in another case are expected to pass, so the check has to find descent.hog and
    // descent.pig without regard to case.
    const std::string upper = (f.t.write("upper/DESCENT.HOG", "h"), f.t.write("upper/Descent.Pig", "p"), f.t / "upper").string();
    const std::string noPig = (f.t.write("nopig/descent.hog", "h"), f.t / "nopig").string();
    // The readme only makes the folder exist, so this case reaches the sentence about the game
    // files rather than the one for a folder that isn't there.
    const std::string empty = (f.t.write("empty/readme.txt", ""), f.t / "empty").string();
    const std::string notRunnable = f.t.write("bin/plain", "text").string();
    // The file exists but its name is longer than 8 characters and has a space, so it fails only
    // the name rule.
    const std::string badPilot = f.t.write("pilots/much too long.plr", "pilot").string();
    struct Case {
        const char* what;
        GameSettings s;
        std::optional<std::string> expected;
    } cases[] = {
        {"all there", {f.program, f.data, f.pilot}, std::nullopt},
        {"no pilot is fine", {f.program, f.data, ""}, std::nullopt},
        {"the game's files in any case", {f.program, upper, ""}, std::nullopt},
        {"no program", {"", f.data, ""}, "Choose the game's program first: a Descent 1 build of a source port."},
        {"a program that isn't there", {f.program + "x", f.data, ""},
         "The game's program isn't there: " + f.program + "x."},
        {"a program that can't be run", {notRunnable, f.data, ""},
         "The game's program can't be run: " + notRunnable + "."},
        {"a folder as program", {f.data, f.data, ""}, "The game's program can't be run: " + f.data + "."},
        {"no data folder", {f.program, "", ""},
         "Choose the folder with the game's descent.hog and descent.pig first."},
        {"a data folder that isn't there", {f.program, f.data + "x", ""},
         "The game data folder isn't there: " + f.data + "x."},
        {"a file as data folder", {f.program, f.program, ""},
         "The game data folder isn't there: " + f.program + "."},
        {"no pig", {f.program, noPig, ""}, "The game data folder has no descent.pig: " + noPig + "."},
        {"neither file", {f.program, empty, ""},
         "The game data folder has no descent.hog or descent.pig: " + empty + "."},
        {"a pilot file that isn't there", {f.program, f.data, f.pilot + "x"},
         "The pilot file isn't there: " + f.pilot + "x."},
        {"a pilot the game can't take", {f.program, f.data, badPilot},
         "The game takes a pilot file named with up to 8 letters or digits and ending in .plr: " + badPilot + "."},
    };
    // All cases share one EXPECT line, so SCOPED_TRACE adds the case's words to any failure inside
    // the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(missingForPlay(c.s), c.expected);
    }
}

// A pilot name is the file's stem, lower-cased: up to 8 letters, digits or underscores before a
// .plr ending in any case. An empty stem, a leading dash, a space or a non-ASCII letter gives
// nullopt, and so does a ninth character.
TEST(GameSettings, PilotNames) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"/home/p/.d1x-rebirth/ace.plr", "ace"},
        {"ACE.PLR", "ace"},
        {"/x/pilot_12.plr", "pilot_12"},
        {"/x/eightchr.plr", "eightchr"},
        {"/x/ninechars.plr", std::nullopt},
        {"/x/ace.plx", std::nullopt},
        {"/x/.plr", std::nullopt},
        {"/x/two words.plr", std::nullopt},
        {"/x/-window.plr", std::nullopt},
        {"/x/ünï.plr", std::nullopt},
    };
    for (const auto& [file, expected] : cases) {
        SCOPED_TRACE(file);
        EXPECT_EQ(pilotName(file), expected);
    }
}

}  // namespace
}  // namespace cubrik
