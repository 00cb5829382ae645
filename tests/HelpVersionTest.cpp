// --help and --version of d88info, d88repack and d88patch, one table for
// all three. As with getopt they act where they stand: the answer goes to
// standard output with exit status 0, the help being the usage that a wrong
// command line gets on standard error after the line that names what is
// wrong; a wrong argument before them is still wrong. Nothing is read or
// written for them.
#include "D88Builder.h"
#include "Folders.h"
#include "TestSupport.h"
#include "TitleDisk.h"

#include <gtest/gtest.h>

#ifndef D88EXTRACT_VERSION
#error "D88EXTRACT_VERSION must give the project's version"
#endif

namespace {

using testing_support::Answer;
using testing_support::Program;
using testing_support::RunResult;

struct Tool {
    std::string name;
    const Program& (*program)();
    std::string usage;                       // how the help begins
    std::vector<std::string> whole;          // a command line that would run, on in.d88 and FILES
    std::vector<std::string> begun;          // the start of one
    std::vector<std::string> wrongBefore;    // arguments that are wrong before any option
    std::string wrongLine;                   // what is said of them
};

const Tool tools[] = {
    {"d88info", Program::info, "Usage: d88info", {"--json", "in.d88"}, {"in.d88"}, {"a.d88", "b.d88", "-x"},
     "d88info: unknown option -x\n"},
    {"d88repack", Program::repacker, "Usage: d88repack IN.d88 FOLDER -o OUT.d88", {"in.d88", "FILES", "-o", "out.d88"},
     {"in.d88"}, {"a", "b", "c", "d"}, "d88repack: c: one argument too many; give the output with -o\n"},
    {"d88patch", Program::patcher, "Usage: d88patch make ORIGINAL.d88... FOLDER -o PATCH",
     {"make", "in.d88", "FILES", "-o", "patch"}, {"show"}, {"--bogus"}, "d88patch: unknown option --bogus\n"},
};

void PrintTo(const Tool& tool, std::ostream* out)
{
    *out << tool.name;
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

class HelpVersionTest : public ::testing::TestWithParam<Tool> {};

TEST_P(HelpVersionTest, AnswerWhereTheyStand)
{
    const Tool& tool = GetParam();
    const Program& program = tool.program();
    const testing_support::TempDir dir;
    d88::writeFile((dir / "in.d88").string(), d88::build(d88::titleImage(d88::randomDisk(3, {300}))));
    testing_support::extractedFiles({dir / "in.d88"}, dir.path());

    const RunResult wrong = program.run({"--bogus"}, dir.path());
    ASSERT_EQ(wrong.status, 1);
    const std::string bogus = program.console(tool.name + ": unknown option --bogus\n");
    ASSERT_EQ(wrong.err.rfind(bogus, 0), 0u) << wrong.err;
    const std::string help = wrong.err.substr(bogus.size());
    EXPECT_EQ(help.rfind(program.console(tool.usage), 0), 0u) << help;
    const std::string version = program.console(tool.name + " " D88EXTRACT_VERSION "\n");
    const std::vector<Answer> answers = {
        {{"--help"}, 0, help, ""},
        {with(tool.whole, {"--help"}), 0, help, ""},
        {{"--help", "--bogus"}, 0, help, ""},
        {{"--help", "--version"}, 0, help, ""},
        {{"--version"}, 0, version, ""},
        {{"--version", "--bogus"}, 0, version, ""},
        {with(tool.begun, {"--version"}), 0, version, ""},
        {with(tool.begun, {"--version", "--help"}), 0, version, ""},
        {{"--bogus", "--help"}, 1, "", bogus + help},
        {{"--bogus", "--version"}, 1, "", bogus + help},
        {with(tool.wrongBefore, {"--version"}), 1, "", program.console(tool.wrongLine) + help},
    };
    testing_support::expectAnswers([&](const std::vector<std::string>& args) { return program.run(args, dir.path()); },
                                   answers);
    EXPECT_EQ(testing_support::namesIn(dir.path()), (std::set<std::string>{"in.d88", "FILES"}));
}

INSTANTIATE_TEST_SUITE_P(Tools, HelpVersionTest, ::testing::ValuesIn(tools),
                         [](const ::testing::TestParamInfo<Tool>& param) { return param.param.name; });

}  // namespace
