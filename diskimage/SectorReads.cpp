// Sector reads of the current image. A track is a sequence of records, each
// a 16-byte header (C, H, R, N, sector count, ..., data length) followed by
// its data. Every read walks the track's records from the first one; the
// records of the last track walked are remembered (see D88File.h).
#include "D88File.h"

#include "LittleEndian.h"

#include <cstring>

namespace {

constexpr int recordCountOffset = 4;
constexpr int recordLengthOffset = 14;

bool matches(const uint8_t* record, int c, int h, int r, int n)
{
    return record[0] == c && record[1] == h && record[2] == r && record[3] == n;
}

// One bit of 64 for an ID: where an ID's bit is not among those of the
// records remembered, none of them has it.
uint64_t idBit(uint32_t id)
{
    return uint64_t{1} << ((id * 0x9E3779B1u) >> 26);
}

// A sector ID of four bytes as one value (each of c, h, r, n in 0..255).
uint32_t packedId(int c, int h, int r, int n)
{
    return static_cast<uint32_t>(c) | static_cast<uint32_t>(h) << 8 | static_cast<uint32_t>(r) << 16 |
           static_cast<uint32_t>(n) << 24;
}

}  // namespace

void D88File::setSectorRange(int first, int last)
{
    firstSector_ = first;
    lastSector_ = last;
}

// An entry of 0 marks an absent track. Entries that are negative or beyond
// the disk size are treated the same way.
bool D88File::trackStart(int track, int64_t& position)
{
    if (!isOpen() || track < 0 || track >= trackCount)
        return false;
    const int32_t offset = trackOffsets_[track];
    if (offset <= 0 || offset > diskSize_ || imageBase_ < 0)
        return false;
    position = static_cast<int64_t>(imageBase_) + offset;
    const int64_t copyEnd = copyStart_ + copyLength_;
    const bool held = copyStart_ >= 0 && position >= copyStart_ && position < copyEnd &&
                      (copyReachesEnd_ || copyEnd - position >= trackCopyReserve);
    // Bytes in memory are all in the window already.
    if (!held && !inMemory_)
        loadTrackCopy(position);
    return true;
}

void D88File::loadTrackCopy(int64_t position)
{
    window_ = trackCopy_;
    copyStart_ = position;
    copyLength_ = readFromFile(position, trackCopy_, trackCopyCapacity);
    copyReachesEnd_ = copyLength_ < trackCopyCapacity;
}

// The bytes of the file at position, as many as arrive.
int32_t D88File::readAt(int64_t position, uint8_t* dest, int32_t length)
{
    int32_t done = 0;
    const int64_t copyEnd = copyStart_ + copyLength_;
    if (position >= copyStart_ && position < copyEnd) {
        const int64_t available = copyEnd - position;
        done = available < length ? static_cast<int32_t>(available) : length;
        std::memcpy(dest, window_ + (position - copyStart_), static_cast<size_t>(done));
    }
    if (done == length || (copyReachesEnd_ && position + done >= copyEnd))
        return done;
    return done + readFromFile(position + done, dest + done, length - done);
}

const uint8_t* D88File::recordHeader(int64_t position, uint8_t (&copy)[recordHeaderSize])
{
    // Bytes in memory are read where they are; a file through readAt.
    if (inMemory_ && position >= 0 && position + recordHeaderSize <= copyLength_)
        return window_ + position;
    return readAt(position, copy, recordHeaderSize) == recordHeaderSize ? copy : nullptr;
}

int32_t D88File::readFromFile(int64_t position, uint8_t* dest, int32_t length)
{
    // Positions a signed 32-bit file offset cannot reach hold nothing.
    if (file_ == nullptr || position < 0 || position > INT32_MAX || length <= 0 ||
        std::fseek(file_, static_cast<long>(position), SEEK_SET) != 0)
        return 0;
    return static_cast<int32_t>(std::fread(dest, 1, static_cast<size_t>(length), file_));
}

bool D88File::findSector(int track, int c, int h, int r, int n, SectorPlace& place)
{
    return findRecord({track, c, h, r, n}, place, nullptr);
}

