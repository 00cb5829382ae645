#include "Extracted.h"

#include <cstring>

#define XXH_INLINE_ALL
#include <xxhash.h>

static_assert(XXH_VERSION_NUMBER >= 800, "XXH3 is stable from xxHash 0.8.0 on");

namespace repack {

namespace {

uint8_t readBuffer[titledisk::extractionBufferSize];

}  // namespace

bool ExtractedView::holds(const uint8_t* other, size_t otherSize) const
{
    return bytes != nullptr && size == otherSize && (size == 0 || std::memcmp(bytes, other, size) == 0);
}

ExtractedView extractInPlace(D88File& disk, const titledisk::FileRun& run, const D88File::RunTrace* trace)
{
    const titledisk::FileRead read = titledisk::readFile(disk, run, readBuffer, trace);
    if (read.end < 0)
        return {nullptr, 0, read.complete};
    return {readBuffer + run.offset, static_cast<size_t>(read.end - run.offset), read.complete};
}

uint64_t digestOf(const ExtractedView& file)
{
    // Whether a file is written at all goes in as the seed: no file and an
    // empty one differ.
    const bool written = file.bytes != nullptr;
    return XXH3_64bits_withSeed(file.bytes, written ? file.size : 0, written ? 1 : 0);
}

}  // namespace repack
