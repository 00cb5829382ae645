/*
 * Builds a patch from original D88 files and a set of edited title files. makePatch checks the
 * texts, reads the originals as one set, finds the files whose bytes differ and collects the
 * reasons to refuse. It then repacks a copy of each original that a change touches, to learn
 * whether the change can be written at all. Only when that succeeds does it build the patch,
 * decode its deltas as a test and encode the file, so a refused outcome carries neither patch nor
 * file.
 */
#include "Make.h"

#include "Changed.h"
#include "Deltas.h"
#include "HandedFiles.h"
#include "Limits.h"
#include "PatchFile.h"

#include <map>
#include <set>

namespace patch {

namespace {

using Names = std::vector<std::string>;

// The refusals that need no repack: files of disks no original holds,
// changed files of a disk several images carry, and damage on a disk that
// the patch changes.
void refuseSorting(const std::vector<D88Input>& originals, const TitleSet& set, const repack::HandedFiles& edited,
                   MakeOutcome& outcome)
{
    // Grouped by letter so that each disk no original holds is reported once with all its files.
    // This goes over all the edited files, since those of such a disk never get into
    // outcome.changed.
    std::map<char, Names> unheld;
    for (const auto& entry : edited)
        if (set.holders(letterOf(entry.first)).empty())
            unheld[letterOf(entry.first)].push_back(entry.first);
    for (const auto& [letter, names] : unheld)
        outcome.noCarrier.push_back({names, repack::diskOfName(names.front()), set.imagesBeyondRead});

    std::map<char, Names> changedOf;
    for (const std::string& name : outcome.changed)
        changedOf[letterOf(name)].push_back(name);
    for (const auto& [letter, names] : changedOf) {
        const std::vector<const HeldDisk*> carriers = set.holders(letter);
        if (carriers.size() > 1) {
            outcome.severalCarriers.push_back(severalCarriers(names, carriers, originals));
            continue;
        }
        // Exactly one carrier is left here: makePatch puts a name in changed only when its disk
        // has a holder, and disks with several were dealt with above.
        const HeldDisk& disk = *carriers.front();
        if (!disk.shortFiles.empty() || !disk.unreadable.empty())
            outcome.damaged.push_back({disk.input, disk.image, disk.kind, disk.shortFiles, disk.unreadable});
    }
}

bool refused(const MakeOutcome& outcome)
{
    return !outcome.nameRefusals.empty() || !outcome.noCarrier.empty() || !outcome.severalCarriers.empty() ||
           !outcome.damaged.empty() || outcome.nothingToPatch;
}

Patch patchOf(const std::vector<D88Input>& originals, const Folder& folder, const repack::HandedFiles& edited,
              const Names& changed, const MakeOptions& options)
{
    Patch patch;
    patch.title = options.texts.title;
    patch.release = options.texts.release;
    patch.authors = options.texts.authors;
    patch.notes = options.texts.notes;
    patch.grow = options.grow;
    for (const std::string& name : changed) {
        // The names in changed come from edited, so at() finds each of them. The entry keeps the
        // whole bytes beside the delta, because badDelta compares the decoded result with them.
        const Bytes original = bytesIn(originals, folder, name);
        const Bytes& bytes = edited.at(name);
        patch.files.push_back({name, digestIn(folder, name), digestOf(bytes), bytes, deltaOf(original, bytes)});
    }
    const std::set<std::string> changing(changed.begin(), changed.end());
    // Whatever the originals hold and the patch does not change is listed, whether it was handed
    // in with the same bytes or not handed in at all.
    for (const auto& [name, file] : folder)
        if (changing.count(name) == 0)
            patch.unchanged.push_back({name, file.digest});
    return patch;
}

// The name of the first file whose delta does not give its bytes back from
// its original, as apply will decode it; "" when every one does.
std::string badDelta(const std::vector<D88Input>& originals, const Folder& folder, const Patch& patch)
{
    for (const ChangedFile& file : patch.files) {
        Bytes rebuiltBytes;
        if (rebuild(file, bytesIn(originals, folder, file.name), rebuiltBytes).kind != PatchDamage::none ||
            rebuiltBytes != file.bytes)
            return file.name;
    }
    return "";
}

}  // namespace

MakeOutcome makePatch(const std::vector<D88Input>& originals, const repack::HandedFiles& edited,
                      const MakeOptions& options)
{
    MakeOutcome outcome;
    outcome.edited = edited.size();
    outcome.textProblem = checkTexts(options.texts);
    if (outcome.textProblem.kind != TextProblem::none) {
        outcome.status = repack::Status::refused;
        return outcome;
    }
    TitleSet set;
    outcome.setProblem = readSet(originals, set);
    if (outcome.setProblem.contents != repack::Contents::titleDisks) {
        outcome.status = statusOf(outcome.setProblem);
        return outcome;
    }
    const Folder folder = oneFolder(set);
    // A file whose disk no original holds is left out of changed; refuseSorting reports it as
    // having no carrier. The code below can therefore count on at least one holder for each
    // changed name.
    for (const auto& [name, bytes] : edited)
        if (!set.holders(letterOf(name)).empty() && !holdsBytes(originals, folder, name, bytes))
            outcome.changed.push_back(name);
    outcome.nameRefusals = repack::caseRefusals(options.ignored);
    refuseSorting(originals, set, edited, outcome);
    // refused is asked before nothingToPatch is set, so having nothing to patch is a refusal only
    // when no other reason stands. If all the edited files belong to a disk that no original
    // holds, the outcome speaks of the missing disk alone.
    outcome.nothingToPatch = !refused(outcome) && outcome.changed.empty();

    // Each original that holds a changed disk, repacked as d88repack would.
    bool repacksWritten = true;
    // Does not start when there is already a refusal, and stops after the first repack that is not
    // written. Since a disk with several carriers is a refusal, front() below is the only holder
    // of its disk.
    for (size_t i = 0; i < originals.size() && !refused(outcome) && repacksWritten; ++i) {
        repack::HandedFiles handed;
        // Picks the changed files that live on this original: with disk A in input 0 and disk B in
        // input 1, the first pass hands over A's files and the second B's. An original left with
        // none is not repacked.
        for (const std::string& name : outcome.changed)
            if (set.holders(letterOf(name)).front()->input == i)
                handed[name] = edited.at(name);
        if (handed.empty())
            continue;
        // Only whether d88repack would write it counts: the copy goes again.
        D88Bytes copy = originals[i].bytes;
        outcome.repacks.push_back(repackInPlace(originals[i].name, copy, handed, options.grow));
        const repack::Status status = outcome.repacks.back().outcome.status;
        repacksWritten = status == repack::Status::written;
        if (status == repack::Status::internalError)
            outcome.status = repack::Status::internalError;
    }
    if (refused(outcome) || !repacksWritten) {
        // An internal error from a repack was recorded in the loop and must not be turned into a
        // plain refusal, which would blame the input.
        if (outcome.status != repack::Status::internalError)
            outcome.status = repack::Status::refused;
        return outcome;
    }
    outcome.patch = patchOf(originals, folder, edited, outcome.changed, options);
    outcome.badDelta = badDelta(originals, folder, outcome.patch);
    outcome.file = toPatchFile(outcome.patch);
    // Files of at most a disk each and texts within their limits make no
    // larger patch than apply reads.
    if (!outcome.badDelta.empty() || outcome.file.size() > largestPatchFile)
        outcome.status = repack::Status::internalError;
    // After a bad delta or an oversized file, patch and file are still filled in, so a caller has
    // to look at the status before it uses them.
    return outcome;
}

}  // namespace patch
