// The run driven several times in one process, as the fuzzer does: what one
// run leaves in the static buffers and the reader must not show in the next.
#include "Run.h"

#include "D88Builder.h"
#include "ExpectedConsole.h"
#include "TestSupport.h"
#include "TitleDisk.h"

#include <gtest/gtest.h>

#include <unistd.h>

using testing_support::TempDir;
using d88::filesIn;

namespace {

class InProcessRunTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(getcwd(previous, sizeof previous), previous); }
    void TearDown() override { ASSERT_EQ(chdir(previous), 0); }

    struct Outcome {
        int status;
        std::string out;
        std::string err;
        std::map<std::string, d88::Bytes> files;
    };

    // One whole run with "-d" in a fresh folder.
    Outcome run(const std::string& path)
    {
        TempDir work;
        if (chdir(work.path().c_str()) != 0)
            throw std::runtime_error("chdir");
        const char* argv[] = {"d88extract", path.c_str(), "-d", nullptr};
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int status = runExtractor(3, argv);
        const std::string out = ::testing::internal::GetCapturedStdout();
        Outcome outcome{status, out, ::testing::internal::GetCapturedStderr(), filesIn(work.path())};
        if (chdir(previous) != 0)
            throw std::runtime_error("chdir");
        return outcome;
    }

    std::string write(const std::string& name, const d88::Bytes& bytes)
    {
        const std::string path = (input / name).string();
        d88::writeFile(path, bytes);
        return path;
    }

    TempDir input;
    char previous[4096];
};

TEST_F(InProcessRunTest, RepeatedRunsGiveTheSameResult)
{
    d88::TitleDisk named;
    named.idByte = 0;
    named.name = "NAMED";
    named.files = {d88::Bytes(3000, 0x11), d88::Bytes(700, 0x22)};
    const std::string big = write("big.d88", d88::build(d88::titleImage(named)));

    // A disk whose only file comes out short: its missing part must be
    // zeros, not what the run before left in the extraction buffer.
    d88::TitleDisk small;
    small.idByte = 3;
    small.files = {d88::Bytes(3000, 0x33)};
    d88::Image damaged = d88::titleImage(small);
    damaged.tracks[1].sectors.resize(4);
    const std::string shortFile = write("short.d88", d88::build(damaged));

    const Outcome first = run(shortFile);
    run(big);
    const Outcome second = run(shortFile);
    EXPECT_EQ(first.status, 1);
    EXPECT_EQ(first.err, expected::filePartNotRead("B00"));
    EXPECT_EQ(second.status, first.status);
    EXPECT_EQ(second.err, first.err);
    // The header shows no disk name, whatever the run before selected.
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(second.out.substr(0, 4), "\n[]\n");
    EXPECT_EQ(second.files, first.files);
    d88::Bytes expected(3000, 0);
    std::fill(expected.begin(), expected.begin() + 1024, 0x33);
    EXPECT_EQ(second.files.at("B00"), expected);
}

TEST_F(InProcessRunTest, RunAfterAFailedRunStartsAfresh)
{
    d88::TitleDisk disk;
    disk.idByte = 4;
    disk.files = {d88::Bytes(100, 0x44)};
    const std::string good = write("good.d88", d88::build(d88::titleImage(disk)));
    const Outcome fresh = run(good);
    EXPECT_EQ(run((input / "absent.d88").string()).status, 1);
    EXPECT_EQ(run(write("empty.d88", {})).status, 1);
    const Outcome again = run(good);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(again.out, fresh.out);
    EXPECT_EQ(again.files, fresh.files);
}

}  // namespace

namespace {

TEST(UsageTest, EmptyArgumentVectorNamesTheProgram)
{
    const char* argv[] = {nullptr};
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runExtractor(0, argv), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Usage: d88extract [d88file] [-d]\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace
