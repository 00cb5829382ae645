#include "Apply.h"

#include "Deltas.h"
#include "Playlist.h"

#include <algorithm>
#include <map>
#include <utility>

namespace patch {

namespace {

// Whether a file a patch leaves as it is holds what the patch was made
// on: where other patches change it, any bytes of its chain (the patch was
// made on that version of it, and the chain's own checks hold for it);
// elsewhere the dump's own.
bool sameAsMadeOn(const UnchangedFile& file, const Findings& found)
{
    const auto chain = found.chains.files.find(file.name);
    if (chain != found.chains.files.end())
        return chain->second.nodeOf(file.digest) >= 0;
    for (const HeldDisk* disk : found.set.holders(letterOf(file.name)))
        if (digestIn(found.set.folders[disk->input], file.name) != file.digest)
            return false;
    return true;
}

// The files each patch leaves as they are, compared where the dump holds
// their disks: the disks not given, and the files that differ or that the
// dump does not list, for all the patches together.
void checkUnchanged(const std::vector<GivenPatch>& patches, ApplyOutcome& outcome)
{
    const Findings& found = outcome.found;
    std::set<std::string> differ, unlisted;
    for (const GivenPatch& given : patches)
        for (const UnchangedFile& file : given.patch.unchanged) {
            const std::vector<const HeldDisk*> carriers = found.set.holders(letterOf(file.name));
            if (carriers.empty()) {
                outcome.notChecked.insert(letterOf(file.name));
                continue;
            }
            const bool listed = std::all_of(carriers.begin(), carriers.end(), [&](const HeldDisk* disk) {
                return found.set.lists(disk->input, file.name);
            });
            if (!listed)
                unlisted.insert(file.name);
            else if (!sameAsMadeOn(file, found))
                differ.insert(file.name);
        }
    for (const std::string& name : unlisted)
        differ.erase(name);
    outcome.differ.assign(differ.begin(), differ.end());
    outcome.unlisted.assign(unlisted.begin(), unlisted.end());
}

// The final bytes of each file with links still to apply, by name, each
// link decoded from the bytes before it; the first damage stops it.
repack::HandedFiles rebuilt(const std::vector<GivenPatch>& patches, const std::vector<D88Input>& dumps,
                            ApplyOutcome& outcome)
{
    repack::HandedFiles files;
    for (const std::string& name : outcome.found.toPatch) {
        const FileChain& chain = outcome.found.chains.files.at(name);
        const size_t input = outcome.found.holder.at(name);
        Bytes bytes = bytesIn(dumps, outcome.found.set.folders[input], name);
        for (size_t link = static_cast<size_t>(outcome.found.node.at(name)) + 1; link < chain.nodes.size(); ++link) {
            Bytes next;
            outcome.damage = rebuild(*chain.changes[link - 1], bytes, next);
            if (outcome.damage.kind != PatchDamage::none) {
                outcome.damagedPatch = chain.makers[link - 1].front();
                outcome.damage.version = patches[outcome.damagedPatch].patch.version;
                return files;
            }
            bytes = std::move(next);
        }
        files[name] = std::move(bytes);
    }
    return files;
}

// --grow holds for a D88 file where a patch that changes one of its files
// was made with it.
bool growsIn(size_t input, const std::vector<GivenPatch>& patches, const Findings& found)
{
    for (const std::string& name : found.toPatch) {
        if (found.holder.at(name) != input)
            continue;
        const FileChain& chain = found.chains.files.at(name);
        for (size_t link = static_cast<size_t>(found.node.at(name)); link < chain.makers.size(); ++link)
            for (const size_t p : chain.makers[link])
                if (patches[p].patch.grow)
                    return true;
    }
    return false;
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

ApplyOutcome applyPatches(const std::vector<GivenPatch>& patches, std::vector<D88Input>& dumps)
{
    ApplyOutcome outcome;
    outcome.found.sameFileName = sameFileNames(dumps);
    if (outcome.found.sameFileName.empty())
        outcome.found = findingsOf(patches, dumps);
    const Findings& found = outcome.found;
    if (found.refused()) {
        outcome.status = statusOf(found.setProblem) == repack::Status::failed ? repack::Status::failed
                                                                               : repack::Status::refused;
        return outcome;
    }
    repack::HandedFiles files = rebuilt(patches, dumps, outcome);
    if (outcome.damage.kind != PatchDamage::none) {
        outcome.status = repack::Status::refused;
        return outcome;
    }
    checkUnchanged(patches, outcome);
    if (found.toPatch.empty())
        return outcome;

    bool refused = false;
    for (size_t i = 0; i < dumps.size(); ++i) {
        repack::HandedFiles handed;
        for (auto& [name, bytes] : files)
            if (found.holder.at(name) == i)
                handed[name] = std::move(bytes);
        if (handed.empty()) {
            outcome.dumps.push_back({i, false, {}});
            outcome.outputs.push_back({dumps[i].fileName, std::move(dumps[i].bytes)});
            continue;
        }
        const bool grow = growsIn(i, patches, found);
        outcome.dumps.push_back({i, true, repackInPlace(dumps[i].name, dumps[i].bytes, handed, grow)});
        const repack::Status status = outcome.dumps.back().repack.outcome.status;
        if (status == repack::Status::internalError)
            outcome.status = repack::Status::internalError;
        refused = refused || status != repack::Status::written;
        if (status == repack::Status::written)
            outcome.outputs.push_back({dumps[i].fileName, std::move(dumps[i].bytes)});
    }
    if (refused) {
        if (outcome.status != repack::Status::internalError)
            outcome.status = repack::Status::refused;
        outcome.outputs.clear();
        return outcome;
    }
    if (dumps.size() > 1)
        outcome.outputs.push_back({playlistName(patches.front().patch.title), playlistOf(found.set, dumps)});
    return outcome;
}

}  // namespace patch
