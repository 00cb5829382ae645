// Measures d88extract against the I/O floor of its work: a process that
// reads the same D88 file once from start to end and makes the same file
// writes, with the same names and bytes, known in advance. Both run
// alternately in the same conditions; medians and their ratio are printed,
// with the peak resident memory of the extraction.
//
// Usage: d88bench D88EXTRACT [REPETITIONS]
#include "D88Builder.h"
#include "TitleDisk.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct OutputFile {
    std::string name;
    d88::Bytes bytes;
};

struct Workload {
    std::string label;
    std::string d88Path;
    size_t d88Size = 0;
    std::vector<OutputFile> writes;  // in the order the extractor makes them
};

Workload makeWorkload(const std::string& label, const std::vector<d88::TitleDisk>& disks, const fs::path& folder)
{
    Workload work;
    work.label = label;
    std::vector<d88::Image> images;
    for (const d88::TitleDisk& disk : disks) {
        images.push_back(d88::titleImage(disk));
        for (auto& [name, bytes] : d88::expectedFiles(disk))
            work.writes.push_back({name, bytes});
    }
    const d88::Bytes file = d88::build(images);
    work.d88Path = (folder / (label + ".d88")).string();
    work.d88Size = file.size();
    d88::writeFile(work.d88Path, file);
    return work;
}

struct Sample {
    double seconds;
    long peakKiB;
};

// Waits for the child and times it from the given start.
Sample finish(pid_t child, std::chrono::steady_clock::time_point start)
{
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "d88bench: a measured process failed\n");
        std::exit(1);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {seconds, usage.ru_maxrss};
}

Sample runExtractor(const std::string& extractor, const Workload& work, const fs::path& out)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull < 0 || dup2(devnull, 1) < 0 || chdir(out.c_str()) != 0)
            _exit(127);
        execl(extractor.c_str(), extractor.c_str(), work.d88Path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return finish(child, start);
}

Sample runFloor(const Workload& work, const fs::path& out)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(out.c_str()) != 0 || mkdir("FILES", 0777) != 0 || chdir("FILES") != 0)
            _exit(127);
        // Read the D88 file once, start to end.
        static char buffer[1 << 16];
        const int in = open(work.d88Path.c_str(), O_RDONLY);
        size_t total = 0;
        for (ssize_t got; (got = read(in, buffer, sizeof buffer)) > 0;)
            total += static_cast<size_t>(got);
        if (in < 0 || total != work.d88Size)
            _exit(126);
        close(in);
        for (const OutputFile& file : work.writes) {
            const int fd = open(file.name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (fd < 0 || write(fd, file.bytes.data(), file.bytes.size()) != static_cast<ssize_t>(file.bytes.size()))
                _exit(125);
            close(fd);
        }
        _exit(0);
    }
    return finish(child, start);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void measure(const std::string& extractor, const Workload& work, int repetitions, const fs::path& scratch)
{
    std::vector<double> extraction;
    std::vector<double> floor;
    long peakKiB = 0;
    // One unmeasured round of each warms the page cache.
    for (int round = -1; round < repetitions; ++round) {
        for (int which = 0; which < 2; ++which) {
            const fs::path out = scratch / "out";
            fs::remove_all(out);
            fs::create_directory(out);
            // Alternate which goes first, so neither always follows the other.
            const bool extractNow = (which == 0) == (round % 2 == 0);
            const Sample sample = extractNow ? runExtractor(extractor, work, out) : runFloor(work, out);
            if (round < 0)
                continue;
            if (extractNow) {
                extraction.push_back(sample.seconds);
                peakKiB = std::max(peakKiB, sample.peakKiB);
            } else {
                floor.push_back(sample.seconds);
            }
        }
    }
    fs::remove_all(scratch / "out");
    const double e = median(extraction);
    const double f = median(floor);
    std::printf("%-10s %6.2f MB  %4zu files  extraction %8.3f ms  floor %8.3f ms  ratio %5.2f  peak RSS %5.2f MiB\n",
                work.label.c_str(), static_cast<double>(work.d88Size) / 1e6, work.writes.size(), e * 1e3, f * 1e3,
                e / f, static_cast<double>(peakKiB) / 1024);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s D88EXTRACT [REPETITIONS]\n", argc > 0 ? argv[0] : "d88bench");
        return 1;
    }
    const std::string extractor = fs::absolute(argv[1]).string();
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;

    std::string pattern = (fs::temp_directory_path() / "d88bench.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path scratch = pattern;

    // (a) a five-disk set with full file areas.
    const Workload fiveDisks = makeWorkload("five-disk", d88::sampleSet(1, 1.0), scratch);
    // (b) 64 images, the most a D88 file holds: sets of varied disks in turn.
    std::vector<d88::TitleDisk> many;
    for (uint32_t set = 0; many.size() < 64; ++set)
        for (d88::TitleDisk& disk : d88::sampleSet(100 + set, 1.0))
            if (many.size() < 64)
                many.push_back(std::move(disk));
    const Workload sixtyFour = makeWorkload("64-image", many, scratch);

    std::printf("median of %d alternating runs each\n", repetitions);
    measure(extractor, fiveDisks, repetitions, scratch);
    measure(extractor, sixtyFour, std::max(1, repetitions / 3), scratch);
    fs::remove_all(scratch);
    return 0;
}
