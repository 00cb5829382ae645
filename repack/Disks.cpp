/*
 * Gathers what planning needs to know of each disk before any byte is changed. An image's place in
 * the returned list equals its image number, and planRepack counts on this.
 */
#include "Disks.h"

#include <algorithm>
#include <iterator>

namespace repack {

std::vector<Disk> readDisks(D88File& image)
{
    using namespace titledisk;
    std::vector<Disk> disks;
    DiskView view;
    for (int i = 0; i < image.imageCount(); ++i) {
        viewDisk(image, i, view);
        // Stopping here, not skipping, keeps places and numbers equal: with image 2 unreadable the
        // list has two disks, and planRepack takes 2 as the unreadable image.
        if (!view.readable())
            break;
        Disk disk{i, view.found.kind, {}, std::vector<FileEntry>(view.files, view.files + view.fileCount)};
        std::copy(std::begin(view.table), std::end(view.table), std::begin(disk.table));
        disks.push_back(std::move(disk));
    }
    return disks;
}

Refusal refusal(Reason reason, const Disk* disk, const std::string& file)
{
    Refusal made;
    made.reason = reason;
    // With no disk, image and kind keep the values a new Refusal starts with.
    if (disk != nullptr) {
        made.image = disk->image;
        made.kind = disk->kind;
    }
    made.file = file;
    return made;
}

}  // namespace repack
