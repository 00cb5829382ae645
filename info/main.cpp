// d88info: reports what D88 files hold and, for the title's disks, which
// files d88extract would get in full. Writes nothing to disk.
#include "CommandLine.h"
#include "ExitStatus.h"
#include "ProgramEntry.h"
#include "SetReport.h"
#include "StandardOutput.h"
#include "SystemReason.h"

#include <cstdio>

namespace {

constexpr char usage[] =
    "Usage: d88info [--tracks] [--json] FILE.d88...\n"
    "       d88info --help | --version\n"
    "  --tracks   also list the sector IDs of every track\n"
    "  --json     write the report as one JSON document\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

struct Paths {
    const char* paths[info::maxFiles];
    int count = 0;
};

Paths given;

bool takePath(void* operands, const char* argument)
{
    Paths& files = *static_cast<Paths*>(operands);
    if (files.count == info::maxFiles)
        return false;
    files.paths[files.count++] = argument;
    return true;
}

}  // namespace

int programMain(int argc, char** argv)
{
    info::ReportOptions options;
    bool json = false;
    cli::Mistake mistake;
    cli::Request request = cli::readArguments(argc, argv, {}, {{"--tracks", &options.tracks}, {"--json", &json}},
                                              takePath, &given, mistake);
    if (mistake.kind == cli::Mistake::extraArgument)
        mistake.words = "at most 256 files at once";
    static_assert(info::maxFiles == 256, "the words give the limit");
    if (request == cli::Request::run && given.count == 0) {
        request = cli::Request::wrong;
        mistake = {cli::Mistake::missingArgument, "FILE.d88", nullptr};
    }
    if (request != cli::Request::run)
        return cli::answer(request, usage, "d88info", mistake);
    // 0 healthy, 1 a file not opened or without a D88 image, 2 damaged
    // (Report.h), the worst of them.
    const int status = info::reportFiles(given.paths, given.count, options, json);
    // A report cut short (a full disk, a closed pipe) must not pass for the
    // whole one.
    if (!fileio::flushStandardOutput()) {
        std::fprintf(stderr, "d88info: cannot write the report: %s\n", fileio::standardOutputReason());
        return cli::failure;
    }
    return status;
}
