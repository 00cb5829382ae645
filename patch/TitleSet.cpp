#include "TitleSet.h"

#include "D88File.h"
#include "Disks.h"
#include "Extracted.h"
#include "NotD88.h"

#include <algorithm>

namespace patch {

namespace {

// The file of a run as d88extract writes it into folder, noted on the disk
// when the disk does not deliver it in full. A file of length 0 loses
// nothing, whether or not d88extract writes it.
void extractInto(D88File& image, const std::string& name, const titledisk::FileRun& run, SetFile where,
                 Folder& folder, HeldDisk* disk)
{
    const repack::ExtractedView file = repack::extractInPlace(image, run);
    if (disk != nullptr && !file.complete && run.size > 0)
        (file.bytes != nullptr ? disk->shortFiles : disk->unreadable).push_back(name);
    if (file.bytes == nullptr)
        return;
    where.run = run;
    where.digest = digestOf(file.bytes, file.size);
    folder.push_back({name, where});
}

// The files of a folder in the order d88extract writes them, put in the
// order of their names with the last one written of each name kept.
void keepLastOfEachName(Folder& folder)
{
    const auto notBefore = [](const FolderFile& a, const FolderFile& b) { return !(a.name < b.name); };
    if (std::adjacent_find(folder.begin(), folder.end(), notBefore) == folder.end())
        return;  // each name once, in order already
    std::stable_sort(folder.begin(), folder.end(),
                     [](const FolderFile& a, const FolderFile& b) { return a.name < b.name; });
    auto kept = folder.begin();
    for (auto file = folder.begin(); file != folder.end(); ++file) {
        if (file + 1 != folder.end() && file[1].name == file->name)
            continue;
        if (kept != file)
            *kept = std::move(*file);
        ++kept;
    }
    folder.erase(kept, folder.end());
}

// Extracts one D88 file as d88extract does, image after image up to the
// first whose table does not read; false when it holds no disk of the title.
bool readInput(size_t index, D88File& image, TitleSet& set)
{
    const std::vector<repack::Disk> disks = repack::readDisks(image);
    Folder& folder = set.folders[index];
    size_t files = 0;
    for (const repack::Disk& disk : disks)
        files += disk.files.size() + (disk.system() ? 1 : 0);
    folder.reserve(files);
    bool holds = false;
    for (const repack::Disk& disk : disks) {
        image.selectImage(disk.image);
        HeldDisk held{index, disk.image, disk.kind, {}, {}, {}};
        // A system disk whose table lists no files still gives its PROG.
        HeldDisk* noted = disk.held() ? &held : nullptr;
        const SetFile where{index, disk.image, {}, {}};
        if (disk.system()) {
            held.names.push_back(titledisk::soundDriverName);
            extractInto(image, titledisk::soundDriverName, titledisk::soundDriverRun(), where, folder, noted);
        }
        for (const titledisk::FileEntry& entry : disk.files) {
            held.names.push_back(entry.name);
            extractInto(image, entry.name, titledisk::fileRun(entry), where, folder, noted);
        }
        if (disk.held()) {
            std::sort(held.names.begin(), held.names.end());
            set.held.push_back(std::move(held));
            holds = true;
        }
    }
    keepLastOfEachName(folder);
    return holds;
}

void openOver(D88File& image, const D88Bytes& bytes)
{
    image.openBytes(bytes.data(), bytes.size());
}

// A file of the set taken out again, where the read leaves it (until the
// next one): the same bytes as when the set was read, from the same input.
repack::ExtractedView viewOf(const std::vector<D88Input>& inputs, const SetFile& file)
{
    D88File image;
    openOver(image, inputs[file.input].bytes);
    image.selectImage(file.image);
    return repack::extractInPlace(image, file.run);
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
    // A disk's table names files of its own letter only (PROG: A's), so
    // only the disks of that letter are searched.
    const char letter = letterOf(name);
    return std::any_of(held.begin(), held.end(), [&](const HeldDisk& disk) {
        return disk.input == input && disk.kind.letter == letter &&
               std::binary_search(disk.names.begin(), disk.names.end(), name);
    });
}

SetProblem readSet(const std::vector<D88Input>& inputs, TitleSet& set)
{
    set = TitleSet();
    set.folders.resize(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        D88File image;
        openOver(image, inputs[i].bytes);
        if (image.imageCount() == 0)
            return {repack::Contents::noImage, i};
        if (titledisk::notAD88File(image))
            return {repack::Contents::notD88File, i};
        set.imagesBeyondRead |= image.imagesBeyondRead();
        if (!readInput(i, image, set))
            return {repack::Contents::noTitleDisk, i};
    }
    return {};
}

Folder oneFolder(const TitleSet& set)
{
    Folder folder;
    for (const Folder& one : set.folders)
        folder.insert(folder.end(), one.begin(), one.end());
    keepLastOfEachName(folder);
    return folder;
}

repack::Status statusOf(const SetProblem& problem)
{
    switch (problem.contents) {
    case repack::Contents::titleDisks: return repack::Status::written;
    case repack::Contents::noImage:
    case repack::Contents::notD88File: return repack::Status::failed;
    case repack::Contents::noTitleDisk: return repack::Status::refused;
    }
    return repack::Status::failed;
}

repack::SeveralCarriers severalCarriers(const std::vector<std::string>& names,
                                        const std::vector<const HeldDisk*>& carriers,
                                        const std::vector<D88Input>& inputs)
{
    repack::SeveralCarriers refusal{names, carriers.front()->kind, {}};
    for (const HeldDisk* disk : carriers)
        refusal.carriers.push_back({inputs[disk->input].name, disk->image});
    return refusal;
}

char letterOf(const std::string& name)
{
    return repack::diskOfName(name).letter;
}

const SetFile* fileIn(const Folder& folder, const std::string& name)
{
    const auto found = std::lower_bound(folder.begin(), folder.end(), name,
                                        [](const FolderFile& file, const std::string& key) { return file.name < key; });
    return found != folder.end() && found->name == name ? &found->file : nullptr;
}

const Digest& digestIn(const Folder& folder, const std::string& name)
{
    static const Digest none = digestOf(Bytes());
    const SetFile* found = fileIn(folder, name);
    return found == nullptr ? none : found->digest;
}

Bytes bytesIn(const std::vector<D88Input>& inputs, const Folder& folder, const std::string& name)
{
    const SetFile* found = fileIn(folder, name);
    if (found == nullptr)
        return {};
    const repack::ExtractedView view = viewOf(inputs, *found);
    return view.bytes != nullptr ? Bytes(view.bytes, view.bytes + view.size) : Bytes();
}

bool holdsBytes(const std::vector<D88Input>& inputs, const Folder& folder, const std::string& name,
                const Bytes& bytes)
{
    const SetFile* found = fileIn(folder, name);
    return found == nullptr ? bytes.empty() : viewOf(inputs, *found).holds(bytes);
}

}  // namespace patch
