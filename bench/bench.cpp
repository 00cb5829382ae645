// Measures d88extract against the I/O floor of its work: a process that
// reads the same D88 file once from start to end and makes the same file
// writes, with the same names and bytes, known in advance. Both run
// alternately in the same conditions; medians and their ratio are printed,
// with the peak resident memory of the extraction.
//
// Usage: d88bench D88EXTRACT FLOOR [REPETITIONS]   (FLOOR: d88bench_floor)
#include "D88Builder.h"
#include "Measure.h"
#include "TitleDisk.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using bench::median;
using bench::timed;

struct Workload {
    std::string label;
    std::string d88Path;
    size_t d88Size = 0;
    size_t files = 0;
    std::string planPath;  // the writes, in the order the extractor makes them
};

void appendU32(d88::Bytes& out, size_t value)
{
    out.resize(out.size() + 4);
    d88::putLe32(out, out.size() - 4, static_cast<uint32_t>(value));
}

Workload makeWorkload(const std::string& label, const std::vector<d88::TitleDisk>& disks, const fs::path& folder)
{
    Workload work;
    work.label = label;
    std::vector<d88::Image> images;
    d88::Bytes plan;
    appendU32(plan, 0);
    for (const d88::TitleDisk& disk : disks) {
        images.push_back(d88::titleImage(disk));
        for (auto& [name, bytes] : d88::expectedFiles(disk)) {
            plan.push_back(static_cast<uint8_t>(name.size()));
            plan.insert(plan.end(), name.begin(), name.end());
            appendU32(plan, bytes.size());
            plan.insert(plan.end(), bytes.begin(), bytes.end());
            ++work.files;
        }
    }
    d88::putLe32(plan, 0, static_cast<uint32_t>(work.files));
    const d88::Bytes file = d88::build(images);
    work.d88Path = (folder / (label + ".d88")).string();
    work.d88Size = file.size();
    d88::writeFile(work.d88Path, file);
    work.planPath = (folder / (label + ".plan")).string();
    d88::writeFile(work.planPath, plan);
    return work;
}

void measure(const std::string& extractor, const std::string& floorProgram, const Workload& work, int repetitions,
             const fs::path& scratch)
{
    const fs::path out = scratch / "out";
    const auto fresh = [&] {
        fs::remove_all(out);
        fs::create_directory(out);
    };
    std::vector<double> extraction;
    std::vector<double> floor;
    // One unmeasured round of each warms the page cache.
    for (int round = -1; round < repetitions; ++round) {
        for (int which = 0; which < 2; ++which) {
            fresh();
            // Alternate which goes first, so neither always follows the other.
            const bool extractNow = (which == 0) == (round % 2 == 0);
            const double seconds = extractNow ? timed({extractor, work.d88Path}, out)
                                              : timed({floorProgram, work.d88Path, work.planPath, out.string()}, out);
            if (round >= 0)
                (extractNow ? extraction : floor).push_back(seconds);
        }
    }
    fresh();
    const long peakKiB = bench::peakRssKiB(floorProgram, {extractor, work.d88Path}, out);
    fs::remove_all(out);
    const double e = median(extraction);
    const double f = median(floor);
    std::printf("%-10s %6.2f MB  %4zu files  extraction %8.3f ms  floor %8.3f ms  ratio %5.2f  peak RSS %5.2f MiB\n",
                work.label.c_str(), static_cast<double>(work.d88Size) / 1e6, work.files, e * 1e3, f * 1e3, e / f,
                static_cast<double>(peakKiB) / 1024);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s D88EXTRACT FLOOR [REPETITIONS]\n", argc > 0 ? argv[0] : "d88bench");
        return 1;
    }
    const std::string extractor = fs::absolute(argv[1]).string();
    const std::string floorProgram = fs::absolute(argv[2]).string();
    const int repetitions = argc > 3 ? std::max(1, std::atoi(argv[3])) : 21;

    const fs::path scratch = bench::scratchFolder();

    // (a) a five-disk set with full file areas.
    const Workload fiveDisks = makeWorkload("five-disk", d88::sampleSet(1, 1.0), scratch);
    // (b) 64 images, the most a D88 file holds: sets of varied disks in turn.
    const Workload sixtyFour = makeWorkload("64-image", d88::largeSet(64), scratch);

    std::printf("median of %d alternating runs each\n", repetitions);
    measure(extractor, floorProgram, fiveDisks, repetitions, scratch);
    measure(extractor, floorProgram, sixtyFour, std::max(1, repetitions / 3), scratch);
    fs::remove_all(scratch);
    return 0;
}
