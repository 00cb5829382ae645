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

}  // namespace repack
