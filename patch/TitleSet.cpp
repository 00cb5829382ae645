#include "TitleSet.h"

#include "D88File.h"
#include "Disks.h"
#include "Extracted.h"
#include "Wording.h"

#include <algorithm>

namespace patch {

namespace {

// The file of a run as d88extract writes it into folder, noted on the disk
// when the disk does not deliver it in full. A file of length 0 loses
// nothing, whether or not d88extract writes it.
void extractInto(D88File& image, const std::string& name, const titledisk::FileRun& run, Folder& folder,
                 HeldDisk* disk)
{
    repack::Extracted file = repack::extract(image, run);
    if (disk != nullptr && !file.complete && run.size > 0)
        (file.bytes ? disk->shortFiles : disk->unreadable).push_back(name);
    if (file.bytes)
        folder[name] = std::move(*file.bytes);
}

// Extracts one D88 file as d88extract does, image after image up to the
// first whose table does not read; false when it holds no disk of the title.
bool readInput(size_t index, D88File& image, TitleSet& set)
{
    const std::vector<repack::Disk> disks = repack::readDisks(image);
    Folder& folder = set.folders[index];
    bool holds = false;
    for (const repack::Disk& disk : disks) {
        image.selectImage(disk.image);
        HeldDisk held{index, disk.image, disk.kind, {}, {}, {}};
        // A system disk whose table lists no files still gives its PROG.
        HeldDisk* noted = disk.held() ? &held : nullptr;
        if (disk.system()) {
            held.names.push_back(titledisk::soundDriverName);
            extractInto(image, titledisk::soundDriverName, titledisk::soundDriverRun(), folder, noted);
        }
        for (const titledisk::FileEntry& entry : disk.files) {
            held.names.push_back(entry.name);
            extractInto(image, entry.name, titledisk::fileRun(entry), folder, noted);
        }
        if (disk.held()) {
            set.held.push_back(std::move(held));
            holds = true;
        }
    }
    return holds;
}

void openOver(D88File& image, const Bytes& bytes)
{
    image.openBytes(bytes.data(), bytes.size());
}

}  // namespace

std::vector<const HeldDisk*> TitleSet::holders(char letter) const
{
    std::vector<const HeldDisk*> found;
    for (const HeldDisk& disk : held)
        if (disk.kind.letter == letter)
            found.push_back(&disk);
    return found;
}

bool TitleSet::lists(size_t input, const std::string& name) const
{
    return std::any_of(held.begin(), held.end(), [&](const HeldDisk& disk) {
        return disk.input == input && std::find(disk.names.begin(), disk.names.end(), name) != disk.names.end();
    });
}

bool readSet(const std::vector<D88Input>& inputs, TitleSet& set, std::string& problem, int& status)
{
    set = TitleSet();
    set.folders.resize(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        D88File image;
        openOver(image, inputs[i].bytes);
        if (image.imageCount() == 0) {
            problem = inputs[i].name + " holds no D88 image";
            status = 1;
            return false;
        }
        if (!readInput(i, image, set)) {
            problem = inputs[i].name + " holds no disk of this title";
            status = 2;
            return false;
        }
        for (auto& [name, bytes] : set.folders[i])
            set.folder[name] = bytes;
    }
    return true;
}

std::string imageName(const std::vector<D88Input>& inputs, const HeldDisk& disk)
{
    return inputs[disk.input].name + "'s image " + std::to_string(disk.image);
}

std::string severalCarriers(const std::vector<std::string>& names, const std::vector<const HeldDisk*>& carriers,
                            const std::vector<D88Input>& inputs)
{
    std::string list;
    for (const HeldDisk* disk : carriers)
        list += (list.empty() ? "" : ", ") + imageName(inputs, *disk);
    return repack::nameRuns(names) + ": " + list + " all carry " + repack::kindName(carriers.front()->kind) +
           ", so which one " + (names.size() == 1 ? "it belongs" : "they belong") +
           " to is unknown; give one D88 file of each disk";
}

const Bytes& bytesIn(const Folder& folder, const std::string& name)
{
    static const Bytes none;
    const auto found = folder.find(name);
    return found == folder.end() ? none : found->second;
}

}  // namespace patch
