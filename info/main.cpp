// d88info: reports what a D88 file holds and, for the title's disks, which
// files d88extract would get in full. Writes nothing to disk.
#include "CommandLine.h"
#include "D88File.h"
#include "ExitStatus.h"
#include "ProgramEntry.h"
#include "Report.h"
#include "StandardOutput.h"
#include "Streams.h"
#include "SystemReason.h"

#include <cstdio>
#include <csignal>

namespace {

constexpr char usage[] =
    "Usage: d88info [--tracks] [--json] FILE.d88\n"
    "       d88info --help | --version\n"
    "  --tracks   also list the sector IDs of every track\n"
    "  --json     write the report as one JSON document\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

// The one FILE; a second is one too many.
bool takePath(void* operand, const char* argument)
{
    const char*& path = *static_cast<const char**>(operand);
    if (path != nullptr)
        return false;
    path = argument;
    return true;
}

}  // namespace

int programMain(int argc, char** argv)
{
#ifdef SIGXFSZ
    // Under a file size limit (ulimit -f) a write then fails, as on a full
    // disk, and is reported, instead of ending the program mid-file.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    info::ReportOptions options;
    const char* path = nullptr;
    cli::Request request = cli::readArguments(argc, argv, {}, {{"--tracks", &options.tracks}, {"--json", &options.json}},
                                              takePath, &path);
    if (request == cli::Request::run && path == nullptr)
        request = cli::Request::wrong;
    if (request != cli::Request::run)
        return cli::answer(request, usage, "d88info");
    // The reader opens the file itself (diskimage/ stands below the file
    // layer); the layer gives the system's words for why it could not.
    D88File disk;
    if (!disk.openStream(fileio::openStream(path, "rb"))) {
        std::fprintf(stderr, "d88info: cannot open %s: %s\n", path, fileio::systemReason());
        return cli::failure;
    }
    // 0 healthy, 1 no D88 image, 2 damaged (Report.h).
    const int status = info::writeReport(disk, path, options);
    // A report cut short (a full disk, a closed pipe) must not pass for the
    // whole one.
    if (!fileio::flushStandardOutput()) {
        std::fprintf(stderr, "d88info: cannot write the report: %s\n", fileio::standardOutputReason());
        return cli::failure;
    }
    return status;
}
