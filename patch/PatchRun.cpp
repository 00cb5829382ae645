// d88patch's command line: the arguments, reading the D88 files, the edited
// folder and the patch folder, and writing safely; the work itself is the
// library's (Make.h, Apply.h, Show.h), over bytes in memory.
#include "PatchRun.h"

#include "Apply.h"
#include "CheckPatch.h"
#include "ConsoleText.h"
#include "Make.h"
#include "PatchFolder.h"
#include "PatchWording.h"
#include "Platform.h"
#include "SafeWrite.h"
#include "Show.h"
#include "Wording.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifndef D88EXTRACT_VERSION
#error "D88EXTRACT_VERSION must give the project's version"
#endif

namespace {

namespace fs = std::filesystem;

constexpr int written = repack::exitStatus(repack::Status::written);
constexpr int failed = repack::exitStatus(repack::Status::failed);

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

struct Arguments {
    std::string command;
    std::vector<std::string> operands;  // the arguments that are neither options nor their values
    const char* out = nullptr;
    const char* title = nullptr;
    bool grow = false;
    bool force = false;
    bool dryRun = false;
};

enum class Request { run, help, version, wrong };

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

// Options may stand anywhere, before the command too. As with getopt,
// --help and --version act where they stand: a wrong argument before them
// is still an error, anything after them is not read.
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
        else if (std::strcmp(arg, "--title") == 0 && i + 1 < argc && args.title == nullptr)
            args.title = argv[++i];
        else if (std::strcmp(arg, "--grow") == 0)
            args.grow = true;
        else if (std::strcmp(arg, "--force") == 0)
            args.force = true;
        else if (std::strcmp(arg, "--dry-run") == 0)
            args.dryRun = true;
        else if (arg[0] == '-')
            return Request::wrong;
        else if (args.command.empty())
            args.command = arg;
        else
            args.operands.push_back(arg);
    }
    return fits(args) ? Request::run : Request::wrong;
}

int complain(const std::string& message, int status = failed)
{
    std::fprintf(stderr, "d88patch: %s\n", message.c_str());
    return status;
}

int complain(const safewrite::Failure& failure)
{
    return complain(failure.message, failure.status);
}

// Flushes standard output; false, named on standard error, when what was
// printed did not all get written.
bool standardOutputWritten()
{
    std::string reason;
    if (safewrite::flushStandardOutput(reason))
        return true;
    complain("cannot write to standard output: " + reason);
    return false;
}

void print(const std::string& out, const std::string& err)
{
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
    std::fputs(err.c_str(), stderr);
}

// A path without the separators at its end, so that "patch/" names the
// folder patch, beside which its temporary folder goes.
std::string withoutTrailingSeparators(std::string path)
{
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

bool readD88Files(const std::vector<std::string>& paths, std::vector<patch::D88Input>& inputs)
{
    for (const std::string& path : paths) {
        patch::D88Input input{path, platform::fileNameOf(path), {}};
        std::string reason;
        if (!repack::readD88File(path, input.bytes, reason)) {
            complain("cannot open " + path + ": " + reason);
            return false;
        }
        inputs.push_back(std::move(input));
    }
    return true;
}

bool isFolder(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(fs::path(path), error);
}

bool exists(const std::string& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(fs::path(path), error));
}

// An existing PATCH is replaced only with --force, only if it is a patch,
// and never when it is or holds FOLDER or an ORIGINAL.
bool mayWritePatch(const std::string& target, const Arguments& args)
{
    if (!exists(target))
        return true;
    if (!args.force) {
        complain(target + " exists (--force replaces it)");
        return false;
    }
    if (!patch::isPatchFolder(target)) {
        complain(target + " is not a patch folder (patch.json and FILES/, nothing else), so --force does not "
                          "replace it");
        return false;
    }
    std::vector<std::string> given = args.operands;
    std::string found;
    std::string problem;
    if (patch::holdsAny(target, given, found, problem)) {
        complain(target + " is or holds " + found + ", so --force does not replace it");
        return false;
    }
    if (!problem.empty()) {
        complain(problem);
        return false;
    }
    return true;
}

