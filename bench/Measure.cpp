#include "Measure.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

double timed(const std::vector<std::string>& argv, const std::filesystem::path& cwd)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull < 0 || dup2(devnull, 1) < 0 || chdir(cwd.c_str()) != 0)
            _exit(127);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "d88bench: %s failed\n", argv[0].c_str());
        std::exit(1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

namespace {

// A folder in memory (tmpfs) would leave out the disk's own costs, fsync
// above all.
bool inMemory(const std::filesystem::path& folder)
{
    constexpr long tmpfsMagic = 0x01021994;
    struct statfs info {};
    return statfs(folder.c_str(), &info) == 0 && static_cast<long>(info.f_type) == tmpfsMagic;
}

}  // namespace

std::filesystem::path scratchFolder()
{
    std::filesystem::path base = std::filesystem::temp_directory_path();
    if (inMemory(base))
        base = std::filesystem::current_path();
    if (inMemory(base)) {
        std::fprintf(stderr, "d88bench: %s and the working folder are in memory (tmpfs); run from a folder on disk\n",
                     std::filesystem::temp_directory_path().c_str());
        std::exit(1);
    }
    std::string pattern = (base / "d88bench.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

long peakRssKiB(const std::string& floorProgram, const std::vector<std::string>& argv, const std::filesystem::path& cwd)
{
    std::string command = "cd '" + cwd.string() + "' && '" + floorProgram + "' --peak-rss";
    for (const std::string& arg : argv)
        command += " '" + arg + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    long kib = -1;
    if (pipe == nullptr || std::fscanf(pipe, "%ld", &kib) != 1)
        kib = -1;
    if (pipe != nullptr)
        pclose(pipe);
    return kib;
}

}  // namespace bench
