#include "Changed.h"

#include "D88File.h"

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
        if (disk.kind.letter == letter)
            found.push_back(&disk);
    return found;
}

Refusal unknownName(const std::vector<Disk>& disks, const std::string& name)
{
    const char letter = name == soundDriverName ? 'A' : name[0];
    const std::vector<const Disk*> carriers = disksOfLetter(disks, letter);
    if (carriers.empty()) {
        Refusal made = refusal(Reason::noSuchDisk, nullptr, name);
        made.kind = {letter - 'A', letter};
        return made;
    }
    const Disk& disk = *carriers.back();
    Refusal made = refusal(Reason::notListed, &disk, name);
    made.listed = disk.files.empty() ? "no files"
                                     : std::string(disk.files.front().name) + ".." + disk.files.back().name;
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

std::set<std::string> changedFiles(D88File& image, const std::vector<Disk>& disks, const HandedFiles& handed,
                                   std::vector<Refusal>& refusals)
{
    const std::map<std::string, Lister> listers = findListers(disks);
    Comparer comparer(image);
    std::set<std::string> changed;
    for (const auto& [name, bytes] : handed) {
        const auto found = listers.find(name);
        if (found == listers.end()) {
            refusals.push_back(unknownName(disks, name));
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
        changed.insert(name);
    }
    return changed;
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
