#include "HeldAcrossFiles.h"

#include "Changed.h"
#include "D88File.h"
#include "Disks.h"
#include "Wording.h"

#include <map>
#include <set>
#include <vector>

namespace web {

namespace {

// What one chosen D88 file makes of the handed files, by the library's own
// rules: the letters of the disks it holds (those d88extract reaches whose
// tables list files), and the handed files it would take as changed.
struct Holding {
    std::set<char> letters;
    std::set<std::string> changes;
};

Holding holdingOf(const ChosenFile& file, const repack::HandedFiles& handed)
{
    D88File disk;
    file.open(disk);
    const std::vector<repack::Disk> disks = repack::readDisks(disk);
    Holding holding;
    for (const repack::Disk& held : disks)
        if (held.held())
            holding.letters.insert(held.kind.letter);
    const bool everyImageReached = static_cast<int>(disks.size()) == disk.imageCount();
    std::vector<repack::Refusal> refusals;
    holding.changes = repack::sortHandedFiles(disk, disks, everyImageReached, handed, refusals).changed;
    // A changed file of a disk that two images of this file carry is
    // refused by its own repack, and changed all the same.
    for (const repack::Refusal& refusal : refusals)
        if (refusal.reason == repack::Reason::severalDisks)
            holding.changes.insert(refusal.file);
    return holding;
}

// The handed files of one disk that one refusal names, and the chosen D88
// files that hold that disk.
struct Refused {
    std::vector<std::string> names;
    std::vector<std::string> holders;
};

}  // namespace

AcrossFiles refusalsAcrossFiles(const ChosenFiles& chosen, const repack::HandedFiles& handed)
{
    std::vector<Holding> holdings;
    for (const ChosenFile& file : chosen.all())
        holdings.push_back(holdingOf(file, handed));

    std::vector<std::string> names;
    for (const auto& entry : handed)
        names.push_back(entry.first);

    std::map<char, Refused> heldByNone, heldBySeveral;
    for (const std::string& name : repack::inDiskOrder(names)) {
        const char letter = repack::diskOfName(name).letter;
        std::vector<std::string> holders;
        bool changed = false;
        for (size_t i = 0; i < holdings.size(); ++i) {
            if (holdings[i].letters.count(letter) == 0)
                continue;
            holders.push_back(chosen.all()[i].name);
            changed = changed || holdings[i].changes.count(name) > 0;
        }
        if (holders.empty())
            heldByNone[letter].names.push_back(name);
        if (holders.size() < 2 || !changed)
            continue;
        Refused& refused = heldBySeveral[letter];
        refused.holders = holders;
        refused.names.push_back(name);
    }

    AcrossFiles refusals;
    for (const auto& entry : heldByNone)
        refusals.noCarrier.push_back({entry.second.names, repack::diskOfName(entry.second.names.front())});
    for (const auto& entry : heldBySeveral) {
        const Refused& refused = entry.second;
        repack::SeveralCarriers several{refused.names, repack::diskOfName(refused.names.front()), {}};
        for (const std::string& holder : refused.holders)
            several.carriers.push_back({holder, -1});
        refusals.severalCarriers.push_back(several);
    }
    return refusals;
}

std::string acrossFilesText(const AcrossFiles& refusals)
{
    std::string text;
    for (const repack::NoCarrier& refusal : refusals.noCarrier)
        text += repack::describe(refusal, repack::Teller::page) + "\n";
    for (const repack::SeveralCarriers& refusal : refusals.severalCarriers)
        text += repack::describe(refusal, repack::Teller::page) + "\n";
    return text;
}

}  // namespace web
