/*
 * Runs the command-line tool in process through test::run and checks the exit code, standard
 * output and standard error for each way a run can end: usage mistakes, help requests, and
 * failures that come from reading a level file.
 */
#include "cubrik/cli/Cli.h"

#include "RunInProcess.h"

#include <sstream>

#include <gtest/gtest.h>

namespace cubrik::cli {
namespace {

using test::Outcome;
using test::run;

TEST(Cli, UsageErrorsExitWith2) {
    // Each case pairs its arguments with the line standard error must start with; the full usage
    // text must follow somewhere after it, and standard output must stay empty.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "cubrik-cli: no command given\n"},
        {{"frob"}, "cubrik-cli: unknown command 'frob'\n"},
        {{"segments"}, "cubrik-cli: segments takes LEVEL.cubrik\n"},
        {{"segments", "a", "b"}, "cubrik-cli: segments takes LEVEL.cubrik\n"},
    };
    for (const auto& [args, first] : cases) {
        SCOPED_TRACE(args.empty() ? "(none)" : args[0]);
        Outcome r = run(args);
        EXPECT_EQ(r.code, EXIT_USAGE);
        EXPECT_TRUE(r.out.empty());
        // Only a prefix as long as the expected line is compared, so whatever follows it, such as
        // the usage text, does not affect this check.
        EXPECT_EQ(r.err.substr(0, first.size()), first);
        EXPECT_NE(r.err.find(usageText()), std::string::npos);
    }
}

TEST(Cli, HelpGoesToStandardOutput) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"help"}}) {
        Outcome r = run(args);
        EXPECT_EQ(r.code, EXIT_DONE);
        EXPECT_EQ(r.out, usageText());
    }
    // A command followed by --help prints only that command's own usage line, not the full usage
    // text.
    Outcome r = run({"segments", "--help"});
    EXPECT_EQ(r.code, EXIT_DONE);
    EXPECT_EQ(r.out, "Usage: cubrik-cli segments LEVEL.cubrik\n");
    // Every entry in commands() must be named in the usage text, so a command added to the table
    // without being listed there fails this test.
    for (const Command& c : commands()) EXPECT_NE(usageText().find(c.name), std::string::npos);
}

TEST(Cli, FailuresPrintTheirMessageAndExitWith1) {
    Outcome r = run({"segments", CUBRIK_FIXTURES "/cli/newer.cubrik"});
    EXPECT_EQ(r.code, EXIT_FAILED);
    EXPECT_EQ(r.err, "It was saved by a newer editor than this one.\n");
    EXPECT_TRUE(r.out.empty());
    // The same fixture fails differently under inspect, and in each case the expected text is the
    // whole of standard error.
    r = run({"inspect", CUBRIK_FIXTURES "/cli/newer.cubrik"});
    EXPECT_EQ(r.code, EXIT_FAILED);
    EXPECT_EQ(r.err, "Only Descent and Descent II levels can be shown textured.\n");
    EXPECT_TRUE(r.out.empty());
    r = run({"segments", CUBRIK_FIXTURES "/cli/missing.cubrik"});
    EXPECT_EQ(r.code, EXIT_FAILED);
    // Read failures put the path first and the system's error text after it, so a directory fails
    // the same way a missing file does, only with a different reason.
    EXPECT_EQ(r.err, "Couldn't read " CUBRIK_FIXTURES "/cli/missing.cubrik: No such file or directory\n");
    r = run({"segments", CUBRIK_FIXTURES "/cli"});
    EXPECT_EQ(r.code, EXIT_FAILED);
    EXPECT_EQ(r.err, "Couldn't read " CUBRIK_FIXTURES "/cli: Is a directory\n");
}

}  // namespace
}  // namespace cubrik::cli
