// What d88patch apply says: where the dump stands, the changes of each D88
// file it repacks, or why nothing is written.
#include "PatchWording.h"

#include "Wording.h"

namespace patch {

namespace {

using Names = std::vector<std::string>;

std::string holdWords(const Names& names)
{
    return repack::nameRuns(names) + (names.size() == 1 ? " holds" : " hold");
}

// The refusals found before anything is repacked: disk by disk the ones no
// dump holds or several hold, then each file that is neither original nor
// patched, then a patch partly applied.
Names standingLines(const ApplyOutcome& outcome, const std::vector<D88Input>& dumps)
{
    Names lines;
    auto none = outcome.noCarrier.begin();
    auto several = outcome.severalCarriers.begin();
    while (none != outcome.noCarrier.end() || several != outcome.severalCarriers.end()) {
        if (several == outcome.severalCarriers.end() ||
            (none != outcome.noCarrier.end() && none->kind.letter < several->kind.letter))
            lines.push_back(repack::describe(*none++, repack::Teller::apply));
        else
            lines.push_back(repack::describe(*several++, repack::Teller::apply));
    }
    for (const DifferentFile& file : outcome.different)
        lines.push_back(dumps[file.input].name + ": " + file.name + " is " + digestWords(file.found) +
                        ", neither the original the patch replaces, " + digestWords(file.original) +
                        ", nor the patched file, " + digestWords(file.patched));
    if (partlyApplied(outcome))
        lines.push_back("the patch is partly applied: " + holdWords(outcome.patched) + " the patched bytes, " +
                        holdWords(outcome.toPatch) + " the original ones");
    return lines;
}

// Files the patch leaves as they are, but that differ in the dump.
std::string warningText(const ApplyOutcome& outcome)
{
    if (outcome.differ.empty() && outcome.unlisted.empty())
        return "";
    std::string warning = std::string(prefix) + "warning: ";
    if (!outcome.differ.empty())
        warning += repack::nameRuns(outcome.differ) + (outcome.differ.size() == 1 ? " differs" : " differ") +
                   " from the files the patch was made on";
    if (!outcome.differ.empty() && !outcome.unlisted.empty())
        warning += ", and ";
    if (!outcome.unlisted.empty())
        warning += "the D88 files given do not list " + repack::nameRuns(outcome.unlisted);
    return warning + ": the patched title may not work\n";
}

}  // namespace

std::string applyOutText(const ApplyOutcome& outcome, const std::vector<D88Input>& dumps)
{
    if (outcome.status != repack::Status::written)
        return "";
    std::string text;
    if (!outcome.notChecked.empty())
        text += "not checked: " + lettersWords(outcome.notChecked) + "\n";
    if (outcome.toPatch.empty())
        return text + "already applied: " + holdWords(outcome.patched) + " the patched bytes; nothing written\n";
    for (const DumpRepack& dump : outcome.dumps) {
        if (!dump.changed)
            text += dumps[dump.input].name + ": the patch changes none of its disks; not written\n";
        for (const std::string& line : changeLines(dump.repack))
            text += line + "\n";
    }
    return text;
}

std::string applyErrText(const ApplyOutcome& outcome, const std::vector<D88Input>& dumps)
{
    const std::string nothingWritten = std::string(prefix) + "nothing written\n";
    if (!outcome.sameFileName.empty())
        return prefix + dumps[outcome.sameFileName[0]].name + " and " + dumps[outcome.sameFileName[1]].name +
               " have the same file name, which their patched copies would both take\n" + nothingWritten;
    if (outcome.setProblem.contents != repack::Contents::titleDisks)
        return setProblemText(outcome.setProblem, dumps);
    if (outcome.damage.kind != PatchDamage::none)
        return damageText(outcome.damage) + nothingWritten;
    if (outcome.status != repack::Status::written && outcome.dumps.empty())
        return prefixedLines(standingLines(outcome, dumps)) + nothingWritten;
    // The warning stays with the repacks' refusals: files that differ may be
    // why a disk has no room.
    std::string text = warningText(outcome);
    if (outcome.status == repack::Status::written)
        return text;
    for (const DumpRepack& dump : outcome.dumps)
        if (dump.changed)
            text += prefixedLines(problemLines(dump.repack));
    return text + nothingWritten;
}

}  // namespace patch
