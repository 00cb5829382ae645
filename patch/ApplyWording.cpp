// What d88patch apply says: where the dump stands, the changes of each D88
// file it repacks and the ones it copies, or why nothing is written.
#include "PatchWording.h"

#include "Wording.h"

namespace patch {

namespace {

// The verb follows the count of names, not of the runs they are folded into, so one run that
// covers several files still takes "hold".
std::string holdWords(const Names& names)
{
    return repack::nameRuns(names) + (names.size() == 1 ? " holds" : " hold");
}

// The refusals found before anything is repacked: disk by disk the ones no
// dump holds or several hold, then each file that is on no chain, each
// chain given in an order that does not work, then each patch partly
// applied.
Names standingLines(const Findings& found, const std::vector<GivenPatch>& patches,
                    const std::vector<D88Input>& dumps)
{
    Names lines;
    auto none = found.noCarrier.begin();
    auto several = found.severalCarriers.begin();
    // Merges the two lists by disk letter, which gives letter order only if each list already has
    // it: with B and D held by no dump and C by several, the lines come out B, C, D. On equal
    // letters the line from several goes first.
    while (none != found.noCarrier.end() || several != found.severalCarriers.end()) {
        // The end tests come before the letters are compared, so neither iterator is dereferenced
        // past its list; once one list runs out, the other is drained.
        if (several == found.severalCarriers.end() ||
            (none != found.noCarrier.end() && none->kind.letter < several->kind.letter))
            lines.push_back(repack::describe(*none++, repack::Teller::apply));
        else
            lines.push_back(repack::describe(*several++, repack::Teller::apply));
    }
    const std::string replaces = patches.size() == 1 ? "the patch replaces" : "the patches replace";
    // file.input is an index into dumps, so dumps must be in the same order as when the findings
    // were made.
    for (const DifferentFile& file : found.different)
        lines.push_back(dumps[file.input].name + ": " + file.name + " is " + digestWords(file.found) +
                        ", neither the original " + replaces + ", " + digestWords(file.original) +
                        ", nor the patched file, " + digestWords(file.patched));
    for (const WrongOrder& order : found.wrongOrder) {
        std::string names;
        // order.order holds indexes into patches; the names are joined in the sequence the user
        // should type them.
        for (const size_t p : order.order)
            names += (names.empty() ? "" : ", ") + patches[p].name;
        lines.push_back("the patches of " + order.name + " are made one on the other in the order " + names +
                        ": give them in that order");
    }
    // With a single patch its name is left out, as there is nothing to tell apart.
    for (const PartlyApplied& patch : found.partly)
        lines.push_back((patches.size() == 1 ? "" : patches[patch.patch].name + ": ") +
                        "the patch is partly applied: " + holdWords(patch.patched) + " the patched bytes, " +
                        holdWords(patch.toPatch) + " the original ones");
    return lines;
}

// Call it only with a conflict found: a kind of none would get the last wording. Patches making A
// to B and A to C are sameOriginal; A to B and C to D, which share no bytes, are
// differentOriginals. chainsOf puts the lower index in first, so the patches are named in the
// order given.
std::string conflictLine(const Conflict& conflict, const std::vector<GivenPatch>& patches)
{
    const std::string both = patchWords(patches[conflict.first]) + " and " + patchWords(patches[conflict.second]) +
                             " both change " + conflict.name;
    if (conflict.kind == Conflict::sameOriginal)
        return both + ", from the same original to different bytes";
    return both + ", from different originals, neither made on what the other gives";
}

// Files the patches leave as they are, but that differ in the dump.
std::string warningText(const ApplyOutcome& outcome, size_t patchCount)
{
    // An empty text means no warning, so the caller can append to the result without a test.
    if (outcome.differ.empty() && outcome.unlisted.empty())
        return "";
    std::string warning = std::string(prefix) + "warning: ";
    if (!outcome.differ.empty())
        warning += repack::nameRuns(outcome.differ) + (outcome.differ.size() == 1 ? " differs" : " differ") +
                   (patchCount == 1 ? " from the files the patch was made on" : " from the files the patches were made on");
    // Both findings share one line, one prefix and one closing clause, so the joining words are
    // needed only when both are there.
    if (!outcome.differ.empty() && !outcome.unlisted.empty())
        warning += ", and ";
    if (!outcome.unlisted.empty())
        warning += "the D88 files given do not list " + repack::nameRuns(outcome.unlisted);
    return warning + ": the patched title may not work\n";
}

}  // namespace

// Only the names of dumps are read here, since applyPatches may have moved their bytes into the
// outputs.
std::string applyOutText(const ApplyOutcome& outcome, const std::vector<D88Input>& dumps)
{
    if (outcome.status != repack::Status::written)
        return "";
    std::string text;
    if (!outcome.notChecked.empty())
        text += "not checked: " + lettersWords(outcome.notChecked) + "\n";
    // The status is written in this case too, so the empty toPatch is what tells an already
    // patched dump from one that was repacked.
    if (outcome.found.toPatch.empty())
        return text + "already applied: " + holdWords(outcome.found.patched) + " the patched bytes; nothing written\n";
    for (const DumpRepack& dump : outcome.dumps) {
        if (!dump.changed)
            text += dumps[dump.input].name + ": copied unchanged\n";
        for (const std::string& line : changeLines(dump.repack))
            text += line + "\n";
    }
    return text;
}

// The tests run from the earliest refusal to the latest and the first that holds is worded alone,
// so their order decides which message the user sees.
std::string applyErrText(const ApplyOutcome& outcome, const std::vector<GivenPatch>& patches,
                         const std::vector<D88Input>& dumps)
{
    const std::string nothingWritten = std::string(prefix) + "nothing written\n";
    const Findings& found = outcome.found;
    if (!found.sameFileName.empty())
        return prefix + dumps[found.sameFileName[0]].name + " and " + dumps[found.sameFileName[1]].name +
               " have the same file name, which their copies would both take\n" + nothingWritten;
    // Has to be settled before the standing of the files is worded, because the chains are
    // incomplete once there is a conflict.
    if (found.chains.conflict.kind != Conflict::none)
        return prefix + conflictLine(found.chains.conflict, patches) + "\n" + nothingWritten;
    if (found.setProblem.contents != repack::Contents::titleDisks)
        return setProblemText(found.setProblem, dumps);
    // damagedPatch is 0 by default, so it names a patch only once damage.kind is set.
    if (outcome.damage.kind != PatchDamage::none)
        return damageText(outcome.damage, patches.size() == 1 ? "" : patches[outcome.damagedPatch].name) +
               nothingWritten;
    // dumps is filled only when nothing was refused beforehand, so an empty one with a failed
    // status means that the refusal lies in the findings.
    if (outcome.status != repack::Status::written && outcome.dumps.empty())
        return prefixedLines(standingLines(found, patches, dumps)) + nothingWritten;
    // The warning stays with the repacks' refusals: files that differ may be
    // why a disk has no room.
    std::string text = warningText(outcome, patches.size());
    // On success the warning, if there is one, is the whole of the error text.
    if (outcome.status == repack::Status::written)
        return text;
    for (const DumpRepack& dump : outcome.dumps)
        if (dump.changed)
            text += prefixedLines(problemLines(dump.repack));
    return text + nothingWritten;
}

}  // namespace patch
