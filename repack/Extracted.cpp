#include "Extracted.h"

#include <cstring>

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
    // Eight bytes at a time, each word mixed in by a multiply (which carries
    // low bits up) and a shift (which carries high bits down), in four lanes
    // whose steps do not wait for each other: every file not written is
    // digested twice for every repack that writes.
    const auto mix = [](uint64_t& lane, uint64_t word) {
        lane = (lane ^ word) * 0xFF51AFD7ED558CCDu;
        lane ^= lane >> 32;
    };
    const auto word = [&file](size_t at) {
        uint64_t value;
        std::memcpy(&value, file.bytes + at, 8);
        return value;
    };
    uint64_t lanes[4] = {0x9E3779B97F4A7C15u, 0xC2B2AE3D27D4EB4Fu, 0x165667B19E3779F9u, 0x27D4EB2F165667C5u};
    size_t at = 0;
    for (; at + 32 <= file.size; at += 32)
        for (int lane = 0; lane < 4; ++lane)
            mix(lanes[lane], word(at + 8 * static_cast<size_t>(lane)));
    for (; at + 8 <= file.size; at += 8)
        mix(lanes[0], word(at));
    uint64_t tail = 0;
    if (at < file.size)
        std::memcpy(&tail, file.bytes + at, file.size - at);
    mix(lanes[1], tail);
    uint64_t hash = file.bytes != nullptr ? file.size + 1 : 0;
    for (const uint64_t lane : lanes)
        mix(hash, lane);
    return hash;
}

}  // namespace repack
