#include "Extracted.h"

#include <cstring>

namespace repack {

namespace {

uint8_t readBuffer[titledisk::extractionBufferSize];

}  // namespace

bool ExtractedView::holds(const Bytes& other) const
{
    return bytes != nullptr && size == other.size() && (size == 0 || std::memcmp(bytes, other.data(), size) == 0);
}

ExtractedView extractInPlace(D88File& disk, const titledisk::FileRun& run)
{
    const titledisk::FileRead read = titledisk::readFile(disk, run, readBuffer);
    if (read.end < 0)
        return {nullptr, 0, read.complete};
    return {readBuffer + run.offset, static_cast<size_t>(read.end - run.offset), read.complete};
}

Extracted extract(D88File& disk, const titledisk::FileRun& run)
{
    const ExtractedView view = extractInPlace(disk, run);
    Extracted result;
    result.complete = view.complete;
    if (view.bytes != nullptr)
        result.bytes = Bytes(view.bytes, view.bytes + view.size);
    return result;
}

uint64_t digestOf(const ExtractedView& file)
{
    // Eight bytes at a time, each word mixed in by a multiply (which carries
    // low bits up) and a shift (which carries high bits down): a file that
    // is digested for every repack must not cost a multiply per byte.
    uint64_t hash = 0x9E3779B97F4A7C15u;
    const auto mix = [&hash](uint64_t word) {
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDu;
        hash ^= hash >> 32;
    };
    mix(file.bytes != nullptr ? file.size + 1 : 0);
    size_t at = 0;
    for (; at + 8 <= file.size; at += 8) {
        uint64_t word;
        std::memcpy(&word, file.bytes + at, 8);
        mix(word);
    }
    uint64_t tail = 0;
    if (at < file.size)
        std::memcpy(&tail, file.bytes + at, file.size - at);
    mix(tail);
    return hash;
}

}  // namespace repack
