// d88patch make: the ORIGINALs and the edited FOLDER read, the patch made
// over them in memory (Make.h), and written as the folder PATCH.
#include "Commands.h"

#include "ConsoleText.h"
#include "Inputs.h"
#include "Make.h"
#include "OutcomeExit.h"
#include "PatchFolder.h"
#include "Paths.h"
#include "SafeFolder.h"
#include "PatchWording.h"
#include "Wording.h"

#include <cstdint>
#include <cstdio>

namespace patch {

namespace {

// An existing PATCH is replaced only with --force, only if it is a patch,
// and never when it is or holds FOLDER or an ORIGINAL.
bool mayWritePatch(const std::string& target, const Arguments& args)
{
    if (!exists(target))
        return true;
    if (!args.force) {
        tool.complain(target + " exists (--force replaces it)");
        return false;
    }
    if (!isPatchFolder(target)) {
        tool.complain(target + " is not a patch folder (patch.json and FILES/, nothing else), so --force does not "
                               "replace it");
        return false;
    }
    std::vector<std::string> given = args.operands;
    std::string found;
    std::string problem;
    if (holdsAny(target, given, found, problem)) {
        tool.complain(target + " is or holds " + found + ", so --force does not replace it");
        return false;
    }
    if (!problem.empty()) {
        tool.complain(problem);
        return false;
    }
    return true;
}

// Whether text is valid UTF-8 (no overlong forms, surrogates or code points
// beyond U+10FFFF).
bool isUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                              : lead >= 0xF0 && lead <= 0xF4                  ? 4
                                                                              : 0;
        if (length == 0 || text.size() - i < length)
            return false;
        uint32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// The --title text as UTF-8, where it is valid text.
bool titleFromArgument(const char* argument, std::string& utf8)
{
    return cli::argumentInUtf8(argument, utf8) && isUtf8(utf8);
}

}  // namespace

int makeCommand(const Arguments& args)
{
    const std::string folder = args.operands.back();
    const std::vector<std::string> originalPaths(args.operands.begin(), args.operands.end() - 1);
    const std::string target = fileio::withoutTrailingSeparators(args.out);
    MakeOptions options;
    options.grow = args.grow;
    options.folder = folder;
    if (args.title != nullptr && !titleFromArgument(args.title, options.title))
        return tool.complain("the --title text is not valid text of the command line's encoding (UTF-8)");
    std::vector<D88Input> originals;
    if (!readD88Files(originalPaths, originals))
        return cli::failure;
    if (exists(folder) && !isFolder(folder))
        return tool.complain(folder + " is not a folder");
    if (!mayWritePatch(target, args))
        return cli::failure;
    // Before anything is worked out: PATCH's folder takes the temporary
    // folder that writing it needs.
    fileio::Failure failure;
    if (!fileio::canCreateFolderBeside(target, failure))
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
    // What was said must have reached its reader before the patch is made.
    if (!tool.standardOutputWritten())
        return cli::failure;
    std::string warning;
    const bool done = writePatchFolder(contentsOf(outcome.patch), target, args.force, failure, warning);
    if (!warning.empty())
        tool.complain(warning);
    if (!done)
        return tool.complain(failure);
    std::printf("wrote %s\n", args.out);
    return tool.standardOutputWritten() ? cli::success : cli::failure;
}

}  // namespace patch
