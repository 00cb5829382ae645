// d88patch make: the ORIGINALs and the edited FOLDER read, the patch made
// over them in memory (Make.h), and written as the patch file PATCH.
#include "Commands.h"

#include "ConsoleText.h"
#include "Inputs.h"
#include "Limits.h"
#include "Make.h"
#include "OutcomeExit.h"
#include "Outputs.h"
#include "PatchFile.h"
#include "PatchWording.h"
#include "ReadFile.h"
#include "SafeWrite.h"
#include "Wording.h"

#include <cstdint>
#include <cstdio>

namespace patch {

namespace {

// An existing PATCH is replaced only with --force, and only if it is a
// patch file.
bool mayWritePatch(const std::string& target, const Arguments& args)
{
    if (!exists(target))
        return true;
    if (!args.force) {
        tool.complain(target + " exists (--force replaces it)");
        return false;
    }
    Bytes bytes;
    uint64_t size = 0;
    std::string reason;
    if (isFolder(target) ||
        fileio::readWholeFile(target.c_str(), largestPatchFile, bytes, size, reason) != fileio::ReadResult::whole ||
        !isPatchFile(bytes)) {
        tool.complain(target + " is not a d88patch file, so --force does not replace it");
        return false;
    }
    return true;
}

// An option's text as UTF-8, where it is valid text of the command line's
// encoding; false, said, where not.
bool optionText(const char* option, const char* argument, std::string& utf8)
{
    if (cli::argumentInUtf8(argument, utf8) && isUtf8(utf8))
        return true;
    tool.complain(std::string("the ") + option + " text is not valid text of the command line's encoding (UTF-8)");
    return false;
}

// The texts of --title, --release, --author and --notes, within the
// figures apply reads; false, said, where one is not.
bool textsOf(const Arguments& args, Texts& texts)
{
    if ((args.title != nullptr && !optionText("--title", args.title, texts.title)) ||
        (args.release != nullptr && !optionText("--release", args.release, texts.release)))
        return false;
    for (const char* author : args.authors) {
        texts.authors.emplace_back();
        if (!optionText("--author", author, texts.authors.back()))
            return false;
    }
    TextProblem problem;
    if (args.notes != nullptr) {
        Bytes bytes;
        uint64_t size = 0;
        std::string reason;
        switch (fileio::readWholeFile(args.notes, longestNotes, bytes, size, reason)) {
        case fileio::ReadResult::whole:
            texts.notes.assign(bytes.begin(), bytes.end());
            break;
        case fileio::ReadResult::tooLarge:
            problem = {TextProblem::tooLong, TextProblem::notes, longestNotes};
            break;
        case fileio::ReadResult::failed:
            tool.complain(std::string("cannot read ") + args.notes + ": " + reason);
            return false;
        }
    }
    if (problem.kind == TextProblem::none)
        problem = checkTexts(texts);
    if (problem.kind == TextProblem::none)
        return true;
    tool.complain(textProblemWords(problem));
    return false;
}

}  // namespace

int makeCommand(const Arguments& args)
{
    const std::string folder = args.operands.back();
    const std::vector<std::string> originalPaths(args.operands.begin(), args.operands.end() - 1);
    const std::string target = args.out;
    MakeOptions options;
    options.grow = args.grow;
    options.folder = folder;
    if (!textsOf(args, options.texts))
        return cli::failure;
    std::vector<D88Input> originals;
    if (!readD88Files(originalPaths, originals))
        return cli::failure;
    if (exists(folder) && !isFolder(folder))
        return tool.complain(folder + " is not a folder");
    if (!mayWritePatch(target, args))
        return cli::failure;
    // Before anything is worked out: PATCH's folder takes the temporary
    // file that writing it needs.
    fileio::Failure failure;
    if (!fileio::canCreateBeside(target, failure))
        return tool.complain(failure);
    repack::HandedFiles edited;
    std::string problem;
    std::vector<repack::Refusal> tooLong;
    if (!cli::readTitleFolder(folder.c_str(), edited, options.ignored, problem, tooLong))
        return tool.complain(problem);
    if (!tooLong.empty()) {
        for (const repack::Refusal& refusal : tooLong)
            tool.complain(repack::describe(refusal));
        return tool.complain("nothing written", cli::refused);
    }

    const MakeOutcome outcome = makePatch(originals, edited, options);
    print(makeOutText(outcome, options), makeErrText(outcome, options, originals));
    if (outcome.status != repack::Status::written)
        return cli::exitOf(outcome.status);
    return cli::writeOutputs(tool, {{outcome.file.data(), outcome.file.size(), target}}, args.force).status;
}

}  // namespace patch
