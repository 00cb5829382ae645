#include "FileTable.h"

#include "D88File.h"

#include <cstdio>
#include <cstring>

namespace titledisk {

int trackIndex(uint8_t cylinderAndSide)
{
    return ((cylinderAndSide << 1) & 0xFF) | (cylinderAndSide >> 7);
}

DiskKind recogniseDisk(uint8_t idByte)
{
    int number = idByte - 2;
    if (number < 1 || number > 4)
        number = 0;
    return {number, static_cast<char>('A' + number)};
}

bool readTable(D88File& disk, const SectorLocation& location, uint8_t (&table)[tableSize])
{
    std::memset(table, 0, sizeof table);
    return disk.readSectors(location.track, location.c, location.h, location.r, location.n,
                            table, tableSize) == tableSize;
}

Recognition recogniseDisk(D88File& disk, uint8_t (&table)[tableSize])
{
    disk.setSectorRange(systemFirstSector, systemLastSector);
    if (!readTable(disk, firstTable, table))
        return {TableRead::firstTableFailed, {0, 'A'}};
    const DiskKind kind = recogniseDisk(table[tableIdOffset]);
    if (kind.number == 0 && !readTable(disk, systemTable, table))
        return {TableRead::systemTableFailed, kind};
    return {TableRead::complete, kind};
}

int32_t positionAddress(const uint8_t (&table)[tableSize], int index)
{
    const uint8_t* p = table + positionSize * index;
    return (trackIndex(p[0]) * fileAreaSectors + p[1]) * sectorSize + p[2];
}

int listFiles(const uint8_t (&table)[tableSize], char letter, FileEntry (&files)[maxFiles])
{
    int count = 0;
    for (int i = 0; i < maxFiles; ++i) {
        const uint8_t* start = table + positionSize * i;
        const uint8_t* end = start + positionSize;
        const int startTrack = trackIndex(start[0]);
        const int endTrack = trackIndex(end[0]);
        if (startTrack >= fileAreaTracks || endTrack >= fileAreaTracks)
            break;
        // An end position at offset 0 ends the file one whole sector before the
        // plain difference of the two positions.
        int length = positionAddress(table, i + 1) - positionAddress(table, i);
        if (end[2] == 0)
            length -= sectorSize;
        if (length < 0)
            break;
        FileEntry& file = files[count++];
        std::snprintf(file.name, sizeof file.name, "%c%02d", letter, i);
        file.track = startTrack;
        file.sector = start[1];
        file.offset = start[2];
        file.length = length;
    }
    return count;
}

SectorLocation fileStart(const FileEntry& file)
{
    return {file.track, file.track / 2, file.track % 2, file.sector, 1};
}

int32_t extractionEnd(int32_t offset, int32_t size)
{
    if (offset < 0 || size < 0 || offset >= extractionBufferSize)
        return -1;
    return size < extractionBufferSize - offset ? offset + size : extractionBufferSize;
}

FileRead readFile(D88File& disk, const SectorLocation& at, int32_t offset, int32_t size,
                  uint8_t (&buffer)[extractionBufferSize])
{
    const int32_t end = extractionEnd(offset, size);
    if (end < 0)
        return {-1, 0, false};
    std::memset(buffer, 0, static_cast<size_t>(end));
    const int32_t got = disk.readSectors(at.track, at.c, at.h, at.r, at.n, buffer, end);
    if (got == 0)
        return {-1, 0, false};
    return {end, got, got == end && end - offset == size};
}

}  // namespace titledisk
