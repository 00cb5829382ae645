#include "RepackRun.h"

#include "HandedFiles.h"
#include "Platform.h"
#include "Repack.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#ifndef D88EXTRACT_VERSION
#error "D88EXTRACT_VERSION must give the project's version"
#endif

namespace {

using repack::failed;
using repack::internalError;
using repack::refused;
using repack::written;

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

// A new temporary file beside out; nullptr, with the reason on standard
// error, when none can be made.
std::FILE* createBeside(const char* out, std::string& temporary)
{
    std::string reason;
    std::FILE* file = platform::createTemporaryBeside(out, temporary, reason);
    if (file == nullptr)
        std::fprintf(stderr, "d88repack: cannot create a file beside %s: %s\n", out, reason.c_str());
    return file;
}

// Makes a temporary file beside out and removes it at once.
bool canCreateBeside(const char* out)
{
    std::string temporary;
    std::FILE* file = createBeside(out, temporary);
    if (file == nullptr)
        return false;
    std::fclose(file);
    std::remove(temporary.c_str());
    return true;
}

// Writes bytes to a temporary file beside out, reads it back, and renames
// it over out once it holds exactly those bytes. On any failure nothing is
// left of the temporary file.
int writeSafely(const repack::Bytes& bytes, const Arguments& args)
{
    std::string temporary;
    std::FILE* file = createBeside(args.out, temporary);
    if (file == nullptr)
        return failed;
    std::string reason;
    bool flushed = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!flushed)
        reason = std::strerror(errno);
    else
        flushed = platform::flushToDisk(file, reason);
    const bool closed = std::fclose(file) == 0;
    if (!closed && flushed)
        reason = std::strerror(errno);
    if (!closed || !flushed) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "d88repack: cannot write %s: %s\n", temporary.c_str(), reason.c_str());
        return failed;
    }

    repack::Bytes reread;
    std::string problem;
    if (!repack::readBytes(temporary, reread, reason))
        problem = "it cannot be read again: " + reason;
    else if (reread != bytes)
        problem = "its bytes differ from those written";
    if (!problem.empty()) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "d88repack: internal error: the written file does not read back as intended: %s\n",
                     problem.c_str());
        return internalError;
    }

    switch (platform::moveIntoPlace(temporary, args.out, args.force, reason)) {
    case platform::MoveResult::moved:
        return written;
    case platform::MoveResult::targetExists:
        std::remove(temporary.c_str());
        std::fprintf(stderr, "d88repack: %s appeared while it was being written; it was left as it is\n", args.out);
        return failed;
    case platform::MoveResult::failed:
        break;
    }
    std::remove(temporary.c_str());
    std::fprintf(stderr, "d88repack: cannot put the written file in place as %s: %s\n", args.out, reason.c_str());
    return failed;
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
    repack::Bytes inBytes;
    std::string reason;
    if (!repack::readBytes(args.in, inBytes, reason)) {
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
        if (!args.force) {
            std::fprintf(stderr, "d88repack: %s exists (--force replaces it)\n", args.out);
            return failed;
        }
    }
    // Before any plan is printed, in a dry run too: OUT's folder takes the
    // temporary file that writing it needs.
    if (!canCreateBeside(args.out))
        return failed;
    repack::HandedFiles handed;
    repack::Names names{args.in, args.folder, {}};
    if (!repack::readFolder(args.folder, handed, names.ignored))
        return failed;

    const repack::Outcome outcome = repack::repackBytes(std::move(inBytes), handed, args.options, names);
    std::fputs(outcome.out.c_str(), stdout);
    std::fflush(stdout);
    std::fputs(outcome.err.c_str(), stderr);
    if (outcome.status != written)
        return outcome.status;
    if (args.dryRun) {
        std::printf("dry run: %s not written\n", args.out);
        return written;
    }
    const int status = writeSafely(outcome.image, args);
    if (status == written)
        std::printf("wrote %s\n", args.out);
    return status;
}

}  // namespace

int runRepack(int argc, const char* const* argv)
{
    const int status = repackOver(argc, argv);
    std::fflush(stdout);
    return status;
}