D88File::Walk& D88File::walkFrom(int64_t start)
{
    Walk* oldest = &walks_[0];
    for (Walk& walk : walks_) {
        if (walk.start == start) {
            oldest = &walk;
            break;
        }
        if (walk.lastUse < oldest->lastUse)
            oldest = &walk;
    }
    if (oldest->start != start) {
        oldest->forget();
        oldest->start = start;
    }
    oldest->lastUse = ++walkUses_;
    lastWalk_ = oldest;
    return *oldest;
}

void D88File::forgetWalks(const Walk* but)
{
    for (Walk& walk : walks_)
        if (&walk != but)
            walk.forget();
    if (but == nullptr)
        lastWalk_ = nullptr;
}

bool D88File::findRecord(const SectorId& id, SectorPlace& place, const RunTrace* trace)
{
    int64_t position = 0;
    if (!trackStart(id.track, position))
        return false;
    Walk& walk = walkFrom(position);
    // IDs are bytes: one outside 0..255 matches no record, yet the walk
    // still passes the records.
    const bool idFits = id.c >= 0 && id.c <= 255 && id.h >= 0 && id.h <= 255 && id.r >= 0 && id.r <= 255 &&
                        id.n >= 0 && id.n <= 255;
    const uint32_t wanted = idFits ? packedId(id.c, id.h, id.r, id.n) : 0;
    // A run looks up a track's sectors one after another: the record after
    // the one found last is tried first. It is the first with its ID when
    // the records before it all have IDs of their own; every record before
    // the last one remembered lets the walk go on. A run's trace takes the
    // same way once it has had every header before that record on this
    // walk: only the record's own header is new to it.
    const uint32_t next = walk.lastFound + 1;
    const bool headersHad = trace == nullptr || (reportedStart_ == walk.start && reportedCount_ >= next);
    if (headersHad && idFits && next < walk.count && next < walk.distinctIds && walk.records[next].id == wanted &&
        walk.records[next].end != walkEndsBefore) {
        if (trace != nullptr && reportedCount_ == next) {
            trace->header(trace->context, walk.records[next].header);
            reportedCount_ = next + 1;
        }
        walk.lastFound = next;
        place = {walk.records[next].header + recordHeaderSize, walk.records[next].length};
        return true;
    }
    // The headers this walk passes that the run's trace has not had yet.
    if (trace != nullptr && reportedStart_ != walk.start) {
        reportedStart_ = walk.start;
        reportedCount_ = 0;
    }
    const auto report = [&](uint32_t index, int64_t at) {
        if (trace != nullptr && index >= reportedCount_) {
            trace->header(trace->context, at);
            reportedCount_ = index + 1;
        }
    };
    uint32_t i = 0;
    if (walk.count > 0 && !(idFits && (walk.ids & idBit(wanted)) != 0)) {
        // No record remembered has the ID: the walk passes them all at once
        // (only the last one can end it) and goes on after them.
        if (trace != nullptr)
            for (uint32_t k = reportedCount_; k < walk.count; ++k)
                report(k, walk.records[k].header);
        const WalkedRecord& last = walk.records[walk.count - 1];
        if (last.end != walkGoesOn)
            return false;
        i = walk.count;
        position = last.header + recordHeaderSize + last.length;
    }
    for (; i < walk.count; ++i) {
        const WalkedRecord& record = walk.records[i];
        report(i, record.header);
        if (record.end == walkEndsBefore)
            return false;
        if (idFits && record.id == wanted) {
            walk.lastFound = i;
            place = {record.header + recordHeaderSize, record.length};
            return true;
        }
        if (record.end == walkEndsAfter)
            return false;
        position = record.header + recordHeaderSize + record.length;
    }
    // The sector count is taken afresh from each record header.
    for (;; ++i) {
        report(i, position);
        uint8_t copy[recordHeaderSize];
        const uint8_t* record = recordHeader(position, copy);
        const bool whole = record != nullptr;
        const uint32_t count = whole ? readLe16(record + recordCountOffset) : 0;
        const int32_t size = whole ? static_cast<int32_t>(readLe16(record + recordLengthOffset)) : 0;
        const WalkEnd end = count == 0 ? walkEndsBefore : i == count - 1 ? walkEndsAfter : walkGoesOn;
        if (i == walk.count && walk.count < walkMemory)
            walk.remember({position, whole ? packedId(record[0], record[1], record[2], record[3]) : 0, size, end});
        if (end == walkEndsBefore)
            return false;
        if (matches(record, id.c, id.h, id.r, id.n)) {
            walk.lastFound = i;
            place = {position + recordHeaderSize, size};
            return true;
        }
        position += recordHeaderSize + size;
        if (end == walkEndsAfter)
            return false;
    }
}

