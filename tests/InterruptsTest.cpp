// The temporary files of an interrupted run: a signal removes every file
// and folder registered, then ends the program as the signal would have.
#include "D88Builder.h"
#include "Interrupts.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

// Runs body in a child process and returns how it ended: the signal that
// ended it, or 1000 + its exit status.
template <typename Body>
int inChild(Body body)
{
    // The body runs in a copy of the process, so its registrations and signal settings never reach
    // the test process, while the files it makes stay on disk to be checked.
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        // Reached only when the body returns, so no signal ended the child; _exit skips the exit
        // handlers and stdio buffers copied from the parent.
        _exit(7);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The 1000 keeps exit statuses apart from signal numbers: death by SIGTERM gives 15, the _exit
    // above gives 1007.
    return WIFSIGNALED(status) ? WTERMSIG(status) : 1000 + WEXITSTATUS(status);
}

TEST(InterruptsTest, ASignalRemovesWhatIsRegisteredAndEndsTheRun)
{
    for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        TempDir dir;
        const std::string file = (dir / "out.d88.tmp").string();
        const std::string folder = (dir / "patch.tmp").string();
        const std::string inside = (dir / "patch.tmp" / "FILES").string();
        const std::string kept = (dir / "kept.tmp").string();
        const int ended = inChild([&] {
            d88::writeFile(file, {1});
            fs::create_directories(inside);
            d88::writeFile(inside + "/B00", {2});
            d88::writeFile(kept, {3});
            fileio::removeOnInterrupt(folder, true);
            fileio::removeOnInterrupt(inside, true);
            fileio::removeOnInterrupt(inside + "/B00");
            fileio::removeOnInterrupt(file);
            fileio::removeOnInterrupt(kept);
            // Registered first and then withdrawn, so that its survival shows the withdrawal at
            // work.
            fileio::keepOnInterrupt(kept);
            raise(number);
        });
        // The child must die of the signal itself; an exit with status 128 + number would come
        // back as 1128 + number.
        EXPECT_EQ(ended, number);
        EXPECT_FALSE(fs::exists(file)) << number;
        EXPECT_FALSE(fs::exists(folder)) << number;
        EXPECT_TRUE(fs::exists(kept)) << number;
    }
}

TEST(InterruptsTest, ASignalIgnoredFromTheStartStaysIgnored)
{
    TempDir dir;
    const std::string file = (dir / "out.d88.tmp").string();
    const int ended = inChild([&] {
        // Set before the first registration, as nohup does for the program it starts.
        std::signal(SIGHUP, SIG_IGN);
        d88::writeFile(file, {1});
        fileio::removeOnInterrupt(file);
        raise(SIGHUP);
    });
    // 1000 + 7: raise returned and the body ran to its end.
    EXPECT_EQ(ended, 1007);
    EXPECT_TRUE(fs::exists(file));
}

TEST(InterruptsTest, ForgettingAFolderForgetsWhatIsInside)
{
    TempDir dir;
    const std::string folder = (dir / "patch.tmp").string();
    const int ended = inChild([&] {
        fs::create_directories(folder + "/FILES");
        d88::writeFile(folder + "/FILES/B00", {2});
        fileio::removeOnInterrupt(folder, true);
        fileio::removeOnInterrupt(folder + "/FILES", true);
        fileio::removeOnInterrupt(folder + "/FILES/B00");
        // Only the outer folder is named, yet the two entries below it must be forgotten too.
        fileio::keepOnInterruptUnder(folder);
        raise(SIGTERM);
    });
    EXPECT_EQ(ended, SIGTERM);
    EXPECT_TRUE(fs::exists(folder + "/FILES/B00"));
}

}  // namespace
