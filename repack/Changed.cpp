#include "Changed.h"

#include "D88File.h"
#include "Extracted.h"
#include "TitleFileName.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace repack {

namespace {

using titledisk::TitleFileName;

// The last disk that lists a name: its file is the one d88extract leaves
// (index -1 for PROG).
struct Lister {
    const Disk* disk = nullptr;  // none: no disk lists the name
    int index = -1;
};

// The lister of every title file name, kept in the name's place among all
// of them (PROG, then each letter's table indexes): a name is looked up
// for every handed file, and most folders hand back every file.
class Listers {
public:
    explicit Listers(const std::vector<Disk>& disks) : bySlot_(1 + titledisk::diskCount * titledisk::maxFiles)
    {
        for (const Disk& disk : disks) {
            if (!disk.held())
                continue;
            if (disk.system())
                bySlot_[0] = {&disk, -1};
            for (size_t j = 0; j < disk.files.size(); ++j) {
                const int at = slotOf(disk.files[j].name, std::strlen(disk.files[j].name));
                if (at >= 0)
                    bySlot_[static_cast<size_t>(at)] = {&disk, static_cast<int>(j)};
            }
        }
    }

    // The disk that lists name, or nullptr.
    const Lister* find(const std::string& name) const
    {
        const int at = slotOf(name.data(), name.size());
        const Lister* found = at >= 0 ? &bySlot_[static_cast<size_t>(at)] : nullptr;
        return found != nullptr && found->disk != nullptr ? found : nullptr;
    }

private:
    // -1 for a name d88extract does not write.
    static int slotOf(const char* name, size_t length)
    {
        TitleFileName parsed;
        if (!TitleFileName::parse(name, length, parsed))
            return -1;
        return parsed.isSoundDriver() ? 0 : 1 + parsed.disk().number * titledisk::maxFiles + parsed.index();
    }

    std::vector<Lister> bySlot_;
};

std::vector<const Disk*> disksOfLetter(const std::vector<Disk>& disks, char letter)
{
    std::vector<const Disk*> found;
    for (const Disk& disk : disks)
        if (disk.held() && disk.kind.letter == letter)
            found.push_back(&disk);
    return found;
}

// A name that no held disk lists, when its letter has a held disk.
Refusal notListed(const Disk& disk, const std::string& name)
{
    Refusal made = refusal(Reason::notListed, &disk, name);
    made.firstListed = disk.files.front().name;
    made.lastListed = disk.files.back().name;
    return made;
}

// Compares handed files with what d88extract takes out, selecting each
// image only once for a run of its files (handed files come in the order of
// their names, so mostly a disk's files one after another).
class Comparer {
public:
    explicit Comparer(D88File& image) : image_(image) {}

    bool same(const Lister& lister, const Bytes& bytes)
    {
        const Disk& disk = *lister.disk;
        if (selected_ != disk.image) {
            image_.selectImage(disk.image);
            selected_ = disk.image;
        }
        if (lister.index < 0)
            return extractInPlace(image_, titledisk::soundDriverRun()).holds(bytes);
        const titledisk::FileEntry& entry = disk.files[static_cast<size_t>(lister.index)];
        const ExtractedView now = extractInPlace(image_, titledisk::fileRun(entry));
        // A file d88extract writes none of is handed back as an empty one.
        return now.bytes ? now.holds(bytes) : bytes.empty() && entry.length == 0;
    }

private:
    D88File& image_;
    int selected_ = -1;
};

}  // namespace

Sorting sortHandedFiles(D88File& image, const std::vector<Disk>& disks, bool everyImageReached,
                        const HandedFiles& handed, std::vector<Refusal>& refusals)
{
    const Listers listers(disks);
    Comparer comparer(image);
    Sorting sorting;
    for (const auto& [name, bytes] : handed) {
        const Lister* found = listers.find(name);
        if (found == nullptr) {
            const titledisk::DiskKind kind = diskOfName(name);
            const std::vector<const Disk*> carriers = disksOfLetter(disks, kind.letter);
            if (!carriers.empty()) {
                refusals.push_back(notListed(*carriers.back(), name));
            } else if (everyImageReached && bytes.size() <= static_cast<size_t>(titledisk::extractionBufferSize)) {
                sorting.passedOver.push_back(name);
            } else if (everyImageReached) {
                // Too long for any disk of the set, whichever it belongs to.
                refusals.push_back(refusal(Reason::longerThanADisk, nullptr, name));
                refusals.back().bytes = static_cast<int64_t>(bytes.size());
            } else {
                refusals.push_back(refusal(Reason::noSuchDisk, nullptr, name));
                refusals.back().kind = kind;
            }
            continue;
        }
        if (comparer.same(*found, bytes))
            continue;
        const Disk& disk = *found->disk;
        const std::vector<const Disk*> carriers = disksOfLetter(disks, disk.kind.letter);
        if (carriers.size() > 1) {
            Refusal made = refusal(Reason::severalDisks, &disk, name);
            for (const Disk* carrier : carriers)
                made.images.push_back(carrier->image);
            refusals.push_back(made);
            continue;
        }
        sorting.changed.insert(name);
    }
    return sorting;
}

std::vector<Refusal> caseRefusals(const std::vector<std::string>& ignored)
{
    std::vector<Refusal> refusals;
    for (const std::string& name : ignored) {
        const std::string titleName = titleNameInOtherCase(name);
        if (titleName.empty())
            continue;
        Refusal refusal;
        refusal.reason = Reason::letterCase;
        refusal.file = name;
        refusal.titleName = titleName;
        refusals.push_back(refusal);
    }
    std::sort(refusals.begin(), refusals.end(),
              [](const Refusal& a, const Refusal& b) { return a.file < b.file; });
    return refusals;
}

std::function<bool(const std::string& name, const Bytes& bytes)> sameAsExtracted(D88File& image,
                                                                                 const std::vector<Disk>& disks)
{
    auto listers = std::make_shared<const Listers>(disks);
    auto comparer = std::make_shared<Comparer>(image);
    return [listers, comparer](const std::string& name, const Bytes& bytes) {
        const Lister* found = listers->find(name);
        return found != nullptr && comparer->same(*found, bytes);
    };
}

}  // namespace repack
