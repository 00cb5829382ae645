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
    "Usage: d88patch make ORIGINAL.d88... FOLDER -o PATCH [--grow] [--title TEXT]\n"
    "                [--release TEXT] [--author NAME]... [--notes FILE] [--force]\n"
    "       d88patch apply PATCH DUMP.d88... -o OUTFOLDER [--force] [--dry-run]\n"
    "       d88patch show PATCH [--json]\n"
    "       d88patch --help | --version\n"
    "  make       write the patch file PATCH (NAME.d88patch): a delta of each file of\n"
    "             FOLDER that differs from what d88extract writes from the ORIGINALs\n"
    "  apply      write each DUMP that the patch changes into OUTFOLDER, patched\n"
    "  show       print what PATCH is and what it changes\n"
    "  -o         the patch file to write, or the folder for the patched D88 files\n"
    "  --grow     let files use the unused sectors after a disk's last file\n"
    "  --title    a title for the patch, stored in it\n"
    "  --release  its release (\"1.0\"), stored in it\n"
    "  --author   an author, stored in it; once for each\n"
    "  --notes    a UTF-8 text file stored in it: what it does, credits, how to play\n"
    "  --force    replace PATCH, or OUTFOLDER's D88 files, if they exist\n"
    "  --dry-run  print what apply would do, write nothing\n"
    "  --json     print the patch as JSON\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

// Whether the options and operands fit the command.
bool fits(const Arguments& args)
{
    const bool hasOut = args.out != nullptr && *args.out != '\0';
    const bool makeOnly = args.grow || args.title != nullptr || args.release != nullptr || !args.authors.empty() ||
                          args.notes != nullptr;
    if (args.command == "make")
        return args.operands.size() >= 2 && hasOut && !args.dryRun && !args.json;
    if (args.command == "apply")
        return args.operands.size() >= 2 && hasOut && !makeOnly && !args.json;
    if (args.command == "show")
        return args.operands.size() == 1 && args.out == nullptr && !makeOnly && !args.force && !args.dryRun;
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

bool takeAuthor(void* authors, const char* argument)
{
    static_cast<std::vector<const char*>*>(authors)->push_back(argument);
    return true;
}

cli::Request parse(int argc, const char* const* argv, Arguments& args)
{
    const cli::Request request = cli::readArguments(
        argc, argv, {{"-o", &args.out}, {"--title", &args.title}, {"--release", &args.release}, {"--notes", &args.notes}},
        {{"--author", takeAuthor, &args.authors}},
        {{"--grow", &args.grow}, {"--force", &args.force}, {"--dry-run", &args.dryRun}, {"--json", &args.json}},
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
    std::fflush(stdout);
    return status;
}
