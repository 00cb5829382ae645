/*
 * Tells which disk of the set is selected and turns its table of positions into a list of files.
 * The ID byte of the first table decides the disk, and the system disk's second table then
 * replaces the first in the same buffer. listFiles works on the finished table alone, without
 * touching the disk.
 */
#include "FileTable.h"

#include "TitleFileName.h"

#include <cstring>

namespace titledisk {

DiskKind recogniseDisk(uint8_t idByte)
{
    // ID 3 gives disk 1 and letter 'B', ID 6 gives disk 4 and 'E'; 2 and 7 both end as 0 and 'A'.
    int number = idByte - 2;
    if (number < 1 || number > 4)
        number = 0;
    return {number, static_cast<char>('A' + number)};
}

bool readTable(D88File& disk, const SectorId& location, uint8_t (&table)[tableSize])
{
    std::memset(table, 0, sizeof table);
    // One sector: the sector range never comes into it.
    return disk.readSectors(location.track, location.c, location.h, location.r, location.n, table, tableSize) ==
           tableSize;
}

Recognition recogniseDisk(D88File& disk, uint8_t (&table)[tableSize])
{
    if (!readTable(disk, firstTable, table))
        return {TableRead::firstTableFailed, {0, 'A'}};
    const DiskKind kind = recogniseDisk(table[tableIdOffset]);
    // The kind stays the one found from the first table; the ID byte of the copy is not consulted.
    if (kind.number == 0 && !readTable(disk, systemTable, table))
        return {TableRead::systemTableFailed, kind};
    return {TableRead::complete, kind};
}

static_assert(sizeof(FileEntry::name) == TitleFileName::maxLength + 1, "a file entry holds a title file's name");

int listFiles(const uint8_t (&table)[tableSize], char letter, FileEntry (&files)[maxFiles])
{
    int count = 0;
    for (int i = 0; i < maxFiles; ++i) {
        const Position start = positionAt(table, i);
        // Neighbouring files share a position. The last index read is 84, the table's 85th
        // position.
        const Position end = positionAt(table, i + 1);
        if (!start.inFileArea() || !end.inFileArea())
            break;
        const int32_t length = fileLength(start, end);
        // A length of 0 is no end mark: such a file is listed.
        if (length < 0)
            break;
        FileEntry& file = files[count++];
        // The loop stops at a bad entry rather than skipping it, so i is also the file's index in
        // files. The copy includes the terminating null.
        std::memcpy(file.name, TitleFileName::tableFile(letter, i).name(), sizeof file.name);
        file.track = start.track();
        file.sector = start.sector();
        file.offset = start.offset();
        file.length = length;
    }
    return count;
}

}  // namespace titledisk
