// Measures d88repack against the floor of its work (d88bench_repack_floor,
// in C: exactly the reads, the temporary file, its read-back, fsync and
// renames that d88repack must do, nothing else) on four workloads:
//   (a) the bundled sample set, its whole FILES folder handed back unchanged;
//   (b) the same with a tenth of the files grown by 10 % and as many bytes
//       taken off later files of the same disk;
//   (c) the 64-image file, its FILES folder handed back unchanged;
//   (d) the sample set with --grow, six files grown by 4 KiB into the free
//       space after their disk's last file.
// Repack and floor run alternately, in a folder on disk (not in memory);
// medians, their ratio and the repack's peak resident memory are printed.
//
// Usage: d88bench_repack D88EXTRACT D88REPACK REPACK_FLOOR PEAK_FLOOR [REPETITIONS]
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

void measure(const Programs& programs, const Workload& work, int repetitions, const fs::path& scratch)
{
    const fs::path place = scratch / work.name;
    fs::create_directory(place);
    const std::string in = (place / "in.d88").string();
    const d88::Bytes image = d88::build(d88::titleImages(work.disks));
    d88::writeFile(in, image);
    bench::timed({programs.extractor, in}, place);
    const fs::path folder = place / "FILES";
    if (work.edit != nullptr)
        work.edit(folder);
    const std::string out = (place / "out.d88").string();
    std::vector<std::string> repackArgs{programs.repacker, in, folder.string(), "-o", out};
    if (work.grow)
        repackArgs.push_back("--grow");

    std::vector<double> repack;
    std::vector<double> floor;
    // One unmeasured round of each warms the page cache.
    for (int round = -1; round < repetitions; ++round) {
        for (int which = 0; which < 2; ++which) {
            fs::remove(out);
            // Alternate which goes first, so neither always follows the other.
            const bool repackNow = (which == 0) == (round % 2 == 0);
            const double seconds = repackNow ? bench::timed(repackArgs, place)
                                             : bench::timed({programs.floor, in, folder.string(), out}, place);
            if (round >= 0)
                (repackNow ? repack : floor).push_back(seconds);
        }
    }
    fs::remove(out);
    const long peakKiB = bench::peakRssKiB(programs.peak, repackArgs, place);
    fs::remove_all(place);
    const double r = bench::median(repack);
    const double f = bench::median(floor);
    const double inMiB = static_cast<double>(image.size()) / (1 << 20);
    const double peakMiB = static_cast<double>(peakKiB) / 1024;
    std::printf("%-40s %6.2f MB  repack %8.3f ms  floor %8.3f ms  ratio %5.2f  peak RSS %6.2f MiB (IN + %.2f MiB)\n",
                work.label.c_str(), static_cast<double>(image.size()) / 1e6, r * 1e3, f * 1e3, r / f, peakMiB,
                peakMiB - inMiB);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s D88EXTRACT D88REPACK REPACK_FLOOR PEAK_FLOOR [REPETITIONS]\n",
                     argc > 0 ? argv[0] : "d88bench_repack");
        return 1;
    }
    Programs programs;
    programs.extractor = fs::absolute(argv[1]).string();
    programs.repacker = fs::absolute(argv[2]).string();
    programs.floor = fs::absolute(argv[3]).string();
    programs.peak = fs::absolute(argv[4]).string();
    const int repetitions = argc > 5 ? std::max(1, std::atoi(argv[5])) : 21;

    const std::vector<Workload> workloads{
        {"a", "(a) sample set, FILES unchanged", d88::bundledSampleSet(), nullptr, false},
        {"b", "(b) sample set, files grown and shrunk", d88::bundledSampleSet(), growAndShrink, false},
        {"c", "(c) 64 images, FILES unchanged", d88::largeSet(64), nullptr, false},
        {"d", "(d) sample set, --grow, six files +4 KiB", d88::bundledSampleSet(), growSix, true},
    };
    const fs::path scratch = bench::scratchFolder();
    std::printf("d88repack against its I/O floor, median of %d alternating runs each\n", repetitions);
    for (const Workload& work : workloads)
        measure(programs, work, repetitions, scratch);
    fs::remove_all(scratch);
    return 0;
}
