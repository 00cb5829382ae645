// Writes a synthetic five-disk set of the title's disks (a system disk and
// data disks 1..4, generated contents) as one D88 file, to try d88extract on.
// With --images 64: sets of full disks in turn up to 64 images, the most a
// D88 file holds (the benchmark's large file).
#include "TitleDisk.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

int main(int argc, char** argv)
{
    const bool many = argc == 4 && std::strcmp(argv[2], "--images") == 0;
    if (argc != 2 && !many) {
        std::fprintf(stderr, "usage: %s OUTPUT.d88 [--images COUNT]\n", argc > 0 ? argv[0] : "make_sample");
        return 1;
    }
    try {
        const std::vector<d88::TitleDisk> disks =
            many ? d88::largeSet(static_cast<size_t>(std::atoi(argv[3]))) : d88::bundledSampleSet();
        d88::writeFile(argv[1], d88::build(d88::titleImages(disks)));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_sample: %s\n", error.what());
        return 1;
    }
    return 0;
}
