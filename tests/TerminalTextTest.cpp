// d88extract on a terminal (a pseudo-terminal): in a UTF-8 locale its
// Shift-JIS messages come out as UTF-8, standard error's too; in the C
// locale, and through a pipe whatever the locale, as the Shift-JIS bytes.
#include "D88Builder.h"
#include "TestSupport.h"
#include "TitleDisk.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

#include <iconv.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using testing_support::Extractor;
using testing_support::RunResult;
using testing_support::TempDir;

namespace fs = std::filesystem;

namespace {

std::string utf8FromSjis(const std::string& sjis)
{
    const iconv_t converter = iconv_open("UTF-8", "CP932");
    std::string utf8(sjis.size() * 3, '\0');
    char* in = const_cast<char*>(sjis.data());
    char* out = utf8.data();
    size_t inLeft = sjis.size();
    size_t outLeft = utf8.size();
    const size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    EXPECT_NE(done, static_cast<size_t>(-1));
    utf8.resize(utf8.size() - outLeft);
    return utf8;
}

// Runs d88extract with args in cwd, standard output and standard error both
// on one pseudo-terminal that passes bytes as they are (no CR added), with
// LC_ALL set to locale; what the terminal got.
RunResult runOnTerminal(const std::vector<std::string>& args, const fs::path& cwd, const char* locale)
{
    const Extractor& extractor = Extractor::get();
    struct termios raw {};
    cfmakeraw(&raw);
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, &raw, nullptr);
    if (child == 0) {
        if (chdir(cwd.c_str()) != 0)
            _exit(127);
        setenv("LC_ALL", locale, 1);
        std::vector<char*> argv{const_cast<char*>(extractor.program.c_str())};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    RunResult result;
    EXPECT_GT(child, 0);
    if (child < 0)
        return result;
    char chunk[4096];
    for (;;) {
        const ssize_t got = read(terminal, chunk, sizeof chunk);
        if (got > 0)
            result.out.append(chunk, static_cast<size_t>(got));
        else if (!(got < 0 && errno == EINTR))
            break;  // EIO once the program has gone and closed its side
    }
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class TerminalText : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Extractor::get().runner.empty())
            GTEST_SKIP() << "a pseudo-terminal is for the native program";
        d88::writeFile((dir / "sample.d88").string(), d88::build(d88::titleImages(d88::bundledSampleSet())));
    }
    // What a pipe gets, standard output then standard error.
    std::string throughPipe(const std::vector<std::string>& args)
    {
        const RunResult piped = Extractor::get().run(args, dir.path());
        return piped.out + piped.err;
    }

    TempDir dir;
};

TEST_F(TerminalText, Utf8LocaleGetsTheMessagesInUtf8)
{
    const std::string bytes = throughPipe({"sample.d88"});
    const auto written = d88::filesIn(dir / "FILES");
    fs::remove_all(dir / "FILES");
    const RunResult shown = runOnTerminal({"sample.d88"}, dir.path(), "C.UTF-8");
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.out, utf8FromSjis(bytes));
    EXPECT_NE(shown.out.find("システムディスクを認識しました.\n"), std::string::npos);
    EXPECT_NE(shown.out.find("ディスク4を認識しました.\n"), std::string::npos);
    // The files are the same as ever.
    EXPECT_EQ(d88::filesIn(dir / "FILES"), written);
}

TEST_F(TerminalText, Utf8LocaleGetsStandardErrorInUtf8)
{
    const RunResult shown = runOnTerminal({"absent.d88"}, dir.path(), "C.UTF-8");
    EXPECT_EQ(shown.status, 1);
    EXPECT_EQ(shown.out, "ファイルをオープンできません.\n");
}

TEST_F(TerminalText, CLocaleGetsTheShiftJisBytes)
{
    const std::string bytes = throughPipe({"sample.d88"});
    const RunResult shown = runOnTerminal({"sample.d88"}, dir.path(), "C");
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.out, bytes);
    EXPECT_NE(shown.out.find(testing_support::sjis("システムディスクを認識しました.\n")), std::string::npos);
}

TEST_F(TerminalText, PipeGetsTheShiftJisBytesInAUtf8Locale)
{
    setenv("LC_ALL", "C.UTF-8", 1);
    const std::string bytes = throughPipe({"sample.d88"});
    unsetenv("LC_ALL");
    EXPECT_NE(bytes.find(testing_support::sjis("システムディスクを認識しました.\n")), std::string::npos);
    EXPECT_EQ(bytes, throughPipe({"sample.d88"}));
}

}  // namespace
