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

// A 64-bit FNV-1a digest of what d88extract writes: whether it writes a
// file, and its bytes. It tells a file that stayed as it was from one that
// changed without keeping a copy of it.
uint64_t digestOf(const Extracted& file);

}  // namespace repack

#endif
