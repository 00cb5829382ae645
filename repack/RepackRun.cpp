#include "RepackRun.h"

#include "Changed.h"
#include "CommandLine.h"
#include "D88File.h"
#include "Disks.h"
#include "Inputs.h"
#include "OutcomeExit.h"
#include "Outputs.h"
#include "Program.h"
#include "StandardOutput.h"
#include "Repack.h"
#include "Wording.h"

#include <cstdio>
#include <string>

namespace {

const cli::Program tool("d88repack");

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

// IN first, then FOLDER; a third operand is one too many.
bool takeOperand(void* operands, const char* argument)
{
    Arguments& args = *static_cast<Arguments*>(operands);
    if (args.in != nullptr && args.folder != nullptr)
        return false;
    (args.in == nullptr ? args.in : args.folder) = argument;
    return true;
}

cli::Request parse(int argc, const char* const* argv, Arguments& args, cli::Mistake& mistake)
{
    using cli::Mistake;
    const cli::Request request =
        cli::readArguments(argc, argv, {{"-o", &args.out}},
                           {{"--grow", &args.options.grow}, {"--force", &args.force}, {"--dry-run", &args.dryRun}},
                           takeOperand, &args, mistake);
    // OUT given as a third operand is the usual slip.
    if (mistake.kind == Mistake::extraArgument && args.out == nullptr)
        mistake.words = "give the output with -o";
    if (request != cli::Request::run)
        return request;
    if (args.in == nullptr)
        mistake = {Mistake::missingArgument, "IN.d88", nullptr};
    else if (args.folder == nullptr)
        mistake = {Mistake::missingArgument, "FOLDER", nullptr};
    else if (args.out == nullptr)
        mistake = {Mistake::missingArgument, "output", "give it with -o OUT.d88"};
    else if (*args.out == '\0')
        mistake = {Mistake::other, "-o", "the output's name is empty"};
    return mistake.kind == Mistake::none ? request : cli::Request::wrong;
}

// The files of folder that change something in IN. A file handed back as
// d88extract writes it changes nothing: each is compared as it is read and
// only the others are kept, the rest counted in names. Most files of a
// repack are such; keeping them all would take memory the size of folder.
bool readFilesThatChange(fileio::FileBytes& in, const char* folder, repack::HandedFiles& handed,
                         repack::Names& names, std::string& problem, std::vector<repack::Refusal>& tooLong)
{
    D88File view;
    view.openBytes(in.data(), in.size());
    const std::vector<repack::Disk> disks = repack::readDisks(view);
    const auto same = repack::sameAsExtracted(view, disks);
    const auto changes = [&same](const std::string& name, const repack::Bytes& bytes) { return !same(name, bytes); };
    return cli::readTitleFolder(folder, handed, names.ignored, problem, tooLong, changes, &names.unchanged);
}

int repackOver(int argc, const char* const* argv)
{
    Arguments args;
    cli::Mistake mistake;
    const cli::Request request = parse(argc, argv, args, mistake);
    if (request != cli::Request::run)
        return cli::answer(request, usage, tool.name(), mistake);
    fileio::FileBytes inBytes;
    std::string reason;
    if (!cli::readD88File(args.in, inBytes, reason))
        return tool.complain(std::string("cannot open ") + args.in + ": " + reason);
    if (!cli::mayReplace(tool, args.out, {args.in}, "IN is never changed", args.force))
        return cli::failure;
    // Before any plan is printed, in a dry run too: OUT's folder takes the
    // temporary file that writing it needs.
    fileio::Failure failure;
    if (!fileio::canCreateBeside(args.out, failure))
        return tool.complain(failure);
    repack::HandedFiles handed;
    repack::Names names{args.in, args.folder, {}, 0};
    std::string problem;
    std::vector<repack::Refusal> tooLong;
    if (!readFilesThatChange(inBytes, args.folder, handed, names, problem, tooLong))
        return tool.complain(problem);
    if (!tooLong.empty()) {
        std::fputs(repack::refusedText(tooLong).c_str(), stderr);
        return cli::refused;
    }

    // IN's bytes become OUT's in place.
    const repack::Outcome outcome = repack::repackBytes(inBytes.data(), inBytes.size(), handed, args.options, names);
    std::fputs(repack::summaryText(outcome, names).c_str(), stdout);
    fileio::flushStandardOutput();
    std::fputs(repack::errorText(outcome, names).c_str(), stderr);
    if (outcome.status != repack::Status::written)
        return cli::exitOf(outcome.status);
    if (args.dryRun) {
        std::printf("dry run: %s not written\n", args.out);
        return cli::success;
    }
    // Written beside OUT, read back, and renamed over it once it holds
    // exactly those bytes; the plan must have reached its reader first.
    return cli::writeOutputs(tool, {{inBytes.data(), inBytes.size(), args.out}}, args.force).status;
}

}  // namespace

int runRepack(int argc, const char* const* argv)
{
    const int status = repackOver(argc, argv);
    // A run that printed all it had to (a dry run, --help) has not done so
    // until its text is written.
    return status == cli::success && !tool.standardOutputWritten() ? cli::failure : status;
}
