// The title's disks: where their file table sector lies, how its last byte
// tells the disks of the set apart, and how its positions become files.
#ifndef D88EXTRACT_TITLEDISK_FILETABLE_H
#define D88EXTRACT_TITLEDISK_FILETABLE_H

#include "Position.h"

#include <cstdint>

namespace titledisk {

constexpr int tableSize = 256;
constexpr int tableIdOffset = 255;    // the disk ID byte
constexpr int maxFiles = 84;          // 85 positions fill bytes 0..254

// The sector numbers with which runs start each new track and after which
// they leave one: 1..16 in the tables' and the sound driver's area, 1..18
// in the file area.
struct SectorRange {
    int first, last;
};
constexpr SectorRange systemArea = {1, 16};
constexpr SectorRange fileArea = {1, 18};

// The file table sector of every disk, and on the system disk the copy that
// is used instead of it.
constexpr SectorId firstTable = {0, 0, 0, 1, sectorSizeCode};
constexpr SectorId systemTable = {48, 24, 0, 1, sectorSizeCode};

// The sound driver on the system disk: sectors 1..16 of track indexes 5..8.
constexpr SectorId soundDriver = {5, 2, 1, 1, sectorSizeCode};
constexpr int soundDriverSize = 16384;
constexpr char soundDriverName[] = "PROG";

struct DiskKind {
    int number;   // 0 for the system disk, 1..4 for the data disks
    char letter;  // first letter of the disk's file names, 'A' + number
};

// ID byte 3..6 marks data disk 1..4; every other value is the system disk.
DiskKind recogniseDisk(uint8_t idByte);

// Fills table with zeros and reads the table sector at location into it;
// true only when all 256 bytes arrived.
bool readTable(D88File& disk, const SectorId& location, uint8_t (&table)[tableSize]);

enum class TableRead { complete, firstTableFailed, systemTableFailed };

struct Recognition {
    TableRead table;
    DiskKind kind;  // valid unless the first table failed
};

// Reads the selected image's file table and recognises the disk from its ID
// byte. On the system disk the table is then read again from track index
// 48, and that copy is the one left in table.
Recognition recogniseDisk(D88File& disk, uint8_t (&table)[tableSize]);

struct FileEntry {
    char name[5];  // letter and two digits (or "PROG" where a tool lists the sound driver)
    int track;     // track index of the start position
    int sector;
    int offset;    // byte offset of the start within that sector
    int length;
};

// Decodes the table's positions into its files, in table order, and
// returns how many there are. File i runs from position i to position i + 1;
// the list ends at the first position whose track index is 80 or more, or
// at the first negative length.
int listFiles(const uint8_t (&table)[tableSize], char letter, FileEntry (&files)[maxFiles]);

}  // namespace titledisk

#endif
