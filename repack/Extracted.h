// A file's bytes as d88extract writes them, taken out of its run.
#ifndef D88EXTRACT_REPACK_EXTRACTED_H
#define D88EXTRACT_REPACK_EXTRACTED_H

#include "DiskView.h"
#include "HandedFiles.h"

namespace repack {

// Left where the read put them: valid until the next call, with no copy
// made, for the comparisons, digests and moves that only look at them.
struct ExtractedView {
    const uint8_t* bytes;  // nullptr: d88extract writes no file
    size_t size;
    bool complete;  // every byte came from the disk

    // Whether d88extract writes a file and it holds exactly other.
    bool holds(const Bytes& other) const { return holds(other.data(), other.size()); }
    bool holds(const uint8_t* other, size_t otherSize) const;
};

// With a trace, the read is traced as titledisk::readFile traces it.
ExtractedView extractInPlace(D88File& disk, const titledisk::FileRun& run, const D88File::RunTrace* trace = nullptr);

// A 64-bit digest (xxHash's XXH3) of what d88extract writes: whether it
// writes a file, and its bytes. It tells a file that stayed as it was from
// one that changed without keeping a copy of it.
uint64_t digestOf(const ExtractedView& file);

}  // namespace repack

#endif
