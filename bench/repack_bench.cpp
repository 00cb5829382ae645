// Measures d88repack against the floor of its work (d88bench_repack_floor:
// the same reads, the temporary file, fsync and rename, nothing else) on the
// bundled five-disk sample set, its whole FILES folder handed back with a
// tenth of the files grown by 10 % and as many bytes taken off other files of
// the same disk. Both run alternately; medians, their ratio and the repack's
// peak resident memory are printed.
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

// Grows every tenth file of each disk by 10 % and takes the same number of
// bytes off the next files of that disk, so that each disk's total stays.
void edit(const fs::path& folder)
{
    std::map<char, std::vector<fs::path>> byLetter;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "PROG")
            byLetter[entry.path().filename().string()[0]].push_back(entry.path());
    for (auto& [letter, files] : byLetter) {
        std::sort(files.begin(), files.end());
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

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s D88EXTRACT D88REPACK REPACK_FLOOR PEAK_FLOOR [REPETITIONS]\n",
                     argc > 0 ? argv[0] : "d88bench_repack");
        return 1;
    }
    const std::string extractor = fs::absolute(argv[1]).string();
    const std::string repacker = fs::absolute(argv[2]).string();
    const std::string floorProgram = fs::absolute(argv[3]).string();
    const std::string peakProgram = fs::absolute(argv[4]).string();
    const int repetitions = argc > 5 ? std::max(1, std::atoi(argv[5])) : 21;

    const fs::path scratch = bench::scratchFolder();
    const std::string in = (scratch / "sample.d88").string();
    const d88::Bytes sample = d88::build(d88::titleImages(d88::bundledSampleSet()));
    d88::writeFile(in, sample);
    bench::timed({extractor, in}, scratch);
    const fs::path folder = scratch / "FILES";
    edit(folder);
    const std::string out = (scratch / "out.d88").string();

    std::vector<double> repack;
    std::vector<double> floor;
    for (int round = -1; round < repetitions; ++round) {
        for (int which = 0; which < 2; ++which) {
            fs::remove(out);
            const bool repackNow = (which == 0) == (round % 2 == 0);
            const double seconds = repackNow ? bench::timed({repacker, in, folder.string(), "-o", out}, scratch)
                                             : bench::timed({floorProgram, in, folder.string(), out}, scratch);
            if (round >= 0)
                (repackNow ? repack : floor).push_back(seconds);
        }
    }
    fs::remove(out);
    const long peakKiB = bench::peakRssKiB(peakProgram, {repacker, in, folder.string(), "-o", out}, scratch);
    const double r = bench::median(repack);
    const double f = bench::median(floor);
    const double d88MiB = static_cast<double>(sample.size()) / (1 << 20);
    std::printf("median of %d alternating runs each\n", repetitions);
    std::printf("repack     %6.2f MB  repack %8.3f ms  floor %8.3f ms  ratio %5.2f  peak RSS %5.2f MiB"
                " (D88 file + %.2f MiB)\n",
                static_cast<double>(sample.size()) / 1e6, r * 1e3, f * 1e3, r / f,
                static_cast<double>(peakKiB) / 1024, static_cast<double>(peakKiB) / 1024 - d88MiB);
    fs::remove_all(scratch);
    return 0;
}
