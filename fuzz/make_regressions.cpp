// The damaged D88 files of fuzz/regressions that are made with the builder,
// each named for the one fault it holds. Writes them into a folder, or with
// --check compares them with the files already there (the folder may hold
// other inputs too: minimised fuzzer findings, kept as they were found).
#include "D88Builder.h"
#include "TitleDisk.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using d88::Bytes;
using d88::Image;

// Data disk 1 with three files in track index 1; no track beyond it.
d88::TitleDisk dataDisk()
{
    std::mt19937 random(13);
    d88::TitleDisk disk;
    disk.idByte = 3;
    for (size_t size : {200, 900, 1500})
        disk.files.push_back(d88::randomBytes(random, size));
    return disk;
}

Image compactData() { return d88::titleImageUpTo(dataDisk(), 1); }

Image compactSystem()
{
    std::mt19937 random(17);
    d88::TitleDisk disk;
    disk.idByte = 0;
    disk.soundDriver = d88::randomBytes(random, 3000);
    disk.files.push_back(d88::randomBytes(random, 700));
    return d88::titleImageUpTo(disk, 9);
}

std::vector<std::pair<std::string, Bytes>> regressions()
{
    std::vector<std::pair<std::string, Bytes>> inputs;
    const Image data = compactData();
    const size_t dataSize = d88::build(data).size();

    inputs.emplace_back("header-cut-short.d88", d88::cutShort(d88::build({data, data}), dataSize + 300));
    inputs.emplace_back("no-whole-header.d88", d88::cutShort(d88::build(data), 300));

    Image image = data;
    image.trackOffsets[1] = static_cast<uint32_t>(dataSize + 4096);
    image.diskSize = static_cast<uint32_t>(dataSize + 8192);
    inputs.emplace_back("track-table-points-past-the-file.d88", d88::build(image));

    image = data;
    image.trackOffsets[0] = 0xFFFFFF00u;
    image.trackOffsets[1] = 0x7FFFFFFFu;
    inputs.emplace_back("negative-and-huge-track-offsets.d88", d88::build(image));

    image = data;
    image.tracks[1].sectors.back().dataLength = 0xFFFF;
    inputs.emplace_back("record-length-runs-past-the-end.d88", d88::build(image));

    image = data;
    image.tracks[0].sectors[0].data.resize(128);
    inputs.emplace_back("table-sector-of-128-bytes.d88", d88::build(image));

    image = data;
    image.tracks[0].sectors[0].n = 2;
    inputs.emplace_back("table-sector-of-size-code-2.d88", d88::build(image));

    image = data;
    image.tracks[1].sectors[0].count = 0;
    inputs.emplace_back("sector-count-0.d88", d88::build(image));

    // A file from sector 18 of track index 79 to "sector 200" of it: the run
    // goes on into track indexes 80 and up, which the image holds.
    image = data;
    const uint8_t positions[] = {0xA7, 18, 0x00, 0xA7, 200, 0x10, 0xFF};
    std::copy(std::begin(positions), std::end(positions), image.tracks[0].sectors[0].data.begin());
    for (int t = 79; t < 84; ++t)
        image.tracks[t] = d88::Track::uniform(t / 2, t % 2, 18, 1, static_cast<uint8_t>(t));
    inputs.emplace_back("run-beyond-track-index-79.d88", d88::build(image));

    image = data;
    image.diskSize = 0;
    inputs.emplace_back("disk-size-0.d88", d88::build(image));

    image = data;
    image.diskSize = 0x80000000u;
    inputs.emplace_back("disk-size-2-gib.d88", d88::build({image, data}));

    image = compactSystem();
    image.tracks.erase(48);
    inputs.emplace_back("system-disk-without-its-second-table.d88", d88::build(image));

    image = compactSystem();
    image.trackOrder = {0, 1, 2, 3, 4, 48, 9, 5, 6, 7, 8};
    const Bytes system = d88::build(image);
    inputs.emplace_back("sound-driver-cut-short.d88", d88::cutShort(system, system.size() - 2000));
    return inputs;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: %s [--check] FOLDER\n", argc > 0 ? argv[0] : "make_regressions");
        return 1;
    }
    const std::string folder = argv[argc - 1];
    int mismatches = 0;
    try {
        for (const auto& [name, bytes] : regressions()) {
            const std::string path = folder + "/" + name;
            if (!check) {
                d88::writeFile(path, bytes);
                continue;
            }
            const bool found = std::filesystem::exists(path);
            if (!found || d88::readFile(path) != bytes) {
                std::fprintf(stderr, "%s: %s\n", path.c_str(), found ? "differs from what the builder makes" : "missing");
                ++mismatches;
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_regressions: %s\n", error.what());
        return 1;
    }
    return mismatches == 0 ? 0 : 1;
}
