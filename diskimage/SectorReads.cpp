// Sector reads of the current image. A track is a sequence of records, each
// a 16-byte header (C, H, R, N, sector count, ..., data length) followed by
// its data. Every read walks the track's records from the first one.
#include "D88File.h"

#include "LittleEndian.h"

namespace {

constexpr int recordCountOffset = 4;
constexpr int recordLengthOffset = 14;
constexpr int32_t int32Max = 0x7FFFFFFF;
constexpr int maxSizeCode = 23;  // 128 << 23 is the largest positive 32-bit length

bool matches(const uint8_t* record, int c, int h, int r, int n)
{
    return record[0] == c && record[1] == h && record[2] == r && record[3] == n;
}

}  // namespace

void D88File::setSectorRange(int first, int last)
{
    firstSector_ = first;
    lastSector_ = last;
}

// An entry of 0 marks an absent track. Entries that are negative or beyond
// the disk size, or that would place the track past what a signed 32-bit
// file offset reaches, are treated the same way.
bool D88File::seekTrack(int track)
{
    if (file_ == nullptr || track < 0 || track >= trackCount)
        return false;
    const int32_t offset = trackOffsets_[track];
    if (offset <= 0 || offset > diskSize_ || imageBase_ < 0 || offset > int32Max - imageBase_)
        return false;
    return std::fseek(file_, static_cast<long>(imageBase_ + offset), SEEK_SET) == 0;
}

int32_t D88File::readUpTo(uint8_t* dest, int32_t length)
{
    return static_cast<int32_t>(std::fread(dest, 1, static_cast<size_t>(length), file_));
}

bool D88File::readBytes(uint8_t* dest, int32_t length)
{
    return readUpTo(dest, length) == length;
}

bool D88File::skipBytes(int32_t length)
{
    return std::fseek(file_, static_cast<long>(length), SEEK_CUR) == 0;
}

int32_t D88File::readSector(int track, int c, int h, int r, int n, uint8_t* dest, int32_t maxLength)
{
    if (!seekTrack(track))
        return 0;
    // The sector count is taken afresh from each record header.
    for (uint32_t i = 0;; ++i) {
        uint8_t record[recordHeaderSize];
        if (!readBytes(record, recordHeaderSize))
            return 0;
        const uint32_t count = readLe16(record + recordCountOffset);
        const int32_t size = static_cast<int32_t>(readLe16(record + recordLengthOffset));
        if (count == 0)
            return 0;
        if (matches(record, c, h, r, n)) {
            const int32_t wanted = size < maxLength ? size : maxLength;
            return wanted > 0 ? readUpTo(dest, wanted) : 0;
        }
        if (!skipBytes(size) || i == count - 1)
            return 0;
    }
}

int32_t D88File::readSectors(int track, int c, int h, int r, int n, uint8_t* dest, int32_t length)
{
    if (n < 0 || n > maxSizeCode)
        return 0;
    int32_t chunk = 128 << n;
    int32_t total = 0;
    while (total < length) {
        if (length - total < chunk)
            chunk = length - total;
        if (readSector(track, c, h, r, n, dest + total, chunk) < chunk)
            return total;
        total += chunk;
        // A sector only counts when its ID matched, and IDs are bytes and
        // track indexes stay below 164, so these counters stay small.
        if (r == lastSector_) {
            ++track;
            if (h == 0) {
                h = 1;
            } else {
                h = 0;
                ++c;
            }
            r = firstSector_;
        } else {
            ++r;
        }
    }
    return total;
}

int32_t D88File::readTrackIds(int track, uint8_t* out, int32_t length)
{
    if (!seekTrack(track))
        return 0;
    // Unlike readSector, a sector count of 0 does not end the listing.
    int32_t written = 0;
    for (uint32_t i = 0; length - written >= 4; ++i) {
        uint8_t record[recordHeaderSize];
        if (!readBytes(record, recordHeaderSize))
            break;
        for (int k = 0; k < 4; ++k)
            out[written + k] = record[k];
        written += 4;
        const uint32_t count = readLe16(record + recordCountOffset);
        if (!skipBytes(static_cast<int32_t>(readLe16(record + recordLengthOffset))) || i == count - 1)
            break;
    }
    return written;
}
