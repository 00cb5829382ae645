#include "Apply.h"

#include "Deltas.h"

#include <algorithm>
#include <map>
#include <utility>

namespace patch {

namespace {

using Names = std::vector<std::string>;

// Where each file of the patch stands in the dump: the dump that holds its
// disk, and whether that holds the original or the patched bytes.
std::map<std::string, size_t> standingOf(const Patch& patch, const std::vector<D88Input>& dumps, const TitleSet& set,
                                         ApplyOutcome& outcome)
{
    std::map<std::string, size_t> holder;
    std::map<char, Names> byLetter;
    for (const ChangedFile& file : patch.files)
        byLetter[letterOf(file.name)].push_back(file.name);
    for (const auto& [letter, names] : byLetter) {
        const std::vector<const HeldDisk*> carriers = set.holders(letter);
        if (carriers.empty())
            outcome.noCarrier.push_back({names, repack::diskOfName(names.front()), set.imagesBeyondRead});
        else if (carriers.size() > 1)
            outcome.severalCarriers.push_back(severalCarriers(names, carriers, dumps));
        else
            for (const std::string& name : names)
                holder[name] = carriers.front()->input;
    }
    for (const ChangedFile& file : patch.files) {
        const auto found = holder.find(file.name);
        if (found == holder.end())
            continue;
        const Digest now = digestOf(bytesIn(set.folders[found->second], file.name));
        if (now == file.patched)
            outcome.patched.push_back(file.name);
        else if (now == file.original)
            outcome.toPatch.push_back(file.name);
        else
            outcome.different.push_back({found->second, file.name, now, file.original, file.patched});
    }
    return holder;
}

bool refusedBeforeRepacking(const ApplyOutcome& outcome)
{
    return !outcome.noCarrier.empty() || !outcome.severalCarriers.empty() || !outcome.different.empty() ||
           partlyApplied(outcome);
}

// The files the patch leaves as they are, compared where the dump holds
// their disks: the disks not given, and the files that differ or that the
// dump does not list.
void checkUnchanged(const Patch& patch, const TitleSet& set, ApplyOutcome& outcome)
{
    for (const UnchangedFile& file : patch.unchanged) {
        const std::vector<const HeldDisk*> carriers = set.holders(letterOf(file.name));
        if (carriers.empty())
            outcome.notChecked.insert(letterOf(file.name));
        bool listed = true;
        bool same = true;
        for (const HeldDisk* disk : carriers) {
            listed = listed && set.lists(disk->input, file.name);
            same = same && digestOf(bytesIn(set.folders[disk->input], file.name)) == file.digest;
        }
        if (!listed)
            outcome.unlisted.push_back(file.name);
        else if (!same)
            outcome.differ.push_back(file.name);
    }
}

// The patched bytes of each file the dump holds as the original, by name;
// the first damage stops it.
repack::HandedFiles rebuilt(const Patch& patch, const TitleSet& set, const std::map<std::string, size_t>& holder,
                            ApplyOutcome& outcome)
{
    repack::HandedFiles files;
    for (const ChangedFile& file : patch.files) {
        if (std::find(outcome.toPatch.begin(), outcome.toPatch.end(), file.name) == outcome.toPatch.end())
            continue;
        outcome.damage = rebuild(file, bytesIn(set.folders[holder.at(file.name)], file.name), files[file.name]);
        if (outcome.damage.kind != PatchDamage::none) {
            outcome.damage.version = patch.version;
            break;
        }
    }
    return files;
}

std::vector<size_t> sameFileNames(const std::vector<D88Input>& dumps)
{
    for (size_t i = 0; i < dumps.size(); ++i)
        for (size_t j = i + 1; j < dumps.size(); ++j)
            if (dumps[i].fileName == dumps[j].fileName)
                return {i, j};
    return {};
}

}  // namespace

bool partlyApplied(const ApplyOutcome& outcome)
{
    return outcome.noCarrier.empty() && outcome.severalCarriers.empty() && outcome.different.empty() &&
           !outcome.patched.empty() && !outcome.toPatch.empty();
}

ApplyOutcome applyPatch(const Patch& patch, const std::vector<D88Input>& dumps)
{
    ApplyOutcome outcome;
    outcome.sameFileName = sameFileNames(dumps);
    if (!outcome.sameFileName.empty()) {
        outcome.status = repack::Status::refused;
        return outcome;
    }
    TitleSet set;
    outcome.setProblem = readSet(dumps, set);
    if (outcome.setProblem.contents != repack::Contents::titleDisks) {
        outcome.status = statusOf(outcome.setProblem);
        return outcome;
    }
    const std::map<std::string, size_t> holder = standingOf(patch, dumps, set, outcome);
    if (refusedBeforeRepacking(outcome)) {
        outcome.status = repack::Status::refused;
        return outcome;
    }
    const repack::HandedFiles files = rebuilt(patch, set, holder, outcome);
    if (outcome.damage.kind != PatchDamage::none) {
        outcome.status = repack::Status::refused;
        return outcome;
    }
    checkUnchanged(patch, set, outcome);
    if (outcome.toPatch.empty())
        return outcome;

    bool refused = false;
    for (size_t i = 0; i < dumps.size(); ++i) {
        repack::HandedFiles handed;
        for (const auto& [name, bytes] : files)
            if (holder.at(name) == i)
                handed[name] = bytes;
        if (handed.empty()) {
            outcome.dumps.push_back({i, false, {}});
            continue;
        }
        outcome.dumps.push_back({i, true, repackInput(dumps[i], handed, patch.grow)});
        D88Repack& result = outcome.dumps.back().repack;
        if (result.outcome.status == repack::Status::internalError)
            outcome.status = repack::Status::internalError;
        refused = refused || result.outcome.status != repack::Status::written;
        if (result.outcome.status == repack::Status::written)
            outcome.outputs.push_back({dumps[i].fileName, std::move(result.image)});
    }
    if (refused) {
        if (outcome.status != repack::Status::internalError)
            outcome.status = repack::Status::refused;
        outcome.outputs.clear();
    }
    return outcome;
}

}  // namespace patch
