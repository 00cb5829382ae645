// d88patch apply and show: the patch read and checked, the DUMPs
// patched in memory (Apply.h) and written into OUTFOLDER; or what the patch
// changes, shown (Show.h).
#include "Commands.h"

#include "Apply.h"
#include "ConsoleText.h"
#include "FileIdentity.h"
#include "FsPath.h"
#include "OutcomeExit.h"
#include "Outputs.h"
#include "PatchWording.h"
#include "Paths.h"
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
    for (const std::string& target : targets) {
        fileio::FileIdentity output{};
        if (!fileio::fileIdentity(target.c_str(), output) && !exists(target))
            continue;
        for (const std::string& dump : dumps) {
            fileio::FileIdentity input{};
            if (fileio::fileIdentity(dump.c_str(), input) && input == output) {
                tool.complain(target + " is the same file as " + dump + "; a DUMP is never changed");
                return false;
            }
        }
        if (!output.regular) {
            tool.complain(target + " is not a regular file, so it is never replaced");
            return false;
        }
        if (!args.force) {
            tool.complain(target + " exists (--force replaces it)");
            return false;
        }
    }
    return true;
}

// Every output written safely and put in place together (cli/Outputs.h).
// OUTFOLDER, if it was made for them, goes again when none came to be put
// there.
int writeOutputs(const std::vector<PatchedD88>& patched, const std::vector<std::string>& targets,
                 const Arguments& args)
{
    std::error_code error;
    const bool made = !exists(args.out) && fs::create_directory(fileio::fsPath(args.out), error);
    if (error)
        return tool.complain("cannot make the folder " + std::string(args.out) + ": " + error.message());
    std::vector<cli::Output> outputs;
    for (size_t i = 0; i < patched.size(); ++i)
        outputs.push_back({patched[i].bytes.data(), patched[i].bytes.size(), targets[i]});
    const cli::OutputsWritten written = cli::writeOutputs(tool, outputs, args.force);
    if (made && !written.placing)
        fs::remove(fileio::fsPath(args.out), error);
    return written.status;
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
