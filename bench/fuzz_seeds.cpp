// Writes the inputs on which the fuzz target's speed is measured: the
// bundled sample set as one D88 file, each of its five disks as a D88 file
// of its own, and disks of other systems (d88builder/ForeignDisks.h).
//
// Usage: d88bench_fuzz_seeds FOLDER
#include "D88Builder.h"
#include "ForeignDisks.h"
#include "TitleDisk.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argc > 0 ? argv[0] : "d88bench_fuzz_seeds");
        return 1;
    }
    const std::string folder = argv[1];
    const std::vector<d88::TitleDisk> set = d88::bundledSampleSet();
    d88::writeFile(folder + "/sample-set.d88", d88::build(d88::titleImages(set)));
    int n = 0;
    for (const d88::TitleDisk& disk : set)
        d88::writeFile(folder + "/sample-disk-" + std::to_string(++n) + ".d88", d88::build({d88::titleImage(disk)}));
    n = 0;
    for (const d88::ForeignDisk& disk : d88::foreignDisks())
        d88::writeFile(folder + "/other-system-" + std::to_string(++n) + ".d88", d88::build({disk.image}));
    return 0;
}