int make(const Arguments& args)
{
    const std::string folder = args.operands.back();
    const std::vector<std::string> originalPaths(args.operands.begin(), args.operands.end() - 1);
    const std::string target = withoutTrailingSeparators(args.out);
    patch::MakeOptions options;
    options.grow = args.grow;
    options.folder = folder;
    if (args.title != nullptr && !patch::titleFromArgument(args.title, options.title))
        return complain("the --title text is not valid text of the command line's encoding (UTF-8)");
    std::vector<patch::D88Input> originals;
    if (!readD88Files(originalPaths, originals))
        return failed;
    if (exists(folder) && !isFolder(folder))
        return complain(folder + " is not a folder");
    if (!mayWritePatch(target, args))
        return failed;
    // Before anything is worked out: PATCH's folder takes the temporary
    // folder that writing it needs.
    safewrite::Failure failure;
    if (!patch::canCreateFolderBeside(target, failure))
        return complain(failure);
    repack::HandedFiles edited;
    std::string problem;
    std::vector<repack::Refusal> tooLong;
    if (!repack::readFolder(folder.c_str(), edited, options.ignored, problem, tooLong))
        return complain(problem);
    if (!tooLong.empty()) {
        for (const repack::Refusal& refusal : tooLong)
            complain(repack::describe(refusal));
        return complain("nothing written", repack::exitStatus(repack::Status::refused));
    }

    const patch::MakeOutcome outcome = patch::makePatch(originals, edited, options);
    print(patch::makeOutText(outcome, options), patch::makeErrText(outcome, options, originals));
    if (outcome.status != repack::Status::written)
        return repack::exitStatus(outcome.status);
    // What was said must have reached its reader before the patch is made.
    if (!standardOutputWritten())
        return failed;
    std::string warning;
    const bool done = patch::writePatchFolder(patch::contentsOf(outcome.patch), target, args.force, failure, warning);
    if (!warning.empty())
        complain(warning);
    if (!done)
        return complain(failure);
    std::printf("wrote %s\n", args.out);
    return standardOutputWritten() ? written : failed;
}

// The patch checked, as apply and show take it; exit status 0 when sound.
int readPatch(const std::string& path, patch::Patch& patch)
{
    std::error_code error;
    const fs::file_type kind = fs::status(fs::path(path), error).type();
    if (kind == fs::file_type::regular)
        return complain(path + " is a file, not a patch folder; a shared patch.zip holds the folder patch/: unzip "
                               "it first");
    if (kind != fs::file_type::directory)
        return complain("cannot read the folder " + path + ": " +
                        (error ? error.message() : std::string("it is not a folder")));
    patch::PatchContents contents;
    std::string problem;
    if (!patch::readPatchFolder(path, contents, problem))
        return complain(problem);
    patch::PatchCheck check = patch::checkPatch(contents);
    std::fputs(patch::checkText(check).c_str(), stderr);
    patch = std::move(check.patch);
    return repack::exitStatus(check.status);
}

std::string outputPath(const std::string& folder, const std::string& name)
{
    const char last = folder.back();
    return folder + (last == '/' || last == '\\' ? "" : "/") + name;
}

// Every output name checked before anything is written: an existing one
// needs --force, and is never a DUMP itself.
bool mayWriteOutputs(const std::vector<std::string>& targets, const std::vector<std::string>& dumps,
                     const Arguments& args)
{
    if (exists(args.out) && !isFolder(args.out)) {
        complain(std::string(args.out) + " is not a folder");
        return false;
    }
    for (const std::string& target : targets) {
        platform::FileIdentity output{};
        if (!platform::fileIdentity(target.c_str(), output) && !exists(target))
            continue;
        for (const std::string& dump : dumps) {
            platform::FileIdentity input{};
            if (platform::fileIdentity(dump.c_str(), input) && input == output) {
                complain(target + " is the same file as " + dump + "; a DUMP is never changed");
                return false;
            }
        }
        if (!output.regular) {
            complain(target + " is not a regular file, so it is never replaced");
            return false;
        }
        if (!args.force) {
            complain(target + " exists (--force replaces it)");
            return false;
        }
    }
    return true;
}

