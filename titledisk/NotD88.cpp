#include "NotD88.h"

#include "DiskView.h"

namespace titledisk {

bool notAD88File(D88File& disk)
{
    if (disk.imageCount() == 0 || !disk.selectImage(0))
        return false;
    const int64_t fileSize = disk.fileSize();
    // Both fields are read as unsigned: in a text file their bytes may be
    // anything, a negative signed value included.
    const int64_t diskSize = static_cast<uint32_t>(disk.diskSize());
    if (diskSize - fileSize <= extractionBufferSize)
        return false;
    for (int t = 0; t < D88File::trackCount; ++t) {
        const int64_t offset = static_cast<uint32_t>(disk.trackOffset(t));
        if (offset > 0 && offset < fileSize)
            return false;
    }
    return true;
}

}  // namespace titledisk
