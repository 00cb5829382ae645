// What d88patch show says of patches on a dump: for each patch, each file
// it changes as the dump holds it, then one verdict line.
#include "PatchWording.h"

#include "TitleFileName.h"
#include "Wording.h"

namespace patch {

namespace {

// The name must not be longer than maxLength, as the padding is an unsigned subtraction that would
// wrap; a name of exactly maxLength still gets one space.
std::string fileLine(const FileFinding& file, const std::vector<D88Input>& dumps)
{
    // Names in a column as wide as PROG, as show prints a patch.
    std::string line = "  " + file.name + std::string(titledisk::TitleFileName::maxLength + 1 - file.name.size(), ' ');
    switch (file.state) {
    case FileFinding::asOriginal: return line + "original";
    case FileFinding::asPatched: return line + "patched";
    // The one state that uses input, an index into dumps, so dumps must be the list the findings
    // were made from.
    case FileFinding::differs:
        return line + "differs: " + dumps[file.input].name + " holds " + digestWords(file.found) + ", the patch " +
               "replaces " + digestWords(file.original) + " with " + digestWords(file.patched);
    case FileFinding::notGiven: return line + "disk " + std::string(1, letterOf(file.name)) + " not given";
    case FileFinding::heldTwice:
        return line + "disk " + std::string(1, letterOf(file.name)) + " held by several D88 files given";
    }
    // Reached only by a value outside the enum; having no default lets a compiler warn of a state
    // without a case.
    return line;
}

std::string verdictLine(const PatchFinding& patch, const std::vector<GivenPatch>& patches)
{
    switch (patch.verdict) {
    case PatchFinding::canApply: return "can be applied";
    case PatchFinding::applied: return "already applied";
    // other is a position in patches, and judge sets it to the patch of the pair that this one is
    // not.
    case PatchFinding::conflicts:
        return "cannot be applied: " + patchWords(patches[patch.other]) + " changes " + patch.file +
               " too, and the two do not chain";
    case PatchFinding::wrongOrder:
        return "cannot be applied: the patches of " + patch.file + " are not given in the order they are made one "
               "on the other";
    case PatchFinding::partly: return "cannot be applied: it is partly applied";
    case PatchFinding::cannotApply: return "cannot be applied: the dump does not hold what it changes";
    }
    return "";
}

}  // namespace

// Entry p of the findings belongs to patches[p], so both lists must be in the order given to
// showOnDumps. A set problem leaves no patches in the findings, and so an empty text.
std::string showDumpsText(const DumpFindings& findings, const std::vector<GivenPatch>& patches,
                          const std::vector<D88Input>& dumps)
{
    std::string text;
    for (size_t p = 0; p < findings.patches.size(); ++p) {
        text += (p == 0 ? "" : "\n") + patchWords(patches[p]) + "\n";
        for (const FileFinding& file : findings.patches[p].files)
            text += fileLine(file, dumps) + "\n";
        text += verdictLine(findings.patches[p], patches) + "\n";
    }
    return text;
}

// For findings from showOnDumps at most one of this and showDumpsText has words, as a set problem
// comes without patches.
std::string showDumpsErrText(const DumpFindings& findings, const std::vector<D88Input>& dumps)
{
    if (findings.setProblem.contents == repack::Contents::titleDisks)
        return "";
    return prefix + repack::describe(findings.setProblem.contents, dumps[findings.setProblem.input].name) + "\n";
}

}  // namespace patch