void D88File::Walk::remember(const WalkedRecord& record)
{
    if (distinctIds == count) {
        // Only where its bit is taken can an earlier record have the ID.
        bool seen = false;
        if ((ids & idBit(record.id)) != 0)
            for (uint32_t k = 0; k < count && !seen; ++k)
                seen = records[k].id == record.id;
        if (!seen)
            ++distinctIds;
    }
    ids |= idBit(record.id);
    records[count++] = record;
}

int32_t D88File::readSector(int track, int c, int h, int r, int n, uint8_t* dest, int32_t maxLength)
{
    SectorPlace place{};
    if (!findSector(track, c, h, r, n, place))
        return 0;
    const int32_t wanted = place.length < maxLength ? place.length : maxLength;
    return wanted > 0 ? readAt(place.fileOffset, dest, wanted) : 0;
}

D88File::SectorId D88File::nextInRun(SectorId id) const
{
    if (id.r != lastSector_)
        return {id.track, id.c, id.h, id.r + 1, id.n};
    return id.h == 0 ? SectorId{id.track + 1, id.c, 1, firstSector_, id.n}
                     : SectorId{id.track + 1, id.c + 1, 0, firstSector_, id.n};
}

int32_t D88File::readSectors(int track, int c, int h, int r, int n, uint8_t* dest, int32_t length)
{
    return runSectors({track, c, h, r, n}, dest, length, nullptr);
}

int32_t D88File::traceSectors(SectorId start, int32_t length, const RunTrace& trace)
{
    return inMemory_ ? runSectors(start, nullptr, length, &trace) : 0;
}

int32_t D88File::readTracedSectors(SectorId start, uint8_t* dest, int32_t length, const RunTrace& trace)
{
    return inMemory_ ? runSectors(start, dest, length, &trace) : 0;
}

// A run read, or with no dest (bytes in memory only) its trace.
int32_t D88File::runSectors(SectorId start, uint8_t* dest, int32_t length, const RunTrace* trace)
{
    if (start.n < 0 || start.n > maxSizeCode)
        return 0;
    int32_t chunk = 128 << start.n;
    int32_t total = 0;
    reportedStart_ = -1;
    // A sector only counts when its ID matched, and IDs are bytes and track
    // indexes stay below 164, so the run's counters stay small.
    for (SectorId id = start; total < length; id = nextInRun(id)) {
        if (length - total < chunk)
            chunk = length - total;
        SectorPlace place{};
        if (!findRecord(id, place, trace))
            return total;
        const int32_t wanted = place.length < chunk ? place.length : chunk;
        int32_t got = 0;
        if (wanted > 0 && dest != nullptr)
            got = readAt(place.fileOffset, dest + total, wanted);
        else if (wanted > 0)
            got = place.fileOffset >= copyLength_ ? 0
                  : copyLength_ - place.fileOffset < wanted ? static_cast<int32_t>(copyLength_ - place.fileOffset)
                                                            : wanted;
        if (trace != nullptr && got > 0)
            trace->data(trace->context, place.fileOffset, got, total);
        if (got < chunk)
            return total;
        total += chunk;
    }
    return total;
}

int32_t D88File::readTrackIds(int track, uint8_t* out, int32_t length)
{
    int64_t position = 0;
    if (!trackStart(track, position))
        return 0;
    // Unlike readSector, a sector count of 0 does not end the listing.
    int32_t written = 0;
    for (uint32_t i = 0; length - written >= 4; ++i) {
        uint8_t copy[recordHeaderSize];
        const uint8_t* record = recordHeader(position, copy);
        if (record == nullptr)
            break;
        std::memcpy(out + written, record, 4);
        written += 4;
        position += recordHeaderSize + static_cast<int32_t>(readLe16(record + recordLengthOffset));
        if (i == readLe16(record + recordCountOffset) - 1)
            break;
    }
    return written;
}
