// d88info: reports what a D88 file holds and, for the title's disks, which
// files d88extract would get in full. Writes nothing to disk.
#include "D88File.h"
#include "Report.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char usage[] =
    "Usage: d88info [--tracks] [--json] FILE.d88\n"
    "  --tracks  also list the sector IDs of every track\n"
    "  --json    write the report as one JSON document\n";

}  // namespace

int main(int argc, char** argv)
{
    info::ReportOptions options;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tracks") == 0) {
            options.tracks = true;
        } else if (std::strcmp(argv[i], "--json") == 0) {
            options.json = true;
        } else if (argv[i][0] == '-' || path != nullptr) {
            std::fputs(usage, stderr);
            return 1;
        } else {
            path = argv[i];
        }
    }
    if (path == nullptr) {
        std::fputs(usage, stderr);
        return 1;
    }
    D88File disk;
    if (!disk.open(path)) {
        std::fprintf(stderr, "d88info: cannot open %s\n", path);
        return 1;
    }
    return info::writeReport(disk, path, options);
}
