/*
 * Runs the built programs as child processes and turns what they leave into values the tests
 * compare. Program::run puts the optional runner before the program and hands the command line to
 * runProcess, which forks, sends the output to files in a temporary folder and reads them once the
 * child has ended. The programs and the runner come from the environment or the build's own
 * definitions. The text helpers convert between the line ends and encodings that tests write and
 * those the programs use.
 */
#include "TestSupport.h"

#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <iconv.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if !defined(D88EXTRACT_EXE) || !defined(D88REPACK_EXE) || !defined(D88INFO_EXE) || !defined(D88PATCH_EXE)
#error "D88EXTRACT_EXE, D88REPACK_EXE, D88INFO_EXE and D88PATCH_EXE must name the built executables"
#endif

namespace testing_support {

TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "d88test.XXXXXX").string();
    // mkdtemp replaces the six X in place and creates the folder, so pattern holds the real name
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // Errors are collected here and dropped, because an exception leaving a destructor would end
    // the test program.
    std::error_code ignored;
    // Tests may leave read-only folders behind; make them removable first.
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator(); it.increment(ignored))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string readText(const fs::path& file)
{
    // Binary mode keeps CR LF as it is, which the console comparisons depend on. A file that
    // cannot be opened gives an empty text.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string sjis(const std::string& utf8)
{
    iconv_t converter = iconv_open("CP932", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("no CP932 converter");
    std::string in = utf8;
    // A character takes at least one byte in UTF-8 and at most two in CP932, so twice the input is
    // enough; the extra byte keeps the buffer from being empty.
    std::string out(in.size() * 2 + 1, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    const size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1))
        throw std::runtime_error("text has no CP932 form: " + utf8);
    // outLeft counts the bytes not used: "A" gets a buffer of 3, leaves 2 and is cut to 1.
    out.resize(out.size() - outLeft);
    return out;
}

std::string testName(const std::string& description)
{
    std::string name;
    // Set at the start and after each character that is dropped, so that the next one kept begins
    // a word: "reads a disk" becomes "ReadsADisk".
    bool upper = true;
    for (char c : description) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

::testing::AssertionResult isLineWithReason(const std::string& text, const std::string& prefix)
{
    const std::string start = prefix + ": ";
    if (text.compare(0, start.size(), start) != 0)
        return ::testing::AssertionFailure() << "does not start with \"" << start << "\": " << text;
    std::string reason = text.substr(start.size());
    if (reason.empty() || reason.back() != '\n')
        return ::testing::AssertionFailure() << "no line end: " << text;
    reason.pop_back();
    // Only a CR right before the final LF belongs to the line end; one anywhere else fails the
    // printable check below, as does a second line.
    if (!reason.empty() && reason.back() == '\r')
        reason.pop_back();
    if (reason.empty())
        return ::testing::AssertionFailure() << "no reason after the prefix: " << text;
    for (unsigned char c : reason)
        if (c < 0x20 || c > 0x7E)
            return ::testing::AssertionFailure() << "more than one line of printable ASCII: " << text;
    return ::testing::AssertionSuccess();
}

RunResult runProcess(const std::vector<std::string>& argv, const fs::path& cwd, const RunLimits& limits)
{
    // Must live until both files are read at the end, since its destructor removes them. Capturing
    // in files rather than pipes lets the parent simply wait, however much the child writes.
    TempDir capture;
    const std::string outPath = (capture / "stdout").string();
    const std::string errPath = (capture / "stderr").string();
    int broken[2] = {-1, -1};
    // The reading end is closed before the fork, so neither process holds it and the child's first
    // write finds a pipe without a reader.
    if (limits.brokenPipeOut && (pipe(broken) != 0 || ::close(broken[0]) != 0))
        throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = limits.brokenPipeOut ? broken[1] : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Every failure of the child's setup ends in status 127, which the parent sees as an
        // ordinary exit status.
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            chdir(cwd.c_str()) != 0)
            _exit(127);
        // SIGXFSZ keeps its default action (ending the process), as under a
        // user's ulimit -f: the programs must ignore it themselves.
        if (limits.fileSize >= 0) {
            // Both the soft and the hard limit are set. The limit covers the captured output files
            // too, as the child writes them itself.
            const rlimit limit = {static_cast<rlim_t>(limits.fileSize), static_cast<rlim_t>(limits.fileSize)};
            if (signal(SIGXFSZ, SIG_DFL) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(127);
        }
        // An ignored signal stays ignored across execv, so the choice is made explicitly rather
        // than inherited from whatever started the tests.
        if (signal(SIGPIPE, limits.brokenPipeIgnored ? SIG_IGN : SIG_DFL) == SIG_ERR)
            _exit(127);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        // execv searches no PATH: args[0] is taken as a path, and after the chdir a relative one
        // counts from cwd. It returns only on failure; _exit then leaves without flushing the
        // stream buffers copied from the parent.
        execv(args[0], args.data());
        _exit(127);
    }
    if (broken[1] >= 0)
        ::close(broken[1]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        throw std::runtime_error("waitpid failed");
    RunResult result;
    // A child ended by a signal is reported as a shell does it: signal 9 gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = limits.brokenPipeOut ? "" : readText(outPath);
    result.err = readText(errPath);
    return result;
}

void expectAnswers(const std::function<RunResult(const std::vector<std::string>&)>& run,
                   const std::vector<Answer>& answers)
{
    for (const Answer& answer : answers) {
        // Names the command line in each failure message; the EXPECT checks let the remaining
        // answers run after one has failed.
        SCOPED_TRACE(testing::PrintToString(answer.args));
        const RunResult result = run(answer.args);
        EXPECT_EQ(result.status, answer.status);
        EXPECT_EQ(result.out, answer.out);
        EXPECT_EQ(result.err, answer.err);
    }
}

namespace {

Program programFrom(const char* setting, const char* built)
{
    Program p;
    const char* programSetting = std::getenv(setting);
    const char* runnerSetting = std::getenv("D88EXTRACT_RUNNER");
    // A variable that is set but empty counts as not set, and the built executable is used.
    p.program = programSetting != nullptr && *programSetting != '\0' ? programSetting : built;
    p.runner = runnerSetting != nullptr ? runnerSetting : "";
    // Decided by the program's name alone, whether or not there is a runner.
    p.windows = p.program.size() > 4 && p.program.compare(p.program.size() - 4, 4, ".exe") == 0;
    return p;
}

}  // namespace

const Program& Program::get()
{
    // Made on the first call and kept, so later changes to the environment have no effect. The
    // other three programs work alike.
    static const Program extractor = programFrom("D88EXTRACT_EXE", D88EXTRACT_EXE);
    return extractor;
}

const Program& Program::repacker()
{
    static const Program repack = programFrom("D88REPACK_EXE", D88REPACK_EXE);
    return repack;
}

const Program& Program::info()
{
    static const Program report = programFrom("D88INFO_EXE", D88INFO_EXE);
    return report;
}

const Program& Program::patcher()
{
    static const Program patch = programFrom("D88PATCH_EXE", D88PATCH_EXE);
    return patch;
}

RunResult Program::run(const std::vector<std::string>& args, const fs::path& cwd, const RunLimits& limits) const
{
    std::vector<std::string> argv;
    if (!runner.empty())
        argv.push_back(runner);
    argv.push_back(program);
    argv.insert(argv.end(), args.begin(), args.end());
    // At most four starts in all, and just one without a runner.
    RunResult result = runProcess(argv, cwd, limits);
    // Under load Wine now and then fails to start a program at all: status 1
    // and not a byte of output, which neither program ever gives itself.
    for (int retry = 0; retry < 3 && !runner.empty() && result.status == 1 && result.out.empty() && result.err.empty();
         ++retry)
        result = runProcess(argv, cwd, limits);
    return result;
}

std::string Program::invocationName() const
{
    if (!windows || program.empty() || program[0] != '/')
        return program;
    // Wine shows a Unix path to a Windows program as one on drive Z:.
    std::string name = "Z:" + program;
    // "/opt/d88info.exe" becomes "Z:\opt\d88info.exe".
    for (char& c : name)
        if (c == '/')
            c = '\\';
    return name;
}

std::string Program::console(const std::string& text) const
{
    if (!windows)
        return text;
    std::string crlf;
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

std::string Program::fromConsole(const std::string& consoleText) const
{
    if (!windows)
        return consoleText;
    std::string text;
    // Drops a CR only directly before an LF, which exactly undoes console; a lone CR stays in the
    // text.
    for (size_t i = 0; i < consoleText.size(); ++i)
        if (!(consoleText[i] == '\r' && i + 1 < consoleText.size() && consoleText[i + 1] == '\n'))
            text += consoleText[i];
    return text;
}

}  // namespace testing_support
