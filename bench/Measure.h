// Timing programs for the benchmarks: each run is a process of its own,
// started in a given folder with standard output discarded.
#ifndef D88EXTRACT_BENCH_MEASURE_H
#define D88EXTRACT_BENCH_MEASURE_H

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// Seconds argv takes in folder cwd; exits the benchmark if it fails.
double timed(const std::vector<std::string>& argv, const std::filesystem::path& cwd);

double median(std::vector<double> values);

// One command of an alternating measurement: the processes it runs one after
// the other (their times add up), and what to clear before each run, untimed.
struct Command {
    std::string label;
    std::vector<std::vector<std::string>> processes;
    std::vector<std::filesystem::path> removedBefore;
    std::filesystem::path cwd;  // where its processes run; empty: alternate's folder
};

// Each command's wall and CPU (user + system) seconds, one per round.
struct Times {
    std::vector<double> wall, cpu;
};

// Runs the commands round-robin in folder cwd, the order rotated each round,
// rounds times after one unmeasured warm-up round (the page cache): the
// machine's noise falls on all of them alike. Exits the benchmark if one fails.
std::vector<Times> alternate(const std::vector<Command>& commands, int rounds, const std::filesystem::path& cwd);

// The per-round ratios of a's wall times to b's: their median, and the
// first and third quartiles, between which half the rounds lie. On a host
// whose load moves, the spread tells a ratio near a bar from the noise.
struct Ratio {
    double median, low, high;
};
Ratio roundRatios(const Times& a, const Times& b);
// "1.26 (1.18 to 1.35)"
std::string shown(const Ratio& ratio);

// A new private folder under the system's temporary folder, or under the
// working folder when that one is in memory (tmpfs): the benchmarks time
// writes to a disk. Exits the benchmark if none can be made.
std::filesystem::path scratchFolder();

// Peak resident memory of argv in KiB, measured by d88bench_floor --peak-rss
// (a small process, so that the benchmark's own size does not count); -1
// when it cannot be told.
long peakRssKiB(const std::string& floorProgram, const std::vector<std::string>& argv,
                const std::filesystem::path& cwd);

}  // namespace bench

#endif
