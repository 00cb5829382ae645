/*
 * Works out where a table's files land when their lengths change, and what room the disk has for
 * them. layOutFiles fills a FileLayout from the old table and the new lengths, and encodeTable
 * turns it into table bytes, so both must get the same table. firstReservedSector and growRoom
 * walk linear sectors and ask isReservedSector about them; only growRoom reads the disk, through
 * isFiller.
 */
#include "Layout.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace titledisk {

void layOutFiles(const uint8_t (&table)[tableSize], int count, const int32_t* lengths, FileLayout& layout)
{
    layout.count = count;
    layout.firstChange = count;
    layout.oldLastEnd = positionAt(table, count).address();
    for (int j = 0; j < count; ++j) {
        const int32_t start = positionAt(table, j).address();
        layout.lengths[j] = lengths[j];
        // Reads position j + 1 as the end of file j, so the table needs count + 1 positions.
        if (layout.firstChange == count && lengths[j] != fileLength(positionAt(table, j), positionAt(table, j + 1)))
            layout.firstChange = j;
        // The file that changes first keeps its start; later ones chain from their neighbour, so j
        // - 1 is read only for j of 1 or more. If file 0 at 4864 grows to 256 bytes, it ends at
        // 5120, a sector boundary, and file 1 starts at 5376.
        layout.starts[j] = j <= layout.firstChange ? start
                                                    : endPositionAddress(layout.starts[j - 1], layout.lengths[j - 1]);
    }
    if (count == 0) {
        layout.lastEnd = layout.dataEnd = layout.oldLastEnd;
        return;
    }
    const int32_t last = layout.starts[count - 1] + layout.lengths[count - 1];
    layout.lastEnd = layout.changes() ? endPositionAddress(layout.starts[count - 1], layout.lengths[count - 1])
                                      : layout.oldLastEnd;
    layout.dataEnd = last;
}

int encodeTable(const uint8_t (&table)[tableSize], const FileLayout& layout, uint8_t (&newTable)[tableSize])
{
    std::copy(std::begin(table), std::end(table), std::begin(newTable));
    // Position firstChange is the start of the first changed file and stays; index count is the
    // last end position. Without a change the loop does not run.
    for (int j = layout.firstChange + 1; j <= layout.count; ++j) {
        const int32_t address = j < layout.count ? layout.starts[j] : layout.lastEnd;
        // Two byte patterns can give one address (sector 0 of track 1 is sector 18 of track 0), so
        // encoding an unmoved position could alter its bytes.
        if (address == positionAt(table, j).address())
            continue;
        Position position{};
        if (!encodePosition(address, position))
            return j;
        std::copy(std::begin(position.bytes), std::end(position.bytes), newTable + positionSize * j);
    }
    // A list that ended at a negative length could come to list a file
    // that is not there once its last position moves.
    const int next = layout.count + 1;
    // 0xFF in byte 0 decodes to track index 255, outside the file area.
    if (layout.lastEnd != layout.oldLastEnd && next <= maxFiles && positionAt(table, next).inFileArea())
        std::fill_n(newTable + positionSize * next, positionSize, 0xFF);
    return -1;
}

bool isReservedSector(bool systemDisk, int track, int sector)
{
    if (track == firstTable.track && sector == firstTable.r)
        return true;
    if (!systemDisk)
        return false;
    if (track == systemTable.track && sector == systemTable.r)
        return true;
    constexpr int soundDriverTracks = soundDriverSize / (sectorSize * systemArea.last);
    return track >= soundDriver.track && track < soundDriver.track + soundDriverTracks &&
           sector >= systemArea.first && sector <= systemArea.last;
}

int firstReservedSector(bool systemDisk, int32_t start, int32_t length)
{
    if (length == 0 && start % sectorSize == 0)
        return -1;
    const int32_t first = start / sectorSize;
    // 300 bytes from address 5000 end at 5299, so they touch linear sectors 19 and 20.
    const int32_t last = length > 0 ? (start + length - 1) / sectorSize : first;
    for (int32_t linear = first; linear <= last; ++linear) {
        const SectorId at = linearSector(linear);
        if (isReservedSector(systemDisk, at.track, at.r))
            return linear - first;
    }
    return -1;
}

namespace {

// A whole sector that looks unused: 256 bytes of one value.
bool isFiller(D88File& disk, const SectorId& at)
{
    uint8_t data[sectorSize];
    if (disk.readSector(at.track, at.c, at.h, at.r, at.n, data, sectorSize) != sectorSize)
        return false;
    // Every byte equals the one before it: one memcmp, not a loop per byte.
    return std::memcmp(data, data + 1, sectorSize - 1) == 0;
}

}  // namespace

int32_t growRoom(D88File& disk, bool systemDisk, int32_t lastEnd)
{
    if (lastEnd < 0)
        return 0;
    // Rounds up to a sector boundary: 5000 and 5120 both give linear sector 20.
    int32_t linear = (lastEnd + sectorSize - 1) / sectorSize;
    const int32_t first = linear;
    for (;; ++linear) {
        const SectorId at = linearSector(linear);
        if (linear < 1 || at.track >= fileAreaTracks || isReservedSector(systemDisk, at.track, at.r) ||
            !isFiller(disk, at))
            break;
    }
    // The rest of the sector lastEnd lies in counts too: from 5000 with sectors 20 to 22 unused,
    // 23 * 256 - 5000 = 888 bytes.
    return linear == first ? 0 : linear * sectorSize - lastEnd;
}

}  // namespace titledisk
