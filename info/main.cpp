// d88info: reports what a D88 file holds and, for the title's disks, which
// files d88extract would get in full. Writes nothing to disk.
#include "D88File.h"
#include "Report.h"

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>

#ifndef D88EXTRACT_VERSION
#error "D88EXTRACT_VERSION must give the project's version"
#endif

namespace {

constexpr char usage[] =
    "Usage: d88info [--tracks] [--json] FILE.d88\n"
    "       d88info --help | --version\n"
    "  --tracks   also list the sector IDs of every track\n"
    "  --json     write the report as one JSON document\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

}  // namespace

int main(int argc, char** argv)
{
#ifdef SIGXFSZ
    // Under a file size limit (ulimit -f) a write then fails, as on a full
    // disk, and is reported, instead of ending the program mid-file.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    info::ReportOptions options;
    const char* path = nullptr;
    // As with getopt, --help and --version act where they stand: a wrong
    // argument before them is still an error, anything after them is not read.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(usage, stdout);
            return 0;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("d88info " D88EXTRACT_VERSION);
            return 0;
        } else if (std::strcmp(argv[i], "--tracks") == 0) {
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
        std::fprintf(stderr, "d88info: cannot open %s: %s\n", path, std::strerror(errno));
        return 1;
    }
    const int status = info::writeReport(disk, path, options);
    // A report cut short (a full disk, a closed pipe) must not pass for the
    // whole one.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "d88info: cannot write the report: %s\n", std::strerror(errno));
        return 1;
    }
    return status;
}
