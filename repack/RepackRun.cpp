#include "RepackRun.h"

#include "Changed.h"
#include "D88File.h"
#include "Disks.h"
#include "HandedFiles.h"
#include "Platform.h"
#include "Repack.h"
#include "SafeWrite.h"
#include "Wording.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#ifndef D88EXTRACT_VERSION
#error "D88EXTRACT_VERSION must give the project's version"
#endif

namespace {

constexpr int written = repack::exitStatus(repack::Status::written);
constexpr int failed = repack::exitStatus(repack::Status::failed);

constexpr char usage[] =
    "Usage: d88repack IN.d88 FOLDER -o OUT.d88 [--grow] [--force] [--dry-run]\n"
    "       d88repack --help | --version\n"
    "  FOLDER     files named as d88extract names them (PROG, A00..E83)\n"
    "  -o OUT     the D88 file to write; IN is never changed\n"
    "  --grow     let files use the unused sectors after a disk's last file\n"
    "  --force    replace OUT if it exists\n"
    "  --dry-run  print what would change, write nothing\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

struct Arguments {
    const char* in = nullptr;
    const char* folder = nullptr;
    const char* out = nullptr;
    repack::Options options;
    bool force = false;
    bool dryRun = false;
};

enum class Request { repack, help, version, wrong };

// As with getopt, --help and --version act where they stand: a wrong
// argument before them is still an error, anything after them is not read.
Request parse(int argc, const char* const* argv, Arguments& args)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0)
            return Request::help;
        if (std::strcmp(arg, "--version") == 0)
            return Request::version;
        if (std::strcmp(arg, "-o") == 0 && i + 1 < argc && args.out == nullptr)
            args.out = argv[++i];
        else if (std::strcmp(arg, "--grow") == 0)
            args.options.grow = true;
        else if (std::strcmp(arg, "--force") == 0)
            args.force = true;
        else if (std::strcmp(arg, "--dry-run") == 0)
            args.dryRun = true;
        else if (arg[0] == '-' || (args.in != nullptr && args.folder != nullptr))
            return Request::wrong;
        else
            (args.in == nullptr ? args.in : args.folder) = arg;
    }
    const bool complete = args.in != nullptr && args.folder != nullptr && args.out != nullptr && *args.out != '\0';
    return complete ? Request::repack : Request::wrong;
}

// A failure of safe writing, on standard error.
int report(const safewrite::Failure& failure)
{
    std::fprintf(stderr, "d88repack: %s\n", failure.message.c_str());
    return failure.status;
}

// Flushes standard output; false, named on standard error, when what was
// printed did not all get written.
bool standardOutputWritten()
{
    std::string reason;
    if (safewrite::flushStandardOutput(reason))
        return true;
    std::fprintf(stderr, "d88repack: cannot write to standard output: %s\n", reason.c_str());
    return false;
}

// Writes bytes to a temporary file beside out, reads it back, and renames
// it over out once it holds exactly those bytes. On any failure nothing is
// left of the temporary file.
int writeSafely(const uint8_t* bytes, size_t size, const Arguments& args)
{
    std::string temporary;
    safewrite::Failure failure;
    if (!safewrite::stageBeside(bytes, size, args.out, temporary, failure))
        return report(failure);
    // The plan must have reached its reader before OUT is put in place: a
    // repack whose plan went nowhere (a full disk, a closed pipe) is not made.
    if (!standardOutputWritten()) {
        safewrite::discardStaged(temporary);
        return failed;
    }
    if (!safewrite::putInPlace(temporary, args.out, args.force, failure))
        return report(failure);
    return written;
}

// The files of folder that change something in IN. A file handed back as
// d88extract writes it changes nothing: each is compared as it is read and
// only the others are kept, the rest counted in names. Most files of a
// repack are such; keeping them all would take memory the size of folder.
bool readFilesThatChange(platform::FileBytes& in, const char* folder, repack::HandedFiles& handed,
                         repack::Names& names, std::string& problem, std::vector<repack::Refusal>& tooLong)
{
    D88File view;
    view.openBytes(in.data(), in.size());
    const std::vector<repack::Disk> disks = repack::readDisks(view);
    const auto same = repack::sameAsExtracted(view, disks);
    const auto changes = [&same](const std::string& name, const repack::Bytes& bytes) { return !same(name, bytes); };
    return repack::readFolder(folder, handed, names.ignored, problem, tooLong, changes, &names.unchanged);
}

int repackOver(int argc, const char* const* argv)
{
    Arguments args;
    switch (parse(argc, argv, args)) {
    case Request::help:
        std::fputs(usage, stdout);
        return 0;
    case Request::version:
        std::puts("d88repack " D88EXTRACT_VERSION);
        return 0;
    case Request::wrong:
        std::fputs(usage, stderr);
        return failed;
    case Request::repack:
        break;
    }
    platform::FileBytes inBytes;
    std::string reason;
    if (!repack::readD88File(args.in, inBytes, reason)) {
        std::fprintf(stderr, "d88repack: cannot open %s: %s\n", args.in, reason.c_str());
        return failed;
    }
    platform::FileIdentity inIdentity{};
    platform::FileIdentity outIdentity{};
    if (platform::fileIdentity(args.out, outIdentity)) {
        if (platform::fileIdentity(args.in, inIdentity) && inIdentity == outIdentity) {
            std::fprintf(stderr, "d88repack: %s is the same file as %s; IN is never changed\n", args.out, args.in);
            return failed;
        }
        // A device, a pipe or a folder at OUT (or a link to one) is never
        // replaced by a file, --force or not.
        if (!outIdentity.regular) {
            std::fprintf(stderr, "d88repack: %s is not a regular file, so it is never replaced\n", args.out);
            return failed;
        }
        if (!args.force) {
            std::fprintf(stderr, "d88repack: %s exists (--force replaces it)\n", args.out);
            return failed;
        }
    }
    // Before any plan is printed, in a dry run too: OUT's folder takes the
    // temporary file that writing it needs.
    safewrite::Failure failure;
    if (!safewrite::canCreateBeside(args.out, failure))
        return report(failure);
    repack::HandedFiles handed;
    repack::Names names{args.in, args.folder, {}, 0};
    std::string problem;
    std::vector<repack::Refusal> tooLong;
    if (!readFilesThatChange(inBytes, args.folder, handed, names, problem, tooLong)) {
        std::fprintf(stderr, "d88repack: %s\n", problem.c_str());
        return failed;
    }
    if (!tooLong.empty()) {
        std::fputs(repack::refusedText(tooLong).c_str(), stderr);
        return repack::exitStatus(repack::Status::refused);
    }

    // IN's bytes become OUT's in place.
    const repack::Outcome outcome = repack::repackBytes(inBytes.data(), inBytes.size(), handed, args.options, names);
    std::fputs(repack::summaryText(outcome, names).c_str(), stdout);
    std::fflush(stdout);
    std::fputs(repack::errorText(outcome, names).c_str(), stderr);
    if (outcome.status != repack::Status::written)
        return repack::exitStatus(outcome.status);
    if (args.dryRun) {
        std::printf("dry run: %s not written\n", args.out);
        return written;
    }
    const int status = writeSafely(inBytes.data(), inBytes.size(), args);
    if (status != written)
        return status;
    // OUT stays written even if this line cannot be.
    std::printf("wrote %s\n", args.out);
    return standardOutputWritten() ? written : failed;
}

}  // namespace

int runRepack(int argc, const char* const* argv)
{
    const int status = repackOver(argc, argv);
    std::fflush(stdout);
    return status;
}
