// d88patch apply and show: the patch read and checked, the DUMPs
// patched in memory (Apply.h) and written into OUTFOLDER; or what the patch
// changes, shown (Show.h).
#include "Commands.h"

#include "Apply.h"
#include "ConsoleText.h"
#include "FsPath.h"
#include "Interrupts.h"
#include "OutcomeExit.h"
#include "Outputs.h"
#include "PatchWording.h"
#include "Paths.h"
#include "SafeWrite.h"
#include "Show.h"
#include "ShowDumps.h"

#include <cstdio>
#include <filesystem>

namespace patch {

namespace {

namespace fs = std::filesystem;

// Every output name checked before anything is written: an existing one
// needs --force, and is never a DUMP itself.
bool mayWriteOutputs(const std::vector<std::string>& targets, const std::vector<std::string>& dumps,
                     const Arguments& args)
{
    if (exists(args.out) && !isFolder(args.out)) {
        tool.complain(std::string(args.out) + " is not a folder");
        return false;
    }
    for (const std::string& target : targets)
        if (!cli::mayReplace(tool, target, dumps, "a DUMP is never changed", args.force))
            return false;
    return true;
}

// Every output written safely and put in place together (cli/Outputs.h).
// OUTFOLDER, if it was made for them, goes again when none came to be put
// there: on a failure, and on an interrupt (only an empty folder is
// removed then).
int writeOutputs(const std::vector<PatchedD88>& patched, const std::vector<std::string>& targets,
                 const Arguments& args)
{
    std::error_code error;
    const bool made = !exists(args.out) && fs::create_directory(fileio::fsPath(args.out), error);
    if (error)
        return tool.complain("cannot make the folder " + std::string(args.out) + ": " + error.message());
    if (made)
        fileio::removeOnInterrupt(args.out, true);
    std::vector<cli::Output> outputs;
    for (size_t i = 0; i < patched.size(); ++i)
        outputs.push_back({patched[i].bytes.data(), patched[i].bytes.size(), targets[i]});
    const cli::OutputsWritten written = cli::writeOutputs(tool, outputs, args.force);
    if (made) {
        fileio::keepOnInterrupt(args.out);
        if (written.status != cli::success)
            fs::remove(fileio::fsPath(args.out), error);
    }
    return written.status;
}

// What the real run would find about OUTFOLDER, found without writing: a
// file can be made in it, or, where it is yet to be made, beside it.
bool outFolderWritable(const std::vector<std::string>& targets, const Arguments& args)
{
    fileio::Failure failure;
    if (fileio::canCreateBeside(exists(args.out) ? targets.front() : std::string(args.out), failure))
        return true;
    tool.complain(failure);
    return false;
}

}  // namespace

int applyCommand(const Arguments& args)
{
    std::vector<std::string> patchPaths, dumpPaths;
    splitOperands(args.operands, patchPaths, dumpPaths);
    if (dumpPaths.empty())
        return tool.complain("apply: every argument given is a patch; give PATCH... and then DUMP.d88...");
    std::vector<GivenPatch> patches;
    const int checked = readPatches(patchPaths, patches);
    if (checked != cli::success)
        return checked;
    std::vector<D88Input> dumps;
    if (!readD88Files(dumpPaths, dumps))
        return cli::failure;
    const ApplyOutcome outcome = applyPatches(patches, dumps);
    std::vector<std::string> targets;
    for (const PatchedD88& output : outcome.outputs)
        targets.push_back(fileio::joined(args.out, output.fileName));
    if (outcome.status == repack::Status::written && !mayWriteOutputs(targets, dumpPaths, args))
        return cli::failure;
    print(applyOutText(outcome, dumps), applyErrText(outcome, patches, dumps));
    if (outcome.status != repack::Status::written || outcome.outputs.empty())
        return cli::exitOf(outcome.status);
    if (args.dryRun) {
        if (!outFolderWritable(targets, args))
            return cli::failure;
        for (const std::string& target : targets)
            std::printf("dry run: %s not written\n", target.c_str());
        return cli::success;
    }
    return writeOutputs(outcome.outputs, targets, args);
}

int showCommand(const Arguments& args)
{
    std::vector<std::string> patchPaths, dumpPaths;
    splitOperands(args.operands, patchPaths, dumpPaths);
    if (dumpPaths.empty() && patchPaths.size() > 1)
        return tool.complain("show: " + patchPaths[1] + ": give one PATCH alone, or PATCH... and then DUMP.d88...");
    if (!dumpPaths.empty() && args.json)
        return tool.complain("show: --json prints one PATCH alone, not what it finds on DUMP.d88...");
    std::vector<GivenPatch> patches;
    const int checked = readPatches(patchPaths, patches);
    if (checked != cli::success)
        return checked;
    if (!dumpPaths.empty()) {
        std::vector<D88Input> dumps;
        if (!readD88Files(dumpPaths, dumps))
            return cli::failure;
        const DumpFindings findings = showOnDumps(patches, dumps);
        print(cli::forConsole(showDumpsText(findings, patches, dumps)), showDumpsErrText(findings, dumps));
        if (findings.setProblem.contents != repack::Contents::titleDisks)
            return cli::exitOf(statusOf(findings.setProblem));
        return findings.allTake() ? cli::success : cli::refused;
    }
    const Patch& patch = patches.front().patch;
    // JSON is for scripts: UTF-8 on every platform.
    if (args.json)
        std::fputs(showJson(patch).c_str(), stdout);
    else
        std::fputs(cli::forConsole(showText(showPatch(patch))).c_str(), stdout);
    return cli::success;
}

}  // namespace patch
