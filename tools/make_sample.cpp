// Writes a synthetic five-disk set of the title's disks (a system disk and
// data disks 1..4, generated contents) as one D88 file, to try d88extract on.
#include "TitleDisk.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.d88\n", argc > 0 ? argv[0] : "make_sample");
        return 1;
    }
    try {
        std::vector<d88::Image> images;
        for (const d88::TitleDisk& disk : d88::sampleSet(1989))
            images.push_back(d88::titleImage(disk));
        d88::writeFile(argv[1], d88::build(images));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_sample: %s\n", error.what());
        return 1;
    }
    return 0;
}
