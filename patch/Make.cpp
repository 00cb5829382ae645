#include "Make.h"

#include "Changed.h"
#include "RepackCall.h"
#include "Wording.h"
#include "Words.h"

#include <map>
#include <set>

namespace patch {

namespace {

using Names = std::vector<std::string>;

// The refusals that need no repack: files of disks no original holds,
// changed files of a disk several images carry, and damage on a disk that
// the patch changes.
Names refuseSorting(const std::vector<D88Input>& originals, const TitleSet& set, const repack::HandedFiles& edited,
                    const Names& changed)
{
    Names refusals;
    std::map<char, Names> unheld;
    for (const auto& entry : edited)
        if (set.holders(letterOf(entry.first)).empty())
            unheld[letterOf(entry.first)].push_back(entry.first);
    for (const auto& [letter, names] : unheld)
        refusals.push_back(repack::nameRuns(names) + ": no D88 file given holds " + diskOfLetter(letter) +
                           "; hand a folder with the files of the disks given only");

    std::map<char, Names> changedOf;
    for (const std::string& name : changed)
        changedOf[letterOf(name)].push_back(name);
    for (const auto& [letter, names] : changedOf) {
        const std::vector<const HeldDisk*> carriers = set.holders(letter);
        if (carriers.size() > 1) {
            refusals.push_back(severalCarriers(names, carriers, originals));
            continue;
        }
        const HeldDisk& disk = *carriers.front();
        const std::string where = originals[disk.input].name + ": " + repack::diskName(disk.image, disk.kind) + ": ";
        const std::string advice = " on the disk, which the patch changes; make the patch on a dump without damage";
        if (!disk.shortFiles.empty())
            refusals.push_back(where + repack::nameRuns(disk.shortFiles) + ": short" + advice);
        if (!disk.unreadable.empty())
            refusals.push_back(where + repack::nameRuns(disk.unreadable) + ": unreadable" + advice);
    }
    return refusals;
}

Patch patchOf(const TitleSet& set, const repack::HandedFiles& edited, const Names& changed, const MakeOptions& options)
{
    Patch patch;
    patch.title = options.title;
    patch.grow = options.grow;
    for (const std::string& name : changed) {
        const Bytes& bytes = edited.at(name);
        patch.files.push_back({name, digestOf(bytesIn(set.folder, name)), digestOf(bytes), bytes});
    }
    const std::set<std::string> changing(changed.begin(), changed.end());
    for (const auto& [name, bytes] : set.folder)
        if (changing.count(name) == 0)
            patch.unchanged.push_back({name, digestOf(bytes)});
    return patch;
}

}  // namespace

MakeOutcome makePatch(const std::vector<D88Input>& originals, const repack::HandedFiles& edited,
                      const MakeOptions& options)
{
    MakeOutcome outcome{repack::written, {}, "", ""};
    TitleSet set;
    std::string problem;
    int status = 0;
    if (!readSet(originals, set, problem, status)) {
        outcome.status = static_cast<repack::Status>(status);
        outcome.err = problemLines(status, problem);
        return outcome;
    }
    Names changed;
    for (const auto& [name, bytes] : edited)
        if (!set.holders(letterOf(name)).empty() && bytes != bytesIn(set.folder, name))
            changed.push_back(name);
    Names refusals;
    for (const repack::Refusal& refusal : repack::caseRefusals(options.ignored))
        refusals.push_back(repack::describe(refusal));
    const Names sorting = refuseSorting(originals, set, edited, changed);
    refusals.insert(refusals.end(), sorting.begin(), sorting.end());
    if (refusals.empty() && changed.empty())
        refusals.push_back("nothing to patch: every file of " + options.folder +
                           " is as d88extract writes it from the D88 files given");

    // Each original that holds a changed disk, repacked as d88repack would.
    std::string repacked;
    for (size_t i = 0; i < originals.size() && refusals.empty(); ++i) {
        repack::HandedFiles handed;
        for (const std::string& name : changed)
            if (set.holders(letterOf(name)).front()->input == i)
                handed[name] = edited.at(name);
        if (handed.empty())
            continue;
        const RepackResult result = repackInput(originals[i], handed, options.grow);
        for (const std::string& line : result.changes)
            repacked += originals[i].name + ": " + line + "\n";
        for (const std::string& line : result.problems)
            refusals.push_back(originals[i].name + ": " + line);
        if (result.status == repack::internalError)
            outcome.status = repack::internalError;
    }
    if (!refusals.empty()) {
        if (outcome.status != repack::internalError)
            outcome.status = repack::refused;
        outcome.err = prefixedLines(refusals) + prefix + "nothing written\n";
        return outcome;
    }

    outcome.patch = patchOf(set, edited, changed, options);
    outcome.out = repacked + fileCount(edited.size()) + " of " + options.folder + " read";
    if (!options.ignored.empty())
        outcome.out += ", " + repack::ignoredNames(options.ignored);
    outcome.out += "\n" + fileCount(changed.size()) + " changed (" + repack::nameRuns(changed) + "), " +
                   std::to_string(outcome.patch.unchanged.size()) + " unchanged\n";
    return outcome;
}

}  // namespace patch
