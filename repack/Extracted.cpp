#include "Extracted.h"

namespace repack {

namespace {

uint8_t readBuffer[titledisk::extractionBufferSize];

}  // namespace

Extracted extract(D88File& disk, const titledisk::FileRun& run)
{
    const titledisk::FileRead read = titledisk::readFile(disk, run, readBuffer);
    Extracted result;
    result.complete = read.complete;
    if (read.end >= 0)
        result.bytes = Bytes(readBuffer + run.offset, readBuffer + read.end);
    return result;
}

uint64_t digestOf(const Extracted& file)
{
    uint64_t hash = 14695981039346656037u;
    const auto add = [&hash](uint8_t byte) { hash = (hash ^ byte) * 1099511628211u; };
    add(file.bytes ? 1 : 0);
    if (file.bytes)
        for (const uint8_t byte : *file.bytes)
            add(byte);
    return hash;
}

}  // namespace repack