// Writes every output as a temporary file, checked, and only then renames
// them all. A failure before the first rename removes them all, and
// OUTFOLDER if it was made for them.
int writeOutputs(const std::vector<patch::PatchedD88>& outputs, const std::vector<std::string>& targets,
                 const Arguments& args)
{
    std::error_code error;
    const bool made = !exists(args.out) && fs::create_directory(fs::path(args.out), error);
    if (error)
        return complain("cannot make the folder " + std::string(args.out) + ": " + error.message());
    std::vector<std::string> staged;
    safewrite::Failure failure;
    for (size_t i = 0; i < outputs.size(); ++i) {
        std::string temporary;
        if (!safewrite::stageBeside(outputs[i].bytes, targets[i], temporary, failure)) {
            for (const std::string& done : staged)
                safewrite::discardStaged(done);
            if (made)
                fs::remove(fs::path(args.out), error);
            return complain(failure);
        }
        staged.push_back(temporary);
    }
    // What was said must have reached its reader before anything is put in
    // place.
    if (!standardOutputWritten()) {
        for (const std::string& done : staged)
            safewrite::discardStaged(done);
        if (made)
            fs::remove(fs::path(args.out), error);
        return failed;
    }
    for (size_t i = 0; i < staged.size(); ++i) {
        if (!safewrite::putInPlace(staged[i], targets[i], args.force, failure)) {
            // That one is removed already; the ones before it are in place.
            for (size_t later = i + 1; later < staged.size(); ++later)
                safewrite::discardStaged(staged[later]);
            std::fflush(stdout);
            return complain(failure);
        }
        std::printf("wrote %s\n", targets[i].c_str());
    }
    // The outputs stay written even if these lines cannot be.
    return standardOutputWritten() ? written : failed;
}

int apply(const Arguments& args)
{
    patch::Patch patch;
    const int checked = readPatch(args.operands.front(), patch);
    if (checked != written)
        return checked;
    const std::vector<std::string> dumpPaths(args.operands.begin() + 1, args.operands.end());
    std::vector<patch::D88Input> dumps;
    if (!readD88Files(dumpPaths, dumps))
        return failed;
    const patch::ApplyOutcome outcome = patch::applyPatch(patch, dumps);
    std::vector<std::string> targets;
    for (const patch::PatchedD88& output : outcome.outputs)
        targets.push_back(outputPath(args.out, output.fileName));
    if (outcome.status == repack::Status::written && !mayWriteOutputs(targets, dumpPaths, args))
        return failed;
    print(patch::applyOutText(outcome, dumps), patch::applyErrText(outcome, dumps));
    if (outcome.status != repack::Status::written || outcome.outputs.empty())
        return repack::exitStatus(outcome.status);
    if (args.dryRun) {
        for (const std::string& target : targets)
            std::printf("dry run: %s not written\n", target.c_str());
        return written;
    }
    return writeOutputs(outcome.outputs, targets, args);
}

int show(const Arguments& args)
{
    patch::Patch patch;
    const int checked = readPatch(args.operands.front(), patch);
    if (checked != written)
        return checked;
    std::fputs(patch::forConsole(patch::showText(patch::showPatch(patch))).c_str(), stdout);
    return written;
}

int patchOver(int argc, const char* const* argv)
{
    Arguments args;
    switch (parse(argc, argv, args)) {
    case Request::help:
        std::fputs(usage, stdout);
        return 0;
    case Request::version:
        std::puts("d88patch " D88EXTRACT_VERSION);
        return 0;
    case Request::wrong:
        std::fputs(usage, stderr);
        return failed;
    case Request::run:
        break;
    }
    if (args.command == "make")
        return make(args);
    if (args.command == "apply")
        return apply(args);
    return show(args);
}

}  // namespace

int runPatch(int argc, const char* const* argv)
{
    const int status = patchOver(argc, argv);
    std::fflush(stdout);
    return status;
}
