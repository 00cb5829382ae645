#include "Changed.h"

#include "D88File.h"
#include "Extracted.h"

#include <algorithm>
#include <map>
#include <memory>

namespace repack {

namespace {

using titledisk::soundDriverName;

// The last disk that lists a name: its file is the one d88extract leaves
// (index -1 for PROG).
struct Lister {
    const Disk* disk;
    int index;
};

std::map<std::string, Lister> findListers(const std::vector<Disk>& disks)
{
    std::map<std::string, Lister> listers;
    for (const Disk& disk : disks) {
        if (!disk.held())
            continue;
        if (disk.system())
            listers[soundDriverName] = {&disk, -1};
        for (size_t j = 0; j < disk.files.size(); ++j)
            listers[disk.files[j].name] = {&disk, static_cast<int>(j)};
    }
    return listers;
}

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
    const std::map<std::string, Lister> listers = findListers(disks);
    Comparer comparer(image);
    Sorting sorting;
    for (const auto& [name, bytes] : handed) {
        const auto found = listers.find(name);
        if (found == listers.end()) {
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
        if (comparer.same(found->second, bytes))
            continue;
        const Disk& disk = *found->second.disk;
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
    auto listers = std::make_shared<const std::map<std::string, Lister>>(findListers(disks));
    auto comparer = std::make_shared<Comparer>(image);
    return [listers, comparer](const std::string& name, const Bytes& bytes) {
        const auto found = listers->find(name);
        return found != listers->end() && comparer->same(found->second, bytes);
    };
}

}  // namespace repack
