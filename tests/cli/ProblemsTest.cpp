/*
 * Checks the problems command of cubrik-cli, run in process through test::run so its exit code,
 * standard output and standard error can be compared as text. problemsJson is tested on its own
 * first, then the command runs on fixture levels. In those fixtures, notes alone still exit with
 * EXIT_DONE, a real problem gives EXIT_PROBLEMS, and the texts that export refuses with come first
 * in the list. Unreadable files and wrong arguments are checked last.
 */
#include "cubrik/cli/ProblemsJson.h"

#include <gtest/gtest.h>

#include "RunInProcess.h"

namespace cubrik::cli {
namespace {

using test::run;

// Keys come in the order text, note, room. Note appears only when true and room only when set, and
// quotes inside the text are escaped. An empty list still writes an empty array.
TEST(ProblemsJson, TextThenNoteAndRoomOnlyWhenSet) {
    EXPECT_EQ(problemsJson({}), R"({"problems":[]})");
    EXPECT_EQ(problemsJson({{"Den doesn't connect to \"Hall\".", false, "den"},
                            {"901 segments: more.", true, std::nullopt},
                            {"Spun takes 251 segments.", true, "spun"}}),
              R"({"problems":[{"text":"Den doesn't connect to \"Hall\".","room":"den"},)"
              R"({"text":"901 segments: more.","note":true},)"
              R"({"text":"Spun takes 251 segments.","note":true,"room":"spun"}]})");
}

// behind-grate has only a note and still exits with EXIT_DONE. apart adds a problem that isn't a
// note, and that problem turns the code to EXIT_PROBLEMS. Every case prints one line ending in a
// newline and nothing on standard error.
TEST(ProblemsCommand, ExitsWith3OnlyForProblems) {
    const struct {
        std::string file;
        int code;
        std::string out;
    } cases[] = {
        {"one-box.cubrik", EXIT_DONE, "{\"problems\":[]}\n"},
        {"behind-grate.cubrik", EXIT_DONE,
         R"({"problems":[{"text":"Behind grates: Cage can be seen but not reached.","note":true}]})"
         "\n"},
        {"apart.cubrik", EXIT_PROBLEMS,
         R"({"problems":[{"text":"Den doesn't connect to Hall.","room":"den"},)"
         R"({"text":"Behind grates: Cage can be seen but not reached.","note":true}]})"
         "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // CUBRIK_FIXTURES and "/cli/" join as adjacent literals before the file name is appended.
        const auto r = run({"problems", CUBRIK_FIXTURES "/cli/" + c.file});
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

// What export refuses, problems lists as a problem in the same words.
TEST(ProblemsCommand, ListsWhatExportRefuses) {
    const struct {
        std::string file, refusal;
    } cases[] = {
        {"empty.cubrik", "Add a box first."},
        {"vast.cubrik", "More than 32767 segments: a level file can't hold more than 32767."},
        {"grates.cubrik", "320 walls: a level file can't hold more than 255."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = CUBRIK_FIXTURES "/cli/" + c.file;
        // Export is expected to fail, so the output path given here is not meant to be created.
        const auto exported = run({"export", file, "--rdl", "never-written.rdl"});
        EXPECT_EQ(exported.code, EXIT_FAILED);
        EXPECT_EQ(exported.err, c.refusal + "\n");
        const auto r = run({"problems", file});
        // rfind from position 0 can match only at the start, so this checks that the refusal is
        // the first entry and carries no note or room key.
        EXPECT_EQ(r.code, EXIT_PROBLEMS);
        // First, and no note on the original games' limit of the same count.
        EXPECT_EQ(r.out.rfind(R"({"problems":[{"text":")" + c.refusal + "\"}", 0), 0u) << r.out;
        EXPECT_EQ(r.out.find("source port"), std::string::npos) << r.out;
    }
}

TEST(ProblemsCommand, UnreadableAndWrongUse) {
    auto r = run({"problems", CUBRIK_FIXTURES "/cli/newer.cubrik"});
    EXPECT_EQ(r.code, EXIT_FAILED);
    EXPECT_EQ(r.err, "It was saved by a newer editor than this one.\n");
    EXPECT_EQ(r.out, "");
    // Giving no level and giving two levels are both wrong use.
    r = run({"problems"});
    EXPECT_EQ(r.code, EXIT_USAGE);
    r = run({"problems", "a.cubrik", "b.cubrik"});
    EXPECT_EQ(r.code, EXIT_USAGE);
    r = run({"problems", "--help"});
    EXPECT_EQ(r.code, EXIT_DONE);
    EXPECT_EQ(r.out, "Usage: cubrik-cli problems LEVEL.cubrik [--game GAME]\n");
    // The general usage text must also document exit code 3.
    EXPECT_NE(usageText().find("exits with 3"), std::string::npos);
}

}  // namespace
}  // namespace cubrik::cli
