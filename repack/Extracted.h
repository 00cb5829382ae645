// A file's bytes as d88extract writes them, copied out of its run.
#ifndef D88EXTRACT_REPACK_EXTRACTED_H
#define D88EXTRACT_REPACK_EXTRACTED_H

#include "DiskView.h"
#include "HandedFiles.h"

#include <optional>

namespace repack {

struct Extracted {
    std::optional<Bytes> bytes;  // none: d88extract writes no file
    bool complete = false;       // every byte came from the disk
};

Extracted extract(D88File& disk, const titledisk::FileRun& run);

}  // namespace repack

#endif
