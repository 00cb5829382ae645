// What a tool prints is its answer: a dry run, show, --help or --version
// whose text cannot be written (a full disk) is a failure, exit status 1
// with the system's reason, and writes nothing; nor does a run whose
// account of its outputs cannot be written.
#include "D88Builder.h"
#include "Folders.h"
#include "TestSupport.h"
#include "TitleDisk.h"

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

namespace {

using testing_support::Files;
using testing_support::Program;
using testing_support::RunResult;

TEST(FullOutputTest, AnAnswerThatCannotBeWrittenFails)
{
    const Program& repacker = Program::repacker();
    const Program& patcher = Program::patcher();
    if (patcher.windows)
        GTEST_SKIP() << "/dev/full is a POSIX facility";
    const testing_support::TempDir dir;
    d88::writeFile((dir / "in.d88").string(), d88::build(d88::titleImage(d88::randomDisk(3, {300, 200}))));
    Files edited = testing_support::extractedFiles({dir / "in.d88"}, dir.path());
    edited["B00"][0] ^= 1;
    testing_support::writeFolder(dir / "EDITED", edited);
    ASSERT_EQ(patcher.run({"make", "in.d88", "EDITED", "-o", "patch"}, dir.path()).status, 0);
    const Files before = testing_support::filesUnder(dir.path());

    const struct {
        const Program& program;
        std::string name;
        std::vector<std::string> args;
    } cases[] = {
        {repacker, "d88repack", {"in.d88", "EDITED", "-o", "out.d88", "--dry-run"}},
        {repacker, "d88repack", {"--help"}},
        {patcher, "d88patch", {"show", "patch"}},
        {patcher, "d88patch", {"apply", "patch", "in.d88", "-o", "out", "--dry-run"}},
        {patcher, "d88patch", {"apply", "patch", "in.d88", "-o", "out"}},
        {patcher, "d88patch", {"--version"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$@\" > /dev/full", "sh", c.program.program};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const RunResult result = testing_support::runProcess(argv, dir.path());
        const std::string said = c.name + " " + c.args.front();
        EXPECT_EQ(result.status, 1) << said;
        EXPECT_EQ(result.err, c.name + ": cannot write to standard output: " + std::strerror(ENOSPC) + "\n") << said;
        EXPECT_EQ(testing_support::filesUnder(dir.path()), before) << said;
    }
}

}  // namespace
