/*
 * Starts programs as child processes and turns their times into medians and ratios. Both timed and
 * alternate go through run, which ends the whole benchmark when a child fails, so callers only see
 * times of successful runs. In alternate's result, entry r of every Times belongs to the same
 * round, and roundRatios pairs two commands by that index. Peak memory takes another path, through
 * a shell and a helper program, and reports failure as -1 instead of exiting.
 */
#include "Measure.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace {

struct Run {
    double wall = 0;
    double cpu = 0;
};

double seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

Run run(const std::vector<std::string>& argv, const std::filesystem::path& cwd)
{
    // Holds pointers into argv's strings, which must outlive the spawn; the list ends with a null
    // pointer.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    // Spawned, not forked: a fork copies the page tables of this process,
    // which holds the workloads' files, and would add that to every run
    // of tool and floor alike.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Changes the folder in the child only, so the benchmark's own working folder stays put.
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t child = -1;
    const bool spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    // A failed spawn skips the wait; death by a signal counts as failure too. wait4 gives the
    // usage of this child alone.
    if (!spawned || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "d88bench: %s failed\n", argv[0].c_str());
        std::exit(1);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {wall, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

}  // namespace

double timed(const std::vector<std::string>& argv, const std::filesystem::path& cwd)
{
    return run(argv, cwd).wall;
}

std::vector<Times> alternate(const std::vector<Command>& commands, int rounds, const std::filesystem::path& cwd)
{
    std::vector<Times> times(commands.size());
    const size_t count = commands.size();
    for (int round = -1; round < rounds; ++round) {
        for (size_t j = 0; j < count; ++j) {
            // With three commands, round 1 runs 1, 2, 0. The warm-up, round -1, uses round 0's
            // order.
            const Command& command = commands[(static_cast<size_t>(std::max(round, 0)) + j) % count];
            for (const std::filesystem::path& path : command.removedBefore)
                std::filesystem::remove_all(path);
            Run sum;
            for (const std::vector<std::string>& process : command.processes) {
                const Run one = run(process, command.cwd.empty() ? cwd : command.cwd);
                sum.wall += one.wall;
                sum.cpu += one.cpu;
            }
            if (round >= 0) {
                // The index comes from the command's address, so results keep the caller's order
                // despite the rotation.
                Times& mine = times[static_cast<size_t>(&command - commands.data())];
                mine.wall.push_back(sum.wall);
                mine.cpu.push_back(sum.cpu);
            }
        }
    }
    return times;
}

Ratio roundRatios(const Times& a, const Times& b)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < a.wall.size() && i < b.wall.size(); ++i)
        ratios.push_back(a.wall[i] / b.wall[i]);
    std::sort(ratios.begin(), ratios.end());
    // The quartiles by nearest rank; with no rounds, nothing to tell.
    const auto at = [&ratios](double share) {
        // With 21 ratios the quartiles are entries 5 (0.25 * 20 + 0.5 = 5.5, cut) and 15.
        return ratios.empty() ? 0.0 : ratios[static_cast<size_t>(share * static_cast<double>(ratios.size() - 1) + 0.5)];
    };
    return {median(ratios), at(0.25), at(0.75)};
}

std::string shown(const Ratio& ratio)
{
    char text[48];
    std::snprintf(text, sizeof text, "%5.2f (%.2f to %.2f)", ratio.median, ratio.low, ratio.high);
    return text;
}

namespace {

// A folder in memory (tmpfs) would leave out the disk's own costs, fsync
// above all.
bool inMemory(const std::filesystem::path& folder)
{
    constexpr long tmpfsMagic = 0x01021994;
    struct statfs info {};
    // When statfs fails, the folder counts as being on disk.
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
    // mkdtemp overwrites the X's in place, so the string then holds the created folder's path.
    std::string pattern = (base / "d88bench.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

// Sorts its own copy, leaving the caller's round order intact. An even count averages the middle
// two: 1, 2, 4, 10 gives 3.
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
    // The helper prints a number only if the program exits with 0; otherwise nothing is parsed and
    // -1 remains.
    if (pipe == nullptr || std::fscanf(pipe, "%ld", &kib) != 1)
        kib = -1;
    if (pipe != nullptr)
        pclose(pipe);
    return kib;
}

}  // namespace bench
