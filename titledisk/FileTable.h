// The title's disks: where their file table sector lies, how its last byte
// tells the disks of the set apart, and how its positions become files.
#ifndef D88EXTRACT_TITLEDISK_FILETABLE_H
#define D88EXTRACT_TITLEDISK_FILETABLE_H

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

enum class TableRead { complete, firstTableFailed, systemTableFailed };

struct Recognition {
    TableRead table;
    DiskKind kind;  // valid unless the first table failed
};

// Reads the selected image's file table with the sector range of the
// tables and recognises the disk from its ID byte. On the system disk the
// table is then read again from track index 48, and that copy is the one
// left in table.
Recognition recogniseDisk(D88File& disk, uint8_t (&table)[tableSize]);

// Byte 0 of a position holds the cylinder in bits 0..6 and the side in bit
// 7; rotating it left by one bit gives cylinder * 2 + side.
int trackIndex(uint8_t cylinderAndSide);

// The byte address of position index of the table: linear sector (track
// index * 18 + sector number) * 256 + offset.
int32_t positionAddress(const uint8_t (&table)[tableSize], int index);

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

// The sector ID with which the file's run begins.
SectorLocation fileStart(const FileEntry& file);

// Files are read into a buffer of one whole file area. A file is read up to
// offset + size bytes but never past that buffer, and cut at its end;
// returns where the read ends, or -1 when the offset lies outside it (or
// either value is negative) and nothing is read.
constexpr int32_t extractionBufferSize = fileAreaTracks * fileAreaSectors * sectorSize;
int32_t extractionEnd(int32_t offset, int32_t size);

struct FileRead {
    int32_t end;        // the file is buffer[offset, end); -1: nothing read, no file is written
    int32_t delivered;  // bytes of the run readSectors delivered, from the run's start
    bool complete;      // every byte of the listed size came from the disk
};

// Reads a file as d88extract does: the buffer is cleared up to extractionEnd
// and filled by one run read from at, so that bytes the disk does not deliver
// are zeros.
FileRead readFile(D88File& disk, const SectorLocation& at, int32_t offset, int32_t size,
                  uint8_t (&buffer)[extractionBufferSize]);

}  // namespace titledisk

#endif
