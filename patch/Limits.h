// The figures a patch keeps to, the same for make, which keeps to them
// before it writes, and for apply and show, which refuse a patch beyond
// them as damaged.
#ifndef D88EXTRACT_PATCH_LIMITS_H
#define D88EXTRACT_PATCH_LIMITS_H

#include "DiskView.h"

#include <cstddef>
#include <cstdint>

namespace patch {

// A title file is at most a disk's file area: 368,640 bytes.
constexpr uint64_t largestTitleFile = static_cast<uint64_t>(titledisk::extractionBufferSize);

// The title, the release and each author, in bytes of UTF-8.
constexpr size_t longestText = 1024;
constexpr size_t mostAuthors = 64;
// The notes: a readme, 64 KiB.
constexpr size_t longestNotes = 65536;

// The largest patch a five-disk set can need: every file of the five disks,
// a delta of each that adds all its bytes, and 1 MiB of text around them.
constexpr uint64_t largestPatchFile = 5 * largestTitleFile * 2 + 1024 * 1024;

// Arrays and maps within each other: the content's files list, a file's
// map, its digests' maps.
constexpr int deepestNesting = 4;

}  // namespace patch

#endif
