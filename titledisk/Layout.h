// The file table's arithmetic read backwards: where files of given lengths
// start and end, how positions are written, and the room a disk has for its
// files. The forward direction (positions to files) is listFiles.
//
// An address is a byte position on the disk: linear sector * 256 + offset,
// the linear sector being track index * 18 + sector number. Addresses
// increase in the order in which a run read with the sector range 1..18
// meets the sectors, so a file of length L starting at address S holds the
// bytes of addresses S .. S + L - 1.
#ifndef D88EXTRACT_TITLEDISK_LAYOUT_H
#define D88EXTRACT_TITLEDISK_LAYOUT_H

#include "FileTable.h"

#include <cstdint>

class D88File;

namespace titledisk {

// The address of the end position of a file of length bytes from start.
// The walk takes a whole sector off an end position with offset 0, so a
// file that ends on a sector boundary ends one sector later, with that
// sector unused.
int32_t endPositionAddress(int32_t start, int32_t length);

// Writes the position of address with a sector number 1..18; false when it
// falls on track index 80 or beyond (where the walk stops), or before the
// first sector.
bool encodePosition(int32_t address, uint8_t (&position)[positionSize]);

// The track index and sector number of a linear sector, sector 1..18.
SectorLocation linearSector(int32_t linear);

// The file table sectors and, on the system disk, the sound driver area:
// no file may be written there.
bool isReservedSector(bool systemDisk, int track, int sector);

// Bytes after the address of the table's last end position that a disk
// can give its files beyond the default room: up to the first whole sector
// that does not qualify (in use, not 256 bytes, holding more than one byte
// value, reserved, or on track index 80), every whole sector from the first
// one after lastEnd on. 0 when that first sector does not qualify. Reads
// the selected image.
int32_t growRoom(D88File& disk, bool systemDisk, int32_t lastEnd);

}  // namespace titledisk

#endif
