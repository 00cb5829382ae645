#include "RepackRun.h"

#include "HandedFiles.h"
#include "Platform.h"
#include "Repack.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

using repack::failed;
using repack::internalError;
using repack::refused;
using repack::written;

constexpr char usage[] =
    "Usage: d88repack IN.d88 FOLDER -o OUT.d88 [--grow] [--force] [--dry-run]\n"
    "  FOLDER     files named as d88extract names them (PROG, A00..E83)\n"
    "  -o OUT     the D88 file to write; IN is never changed\n"
    "  --grow     let files use the unused sectors after a disk's last file\n"
    "  --force    replace OUT if it exists\n"
    "  --dry-run  print what would change, write nothing\n";

struct Arguments {
    const char* in = nullptr;
    const char* folder = nullptr;
    const char* out = nullptr;
    repack::Options options;
    bool force = false;
    bool dryRun = false;
};

bool parse(int argc, const char* const* argv, Arguments& args)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "-o") == 0 && i + 1 < argc && args.out == nullptr)
            args.out = argv[++i];
        else if (std::strcmp(arg, "--grow") == 0)
            args.options.grow = true;
        else if (std::strcmp(arg, "--force") == 0)
            args.force = true;
        else if (std::strcmp(arg, "--dry-run") == 0)
            args.dryRun = true;
        else if (arg[0] == '-' || (args.in != nullptr && args.folder != nullptr))
            return false;
        else
            (args.in == nullptr ? args.in : args.folder) = arg;
    }
    return args.in != nullptr && args.folder != nullptr && args.out != nullptr && *args.out != '\0';
}

// Writes bytes to a temporary file beside out, reads it back, and renames
// it over out once it holds exactly those bytes. On any failure nothing is
// left of the temporary file.
int writeSafely(const repack::Bytes& bytes, const Arguments& args)
{
    std::string temporary;
    std::FILE* file = platform::createTemporaryBeside(args.out, temporary);
    if (file == nullptr) {
        std::fprintf(stderr, "d88repack: cannot create a file beside %s\n", args.out);
        return failed;
    }
    const bool flushed = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                         platform::flushToDisk(file);
    if (std::fclose(file) != 0 || !flushed) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "d88repack: cannot write %s\n", temporary.c_str());
        return failed;
    }

    repack::Bytes reread;
    const char* problem = !repack::readBytes(temporary, reread) ? "it cannot be read again"
                          : reread != bytes                    ? "its bytes differ from those written"
                                                               : nullptr;
    if (problem != nullptr) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "d88repack: internal error: the written file does not read back as intended: %s\n",
                     problem);
        return internalError;
    }

    switch (platform::moveIntoPlace(temporary, args.out, args.force)) {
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
    std::fprintf(stderr, "d88repack: cannot replace %s (is it open in another program?)\n", args.out);
    return failed;
}

int repackOver(int argc, const char* const* argv)
{
    Arguments args;
    if (!parse(argc, argv, args)) {
        std::fputs(usage, stderr);
        return failed;
    }
    repack::Bytes inBytes;
    if (!repack::readBytes(args.in, inBytes)) {
        std::fprintf(stderr, "d88repack: cannot open %s\n", args.in);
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
