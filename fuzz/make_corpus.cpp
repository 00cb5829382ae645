// Writes the fuzzer's seed corpus into a folder: a title disk set and whole
// single disks as the extractor expects them, and small damaged variants:
// cuts at several lengths and the shared list of damages
// (d88builder/DamagedInputs.h).
#include "D88Builder.h"
#include "DamagedInputs.h"
#include "TitleDisk.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

std::string folder;
int written = 0;

void seed(const std::string& name, const d88::Bytes& bytes)
{
    d88::writeFile(folder + "/" + name + ".d88", bytes);
    ++written;
}

// Drops the tracks no file reaches, keeping the tables and sound driver, so
// that the seed stays small.
d88::Image compact(const d88::TitleDisk& disk)
{
    int lastUsed = d88::fileAreaBegin(disk);
    if (!disk.files.empty()) {
        const d88::Position last = d88::layOut(disk).starts.back();
        lastUsed = last.track + 1 + static_cast<int>(disk.files.back().size() / (18 * 256));
    }
    return d88::titleImageUpTo(disk, lastUsed);
}

d88::TitleDisk smallDisk(uint8_t idByte, int files, uint32_t seedValue)
{
    std::mt19937 random(seedValue);
    d88::TitleDisk disk;
    disk.idByte = idByte;
    for (int i = 0; i < files; ++i)
        disk.files.push_back(d88::randomBytes(random, 100 + random() % 700));
    if (disk.isSystem())
        disk.soundDriver = d88::randomBytes(random, 2000);
    return disk;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argc > 0 ? argv[0] : "make_corpus");
        return 1;
    }
    folder = argv[1];
    try {
        const std::vector<d88::TitleDisk> set = d88::sampleSet(7, 0.2);
        seed("five-disk-set", d88::build(d88::titleImages(set)));
        // Whole single disks, every track kept: full disks at a fifth of the
        // set's size, which the fuzzer runs about five times as often.
        seed("whole-system-disk", d88::build(d88::titleImage(set[0])));
        seed("whole-data-disk", d88::build(d88::titleImage(set[4])));

        const d88::Image system = compact(smallDisk(0, 6, 1));
        const d88::Image data = compact(smallDisk(4, 5, 2));
        seed("system-disk", d88::build(system));
        seed("data-disk", d88::build(data));
        seed("system-and-data", d88::build({system, data}));

        d88::Bytes bytes = d88::build(data);
        for (size_t cut : {size_t{100}, size_t{700}, size_t{1000}, bytes.size() / 2, bytes.size() - 10})
            seed("cut-" + std::to_string(cut), d88::cutShort(bytes, cut));

        for (const d88::Damage& damage : d88::damages())
            seed(damage.name, damage.make(damage.onSystemDisk ? system : data));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_corpus: %s\n", error.what());
        return 1;
    }
    std::printf("%d seeds in %s\n", written, folder.c_str());
    return 0;
}
