// d88patch's command line: the arguments, and the command they name
// (Commands.h); the work itself is the library's (Make.h, Apply.h, Show.h),
// over bytes in memory.
#include "PatchRun.h"

#include "CommandLine.h"
#include "Commands.h"

#include <cstdio>

namespace {

using patch::Arguments;

constexpr char usage[] =
    "Usage: d88patch make ORIGINAL.d88... FOLDER -o PATCH [--grow] [--title TEXT] [--force]\n"
    "       d88patch apply PATCH DUMP.d88... -o OUTFOLDER [--force] [--dry-run]\n"
    "       d88patch show PATCH\n"
    "       d88patch --help | --version\n"
    "  make       write the folder PATCH: the files of FOLDER that differ from what\n"
    "             d88extract writes from the ORIGINALs, with the SHA-256 of both\n"
    "  apply      write each DUMP that the patch changes into OUTFOLDER, patched\n"
    "  show       print what PATCH changes\n"
    "  -o         the patch folder to write, or the folder for the patched D88 files\n"
    "  --grow     let files use the unused sectors after a disk's last file\n"
    "  --title    a title for the patch, stored in it\n"
    "  --force    replace PATCH, or OUTFOLDER's D88 files, if they exist\n"
    "  --dry-run  print what apply would do, write nothing\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

// Whether the options and operands fit the command.
bool fits(const Arguments& args)
{
    const bool hasOut = args.out != nullptr && *args.out != '\0';
    if (args.command == "make")
        return args.operands.size() >= 2 && hasOut && !args.dryRun;
    if (args.command == "apply")
        return args.operands.size() >= 2 && hasOut && !args.grow && args.title == nullptr;
    if (args.command == "show")
        return args.operands.size() == 1 && args.out == nullptr && args.title == nullptr && !args.grow &&
               !args.force && !args.dryRun;
    return false;
}

// The command first, its operands after it; options may stand anywhere,
// before the command too.
bool takeOperand(void* operands, const char* argument)
{
    Arguments& args = *static_cast<Arguments*>(operands);
    if (args.command.empty())
        args.command = argument;
    else
        args.operands.push_back(argument);
    return true;
}

cli::Request parse(int argc, const char* const* argv, Arguments& args)
{
    const cli::Request request =
        cli::readArguments(argc, argv, {{"-o", &args.out}, {"--title", &args.title}},
                           {{"--grow", &args.grow}, {"--force", &args.force}, {"--dry-run", &args.dryRun}},
                           takeOperand, &args);
    return request != cli::Request::run || fits(args) ? request : cli::Request::wrong;
}

int patchOver(int argc, const char* const* argv)
{
    Arguments args;
    const cli::Request request = parse(argc, argv, args);
    if (request != cli::Request::run)
        return cli::answer(request, usage, patch::tool.name());
    if (args.command == "make")
        return patch::makeCommand(args);
    if (args.command == "apply")
        return patch::applyCommand(args);
    return patch::showCommand(args);
}

}  // namespace

int runPatch(int argc, const char* const* argv)
{
    const int status = patchOver(argc, argv);
    // A run that printed all it had to (show, a dry run, --help) has not
    // done so until its text is written.
    return status == cli::success && !patch::tool.standardOutputWritten() ? cli::failure : status;
}
