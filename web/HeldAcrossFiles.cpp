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

// "a.d88", "a.d88 and b.d88", "a.d88, b.d88 and c.d88"
std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text;
}

// The handed files of one disk that one refusal names, and the chosen D88
// files that hold that disk.
struct Refused {
    std::vector<std::string> names;
    std::vector<std::string> holders;
};

}  // namespace

std::string refusalsAcrossFiles(const ChosenFiles& chosen, const repack::HandedFiles& handed)
{
    std::vector<Holding> holdings;
    for (const ChosenFile& file : chosen.all())
        holdings.push_back(holdingOf(file, handed));

    // PROG first, as d88extract writes a disk's files.
    std::vector<std::string> names;
    for (const auto& entry : handed)
        names.insert(entry.first == titledisk::soundDriverName ? names.begin() : names.end(), entry.first);

    std::map<char, Refused> heldByNone, heldBySeveral;
    for (const std::string& name : names) {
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

    std::string text;
    for (const auto& entry : heldByNone) {
        const Refused& refused = entry.second;
        text += repack::nameRuns(refused.names) + ": no chosen D88 file holds " +
                repack::kindName(repack::diskOfName(refused.names.front())) + "\n";
    }
    for (const auto& entry : heldBySeveral) {
        const Refused& refused = entry.second;
        text += repack::nameRuns(refused.names) + ": " + joined(refused.holders) +
                (refused.holders.size() == 2 ? " both hold " : " all hold ") +
                repack::kindName(repack::diskOfName(refused.names.front())) +
                ", so which one it belongs to is unknown; choose only one of them\n";
    }
    return text;
}

}  // namespace web
