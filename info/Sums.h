// The sums dump lists publish, of a whole D88 file and of each image's
// bytes, as d88info reports them: CRC-32, SHA-1 and SHA-256 in lowercase hex.
#ifndef D88EXTRACT_INFO_SUMS_H
#define D88EXTRACT_INFO_SUMS_H

#include "Digests.h"
#include "Examine.h"

#include <cstdint>
#include <cstdio>

namespace info {

struct Sums {
    bool read;  // every byte was read (a file of 2 GiB or more is not: no sums)
    digest::SumValues values;
};

// The sums of the bytes [begin, end) of the open file or bytes.
Sums sumsOf(D88File& disk, int64_t begin, int64_t end);

// An image's bytes: its disk size from its header on, as far as the file
// goes; where the disk size is 0 or invalid, and so tells no end, up to the
// end of the file.
int64_t imageEnd(const ImageReport& image, int64_t fileSize);

// Three lines "  crc32      ...", or one saying no sums were read.
void textSums(std::FILE* out, const Sums& sums);
// "crc32": "...", "sha1": "...", "sha256": "..." (each null when not read).
void jsonSums(std::FILE* out, const Sums& sums);

}  // namespace info

#endif
