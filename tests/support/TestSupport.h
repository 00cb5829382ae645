// Helpers for the tests: private temporary folders, texts, and running
// the built executables with their output captured.
#ifndef D88EXTRACT_TESTS_TESTSUPPORT_H
#define D88EXTRACT_TESTS_TESTSUPPORT_H

#include "D88Builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

std::string readText(const fs::path& file);

// The Shift-JIS (code page 932) bytes of a UTF-8 text.
std::string sjis(const std::string& utf8);

// A test name made of the letters and digits of a description.
std::string testName(const std::string& description);

// Whether text is one line of printable ASCII: prefix, ": ", the system's
// reason for a failure and the line end (LF, or CR LF). The reason's words
// are the system's and are not compared; it only has to be there.
::testing::AssertionResult isLineWithReason(const std::string& text, const std::string& prefix);

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

struct RunLimits {
    // Largest file the child may write (RLIMIT_FSIZE; SIGXFSZ keeps its
    // default action, which ends a program that does not ignore it); -1: none.
    long long fileSize = -1;
    // Standard output a pipe that nobody reads (its reading end closed), as
    // under `program | head -c 0` once head has gone; with brokenPipeIgnored
    // the child starts with SIGPIPE ignored, as some shells leave it.
    bool brokenPipeOut = false;
    bool brokenPipeIgnored = false;
};

// Runs argv (argv[0] is the program) in folder cwd with standard output and
// standard error captured; stdin is empty.
RunResult runProcess(const std::vector<std::string>& argv, const fs::path& cwd, const RunLimits& limits = {});

// A command line and what the program must answer to it.
struct Answer {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
};

// Runs each command line through run and checks the whole answer.
void expectAnswers(const std::function<RunResult(const std::vector<std::string>&)>& run,
                   const std::vector<Answer>& answers);

// A program under test: the built executable, or the one named by an
// environment variable (D88EXTRACT_EXE, D88REPACK_EXE, D88INFO_EXE, D88PATCH_EXE), started through
// D88EXTRACT_RUNNER when that is set (for example wine for a Windows build).
struct Program {
    std::string program;
    std::string runner;
    bool windows = false;  // console lines end in CR LF

    static const Program& get();       // d88extract
    static const Program& repacker();  // d88repack
    static const Program& info();      // d88info
    static const Program& patcher();   // d88patch
    RunResult run(const std::vector<std::string>& args, const fs::path& cwd, const RunLimits& limits = {}) const;
    // The invocation name the program sees as its argv[0].
    std::string invocationName() const;
    // A console text as the program writes it on its platform, and back.
    std::string console(const std::string& text) const;
    std::string fromConsole(const std::string& consoleText) const;
};

using Extractor = Program;

}  // namespace testing_support

#endif
