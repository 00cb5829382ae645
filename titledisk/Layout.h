// The file table's arithmetic read backwards: where files of given lengths
// start and end, the table that lists them, and the room a disk has for its
// files. The forward direction (positions to files) is listFiles.
#ifndef D88EXTRACT_TITLEDISK_LAYOUT_H
#define D88EXTRACT_TITLEDISK_LAYOUT_H

#include "FileTable.h"

#include <cstdint>

namespace titledisk {

// Where the files of a table go with new lengths: files up to the first
// length change stay, each later one starts where the one before it now
// ends.
struct FileLayout {
    int count;
    int firstChange;           // count when no length changes
    int32_t starts[maxFiles];  // addresses
    int32_t lengths[maxFiles];
    int32_t oldLastEnd;        // address of the table's last end position
    int32_t lastEnd;           // and where it goes
    int32_t dataEnd;           // where the last file's data ends (oldLastEnd without files)

    bool changes() const { return firstChange < count; }
};

// lengths holds the new length of each of the table's count files.
void layOutFiles(const uint8_t (&table)[tableSize], int count, const int32_t* lengths, FileLayout& layout);

// newTable becomes table with the positions of layout, those whose address
// did not change keeping their bytes. Returns -1, or the index of the first
// position that would fall on track index 80 or beyond.
int encodeTable(const uint8_t (&table)[tableSize], const FileLayout& layout, uint8_t (&newTable)[tableSize]);

// The file table sectors and, on the system disk, the sound driver area:
// no file may be written there.
bool isReservedSector(bool systemDisk, int track, int sector);

// The first reserved sector among those a file-area write of length bytes
// from address start touches (as D88File::writeSectors does: the start
// sector of an empty run too, unless it starts on a sector boundary), as a
// count of the run's sectors before it; -1 when there is none.
int firstReservedSector(bool systemDisk, int32_t start, int32_t length);

// Bytes after the address of the table's last end position that a disk
// can give its files beyond the default room: up to the first whole sector
// that does not qualify (in use, not 256 bytes, holding more than one byte
// value, reserved, or on track index 80), every whole sector from the first
// one after lastEnd on. 0 when that first sector does not qualify. Reads
// the selected image.
int32_t growRoom(D88File& disk, bool systemDisk, int32_t lastEnd);

}  // namespace titledisk

#endif
