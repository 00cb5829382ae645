// Writes a synthetic five-disk set of the title's disks (a system disk and
// data disks 1..4, generated contents) as one D88 file, to try d88extract on.
// With --images 64: sets of full disks in turn up to 64 images, the most a
// D88 file holds (the benchmark's large file). With --edge-cases: a data
// disk 1 whose second file has length 0 at a sector boundary (d88extract
// writes no file for it, and nothing is lost), then a data disk 2 whose
// file table lists no files (as a blank disk's), for the page's test.
#include "TitleDisk.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

std::vector<d88::TitleDisk> edgeCases()
{
    d88::TitleDisk withEmptyFile = d88::randomDisk(3, {256, 0, 300});
    d88::TitleDisk listsNoFiles;
    listsNoFiles.idByte = 4;
    return {withEmptyFile, listsNoFiles};
}

}  // namespace

int main(int argc, char** argv)
{
    const bool many = argc == 4 && std::strcmp(argv[2], "--images") == 0;
    const bool edges = argc == 3 && std::strcmp(argv[2], "--edge-cases") == 0;
    if (argc != 2 && !many && !edges) {
        std::fprintf(stderr, "usage: %s OUTPUT.d88 [--images COUNT | --edge-cases]\n", argc > 0 ? argv[0] : "make_sample");
        return 1;
    }
    try {
        const std::vector<d88::TitleDisk> disks = many    ? d88::largeSet(static_cast<size_t>(std::atoi(argv[3])))
                                                  : edges ? edgeCases()
                                                          : d88::bundledSampleSet();
        d88::writeFile(argv[1], d88::build(d88::titleImages(disks)));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_sample: %s\n", error.what());
        return 1;
    }
    return 0;
}
