// What d88patch make says: the changes of each original it repacks and what
// was read, or why no patch is made.
#include "PatchWording.h"

#include "Wording.h"

namespace patch {

namespace {

// Gives one line for each kind of damage the disk has, so at most two, and none when both lists
// are empty. disk.input is an index, so originals must be the same vector, in the same order, that
// makePatch was given.
std::vector<std::string> damageLines(const DamagedDisk& disk, const std::vector<D88Input>& originals)
{
    const std::string where = originals[disk.input].name + ": " + repack::diskName(disk.image, disk.kind) + ": ";
    const std::string advice = " on the disk, which the patch changes; make the patch on a dump without damage";
    std::vector<std::string> lines;
    if (!disk.shortFiles.empty())
        lines.push_back(where + repack::nameRuns(disk.shortFiles) + ": short" + advice);
    if (!disk.unreadable.empty())
        lines.push_back(where + repack::nameRuns(disk.unreadable) + ": unreadable" + advice);
    return lines;
}

// The refusals in the order they are found: the names' letter case, the
// disks no original holds, then disk by disk the ones several hold or
// with damage, then the repacks'.
std::vector<std::string> refusalLines(const MakeOutcome& outcome, const MakeOptions& options,
                                      const std::vector<D88Input>& originals)
{
    std::vector<std::string> lines;
    for (const repack::Refusal& refusal : outcome.nameRefusals)
        lines.push_back(repack::describe(refusal));
    for (const repack::NoCarrier& refusal : outcome.noCarrier)
        lines.push_back(repack::describe(refusal, repack::Teller::make));
    // A disk is either held by several originals or damaged in the one.
    auto several = outcome.severalCarriers.begin();
    // Both lists come sorted by disk letter, and this merges them into one run by letter. With
    // several at A and C and damaged at B: A is before B, so A is told; C is not before B, so B is
    // told; then damaged is at its end and C follows.
    auto damaged = outcome.damaged.begin();
    while (several != outcome.severalCarriers.end() || damaged != outcome.damaged.end()) {
        // The end tests come before either iterator is read. When damaged is at its end, the
        // loop's condition guarantees that several still has an entry.
        if (damaged == outcome.damaged.end() ||
            (several != outcome.severalCarriers.end() && several->kind.letter < damaged->kind.letter)) {
            lines.push_back(repack::describe(*several++, repack::Teller::make));
            continue;
        }
        // The range expression is evaluated once, so damaged moves on by one disk even where that
        // disk gives two lines.
        for (const std::string& line : damageLines(*damaged++, originals))
            lines.push_back(line);
    }
    if (outcome.nothingToPatch)
        lines.push_back("nothing to patch: every file of " + options.folder +
                        " is as d88extract writes it from the D88 files given");
    for (const D88Repack& repack : outcome.repacks)
        for (const std::string& line : problemLines(repack))
            lines.push_back(line);
    return lines;
}

}  // namespace

// Empty unless the patch was written, the reverse of makeErrText's test on the same status, so a
// caller can print both results without choosing.
std::string makeOutText(const MakeOutcome& outcome, const MakeOptions& options)
{
    if (outcome.status != repack::Status::written)
        return "";
    std::string text;
    for (const D88Repack& repack : outcome.repacks)
        for (const std::string& line : changeLines(repack))
            text += line + "\n";
    text += fileCount(outcome.edited) + " of " + options.folder + " read";
    if (!options.ignored.empty())
        text += ", " + repack::ignoredNames(options.ignored);
    // The unchanged count is the length of the list that goes into the patch, not the files read
    // less the changed ones.
    return text + "\n" + fileCount(outcome.changed.size()) + " changed (" + repack::nameRuns(outcome.changed) + "), " +
           std::to_string(outcome.patch.unchanged.size()) + " unchanged\n";
}

// The first cause found decides the text, so the order of the tests matters: a bad text, a delta
// that fails, a patch too large, an unusable set, and last the refusals, which can be many lines.
std::string makeErrText(const MakeOutcome& outcome, const MakeOptions& options,
                        const std::vector<D88Input>& originals)
{
    if (outcome.status == repack::Status::written)
        return "";
    if (outcome.textProblem.kind != TextProblem::none)
        return prefix + textProblemWords(outcome.textProblem) + "\n" + prefix + "nothing written\n";
    if (!outcome.badDelta.empty())
        return prefix + ("internal error: the delta made of " + outcome.badDelta +
                         " does not give its bytes back; nothing written\n");
    // A written patch has returned above, so bytes in file at this point mean a patch that was
    // made but not accepted for its size.
    if (!outcome.file.empty())
        return prefix + ("internal error: the patch would be " +
                         repack::byteCount(static_cast<int64_t>(outcome.file.size())) +
                         ", larger than apply reads; nothing written\n");
    if (outcome.setProblem.contents != repack::Contents::titleDisks)
        return setProblemText(outcome.setProblem, originals);
    return prefixedLines(refusalLines(outcome, options, originals)) + prefix + "nothing written\n";
}

}  // namespace patch
