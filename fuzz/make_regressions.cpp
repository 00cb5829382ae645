// The damaged D88 files of fuzz/regressions that are made with the builder:
// the shared list of damages (d88builder/DamagedInputs.h), each file named
// for the one fault it holds. Writes them into a folder, or with
// --check compares them with the files already there (the folder may hold
// other inputs too: minimised fuzzer findings, kept as they were found).
#include "D88Builder.h"
#include "DamagedInputs.h"
#include "TitleDisk.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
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

// Every damage of the shared list, made on the data or the system disk above.
std::vector<std::pair<std::string, Bytes>> regressions()
{
    std::vector<std::pair<std::string, Bytes>> inputs;
    const Image data = compactData();
    const Image system = compactSystem();
    for (const d88::Damage& damage : d88::damages())
        inputs.emplace_back(damage.name + ".d88", damage.make(damage.onSystemDisk ? system : data));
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
