// Sector writes over bytes in memory: the same record lookup and run order
// as the reads, so that bytes land exactly where a later read finds them.
#include "D88File.h"

#include <cstring>

bool D88File::canWriteSectors(SectorId start, int32_t offset, int32_t length, WriteFault& fault)
{
    fault = {0, start, true};
    if (writable_ == nullptr || start.n < 0 || start.n > maxSizeCode || length < 0 || offset < 0 ||
        offset >= (128 << start.n))
        return false;
    return walkRun(start, offset, nullptr, length, false, fault);
}

bool D88File::writeSectors(SectorId start, int32_t offset, const uint8_t* src, int32_t length, WriteFault& fault)
{
    // Every sector is looked up before any is written: a write that cannot
    // be made whole is not made at all.
    return canWriteSectors(start, offset, length, fault) && walkRun(start, offset, src, length, true, fault);
}

bool D88File::walkRun(SectorId start, int32_t offset, const uint8_t* src, int32_t length, bool write,
                      WriteFault& fault)
{
    const int32_t chunk = 128 << start.n;
    int32_t done = 0;
    int32_t skip = offset;
    SectorId id = start;
    // A run that starts inside its first sector needs it even with nothing
    // to write there.
    for (int before = 0; done < length || (before == 0 && offset > 0); ++before) {
        SectorPlace place{};
        const bool found = findSector(id.track, id.c, id.h, id.r, id.n, place);
        if (!found || place.length < chunk || place.fileOffset + chunk > copyLength_) {
            fault = {before, id, !found};
            return false;
        }
        const int32_t part = length - done < chunk - skip ? length - done : chunk - skip;
        // None of the headers of the walk that just found this sector lies
        // in its data (each starts where the data before it ends), so that
        // walk still holds after the write; another one may not.
        if (write && part > 0) {
            std::memcpy(writable_ + place.fileOffset + skip, src + done, static_cast<size_t>(part));
            forgetWalks(lastWalk_);
            // It may land on an image header (a damaged image's record
            // running into the next image).
            selected_ = -1;
        }
        done += part;
        skip = 0;
        id = nextInRun(id);
    }
    return true;
}
