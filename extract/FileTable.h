// The title's disks: where their file table sector lies, how its last byte
// tells the disks of the set apart, and how its positions become files.
#ifndef D88EXTRACT_EXTRACT_FILETABLE_H
#define D88EXTRACT_EXTRACT_FILETABLE_H

#include <cstdint>

class D88File;

namespace titledisk {

constexpr int tableSize = 256;
constexpr int tableSizeCode = 1;      // 128 << 1 = 256 bytes
constexpr int tableIdOffset = 255;    // the disk ID byte
constexpr int positionSize = 3;
constexpr int maxFiles = 84;          // 85 positions fill bytes 0..254
constexpr int fileAreaTracks = 80;    // positions at track index 80 or more end the table
constexpr int fileAreaSectors = 18;   // sectors per track in the file area
constexpr int sectorSize = 256;

// Sector range of the tables and the sound-driver area, and of the file area.
constexpr int systemFirstSector = 1;
constexpr int systemLastSector = 16;
constexpr int fileAreaFirstSector = 1;
constexpr int fileAreaLastSector = 18;

struct SectorLocation {
    int track;
    int c, h, r, n;
};

// The file table sector of every disk, and on the system disk the copy that
// is used instead of it.
constexpr SectorLocation firstTable = {0, 0, 0, 1, tableSizeCode};
constexpr SectorLocation systemTable = {48, 24, 0, 1, tableSizeCode};

// The sound driver on the system disk: sectors 1..16 of track indexes 5..8.
constexpr SectorLocation soundDriver = {5, 2, 1, 1, 1};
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
bool readTable(D88File& disk, const SectorLocation& location, uint8_t (&table)[tableSize]);

struct FileEntry {
    char name[4];  // letter and two digits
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

// The sector ID with which the file's run begins.
SectorLocation fileStart(const FileEntry& file);

}  // namespace titledisk

#endif
