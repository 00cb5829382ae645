// Measures d88repack against the floor of its work (bench/repack_floor.c,
// run with -D -R: one read of IN, one read per title file, one write of a
// temporary file, fsync, one read back and compare, rename, fsync of the
// folder; in C, plainly static, nothing else) on four workloads:
//   (a) the bundled sample set, its whole FILES folder handed back unchanged;
//   (b) the same with a tenth of the files grown by 10 % and as many bytes
//       taken off later files of the same disk;
//   (c) the 64-image file, its FILES folder handed back unchanged;
//   (d) the sample set with --grow, six files grown by 4 KiB into the free
//       space after their disk's last file.
// Repack and floor run alternately, in a folder on disk (not in memory);
// medians, the median of the rounds' ratios with their first and third
// quartiles and the repack's peak resident memory are printed. Exits 2 when
// d88repack takes more than twice its floor.
//
// Usage: d88bench_repack D88EXTRACT D88REPACK REPACK_FLOOR PEAK_FLOOR [REPETITIONS [KEEP_FOLDER]]
//        (PEAK_FLOOR: d88bench_floor, which measures peak memory)
#include "D88Builder.h"
#include "Measure.h"
#include "TitleDisk.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> handedFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "PROG")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Grows every tenth file of each disk by 10 % and takes the same number of
// bytes off the next files of that disk, so that each disk's total stays.
void growAndShrink(const fs::path& folder)
{
    std::map<char, std::vector<fs::path>> byLetter;
    for (const fs::path& file : handedFiles(folder))
        byLetter[file.filename().string()[0]].push_back(file);
    for (auto& [letter, files] : byLetter) {
        for (size_t i = 0; i + 1 < files.size(); i += 10) {
            d88::Bytes grown = d88::readFile(files[i].string());
            size_t extra = grown.size() / 10;
            grown.resize(grown.size() + extra, 0x20);
            d88::writeFile(files[i].string(), grown);
            for (size_t j = i + 1; j < files.size() && extra > 0; ++j) {
                d88::Bytes shrunk = d88::readFile(files[j].string());
                const size_t cut = std::min(extra, shrunk.size() / 2);
                shrunk.resize(shrunk.size() - cut);
                extra -= cut;
                d88::writeFile(files[j].string(), shrunk);
            }
        }
    }
}

// Grows six files, spread over the disks in the order of their names, by
// 4 KiB each.
void growSix(const fs::path& folder)
{
    const std::vector<fs::path> files = handedFiles(folder);
    for (size_t i = 0; i < 6; ++i) {
        const fs::path& file = files[i * files.size() / 6];
        d88::Bytes grown = d88::readFile(file.string());
        grown.resize(grown.size() + 4096, 0x20);
        d88::writeFile(file.string(), grown);
    }
}

struct Workload {
    std::string name;  // its folder's name
    std::string label;
    std::vector<d88::TitleDisk> disks;
    void (*edit)(const fs::path& folder);  // nullptr: FILES handed back as extracted
    bool grow;
};

struct Programs {
    std::string extractor, repacker, floor, peak;
};

// Twice the floor is no noise but a path gone wrong: the benchmark fails.
constexpr double brokenRatio = 2.0;

// Lays out the workload in place (IN, its FILES edited), and returns the
// arguments of d88repack on it.
std::vector<std::string> prepare(const Programs& programs, const Workload& work, const fs::path& place)
{
    fs::create_directories(place);
    const std::string in = (place / "in.d88").string();
    d88::writeFile(in, d88::build(d88::titleImages(work.disks)));
    bench::timed({programs.extractor, in}, place);
    if (work.edit != nullptr)
        work.edit(place / "FILES");
    std::vector<std::string> repackArgs{programs.repacker, in, (place / "FILES").string(), "-o",
                                        (place / "out.d88").string()};
    if (work.grow)
        repackArgs.push_back("--grow");
    return repackArgs;
}

// Prints the figures of one workload; false when d88repack is more than
// twice its floor.
bool measure(const Programs& programs, const Workload& work, int repetitions, const fs::path& place)
{
    const std::vector<std::string> repackArgs = prepare(programs, work, place);
    const std::string in = repackArgs[1];
    const fs::path out = place / "out.d88";
    const fs::path floorOut = place / "floor.d88";
    const std::vector<bench::Command> commands{
        {"floor", {{programs.floor, in, (place / "FILES").string(), floorOut.string(), "-D", "-R"}}, {floorOut}, {}},
        {"d88repack", {repackArgs}, {out}, {}},
    };
    const std::vector<bench::Times> times = bench::alternate(commands, repetitions, place);
    fs::remove(out);
    const long peakKiB = bench::peakRssKiB(programs.peak, repackArgs, place);
    fs::remove(out);
    const double inMiB = static_cast<double>(fs::file_size(in)) / (1 << 20);
    const double peakMiB = static_cast<double>(peakKiB) / 1024;
    const bench::Ratio ratio = bench::roundRatios(times[1], times[0]);
    std::printf("%-42s %5.2f MB  d88repack %7.3f ms (CPU %6.3f)  floor %7.3f ms (CPU %6.3f)  ratio %s  "
                "peak RSS IN + %.2f MiB\n",
                work.label.c_str(), inMiB * (1 << 20) / 1e6, bench::median(times[1].wall) * 1e3,
                bench::median(times[1].cpu) * 1e3, bench::median(times[0].wall) * 1e3,
                bench::median(times[0].cpu) * 1e3, bench::shown(ratio).c_str(), peakMiB - inMiB);
    return ratio.median <= brokenRatio;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s D88EXTRACT D88REPACK REPACK_FLOOR PEAK_FLOOR [REPETITIONS [KEEP_FOLDER]]\n",
                     argc > 0 ? argv[0] : "d88bench_repack");
        return 1;
    }
    Programs programs;
    programs.extractor = fs::absolute(argv[1]).string();
    programs.repacker = fs::absolute(argv[2]).string();
    programs.floor = fs::absolute(argv[3]).string();
    programs.peak = fs::absolute(argv[4]).string();
    const int repetitions = argc > 5 ? std::max(1, std::atoi(argv[5])) : 21;
    // KEEP_FOLDER: the workloads are laid out there and left, for a profiler.
    const bool keep = argc > 6;

    const std::vector<Workload> workloads{
        {"a", "(a) sample set, FILES unchanged", d88::bundledSampleSet(), nullptr, false},
        {"b", "(b) sample set, files grown and shrunk", d88::bundledSampleSet(), growAndShrink, false},
        {"c", "(c) 64 images, FILES unchanged", d88::largeSet(64), nullptr, false},
        {"d", "(d) sample set, --grow, six files +4 KiB", d88::bundledSampleSet(), growSix, true},
    };
    const fs::path scratch = keep ? fs::absolute(argv[6]) : bench::scratchFolder();
    std::printf("d88repack against the I/O floor (bench/repack_floor.c, -D -R), %d alternating rounds, medians; "
                "ratio: median of the rounds' ratios (first to third quartile)\n",
                repetitions);
    bool sound = true;
    for (const Workload& work : workloads)
        sound = measure(programs, work, repetitions, scratch / work.name) && sound;
    if (!keep)
        fs::remove_all(scratch);
    if (!sound)
        std::fprintf(stderr, "d88bench_repack: d88repack took more than %.0f times its floor\n", brokenRatio);
    return sound ? 0 : 2;
}
