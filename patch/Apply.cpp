#include "Apply.h"

#include "RepackCall.h"
#include "Wording.h"
#include "Words.h"

#include <map>
#include <set>

namespace patch {

namespace {

using Names = std::vector<std::string>;

// Where each file of the patch stands in the dump.
struct Standing {
    Names toPatch;    // holds the original bytes
    Names patched;    // holds the patched bytes already
    std::map<std::string, size_t> holder;  // the dump that holds each file's disk
    Names refusals;
};

std::string holdWords(const Names& names)
{
    return repack::nameRuns(names) + (names.size() == 1 ? " holds" : " hold");
}

Standing standingOf(const Patch& patch, const std::vector<D88Input>& dumps, const TitleSet& set)
{
    Standing standing;
    std::map<char, Names> byLetter;
    for (const ChangedFile& file : patch.files)
        byLetter[letterOf(file.name)].push_back(file.name);
    for (const auto& [letter, names] : byLetter) {
        const std::vector<const HeldDisk*> carriers = set.holders(letter);
        if (carriers.empty())
            standing.refusals.push_back("the patch changes " + repack::nameRuns(names) +
                                        ", but no D88 file given holds " + diskOfLetter(letter));
        else if (carriers.size() > 1)
            standing.refusals.push_back(severalCarriers(names, carriers, dumps));
        else
            for (const std::string& name : names)
                standing.holder[name] = carriers.front()->input;
    }
    for (const ChangedFile& file : patch.files) {
        const auto holder = standing.holder.find(file.name);
        if (holder == standing.holder.end())
            continue;
        const Digest now = digestOf(bytesIn(set.folders[holder->second], file.name));
        if (now == file.patched)
            standing.patched.push_back(file.name);
        else if (now == file.original)
            standing.toPatch.push_back(file.name);
        else
            standing.refusals.push_back(dumps[holder->second].name + ": " + file.name + " is " + digestWords(now) +
                                        ", neither the original the patch replaces, " + digestWords(file.original) +
                                        ", nor the patched file, " + digestWords(file.patched));
    }
    if (standing.refusals.empty() && !standing.patched.empty() && !standing.toPatch.empty())
        standing.refusals.push_back("the patch is partly applied: " + holdWords(standing.patched) +
                                    " the patched bytes, " + holdWords(standing.toPatch) + " the original ones");
    return standing;
}

// The files the patch leaves as they are, compared where the dump holds
// their disks: a line on standard output naming the disks not given, and a
// warning naming the files that differ or that the dump does not list.
void checkUnchanged(const Patch& patch, const TitleSet& set, ApplyOutcome& outcome)
{
    std::set<char> notGiven;
    Names differ;
    Names unlisted;
    for (const UnchangedFile& file : patch.unchanged) {
        const std::vector<const HeldDisk*> carriers = set.holders(letterOf(file.name));
        if (carriers.empty())
            notGiven.insert(letterOf(file.name));
        bool listed = true;
        bool same = true;
        for (const HeldDisk* disk : carriers) {
            listed = listed && set.lists(disk->input, file.name);
            same = same && digestOf(bytesIn(set.folders[disk->input], file.name)) == file.digest;
        }
        if (!listed)
            unlisted.push_back(file.name);
        else if (!same)
            differ.push_back(file.name);
    }
    if (!notGiven.empty())
        outcome.out += "not checked: " + lettersWords(notGiven) + "\n";
    if (differ.empty() && unlisted.empty())
        return;
    std::string warning = std::string(prefix) + "warning: ";
    if (!differ.empty())
        warning += repack::nameRuns(differ) + (differ.size() == 1 ? " differs" : " differ") +
                   " from the files the patch was made on";
    if (!differ.empty() && !unlisted.empty())
        warning += ", and ";
    if (!unlisted.empty())
        warning += "the D88 files given do not list " + repack::nameRuns(unlisted);
    outcome.err += warning + ": the patched title may not work\n";
}

std::string sameFileNames(const std::vector<D88Input>& dumps)
{
    for (size_t i = 0; i < dumps.size(); ++i)
        for (size_t j = i + 1; j < dumps.size(); ++j)
            if (dumps[i].fileName == dumps[j].fileName)
                return dumps[i].name + " and " + dumps[j].name +
                       " have the same file name, which their patched copies would both take";
    return "";
}

}  // namespace

ApplyOutcome applyPatch(const Patch& patch, const std::vector<D88Input>& dumps)
{
    ApplyOutcome outcome{repack::written, {}, "", ""};
    const std::string sameNames = sameFileNames(dumps);
    if (!sameNames.empty()) {
        outcome.status = repack::refused;
        outcome.err = prefix + sameNames + "\n" + prefix + "nothing written\n";
        return outcome;
    }
    TitleSet set;
    std::string problem;
    int status = 0;
    if (!readSet(dumps, set, problem, status)) {
        outcome.status = static_cast<repack::Status>(status);
        outcome.err = problemLines(status, problem);
        return outcome;
    }
    Standing standing = standingOf(patch, dumps, set);
    if (!standing.refusals.empty()) {
        outcome.status = repack::refused;
        outcome.err = prefixedLines(standing.refusals) + prefix + "nothing written\n";
        return outcome;
    }
    checkUnchanged(patch, set, outcome);
    if (standing.toPatch.empty()) {
        outcome.out += "already applied: " + holdWords(standing.patched) + " the patched bytes; nothing written\n";
        return outcome;
    }

    Names refusals;
    for (size_t i = 0; i < dumps.size(); ++i) {
        repack::HandedFiles handed;
        for (const ChangedFile& file : patch.files)
            if (standing.holder.at(file.name) == i)
                handed[file.name] = file.bytes;
        if (handed.empty()) {
            outcome.out += dumps[i].name + ": the patch changes none of its disks; not written\n";
            continue;
        }
        RepackResult result = repackInput(dumps[i], handed, patch.grow);
        for (const std::string& line : result.changes)
            outcome.out += dumps[i].name + ": " + line + "\n";
        for (const std::string& line : result.problems)
            refusals.push_back(dumps[i].name + ": " + line);
        if (result.status == repack::internalError)
            outcome.status = repack::internalError;
        if (result.status == repack::written)
            outcome.outputs.push_back({dumps[i].fileName, std::move(result.image)});
    }
    if (!refusals.empty()) {
        if (outcome.status != repack::internalError)
            outcome.status = repack::refused;
        // The warning stays: files that differ may be why a disk has no room.
        outcome.outputs.clear();
        outcome.out.clear();
        outcome.err += prefixedLines(refusals) + prefix + "nothing written\n";
    }
    return outcome;
}

}  // namespace patch
