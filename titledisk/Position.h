// A position of the title's file table: three bytes that say where on the
// disk a file begins (and the one before it ends), decoded and encoded side
// by side, with the rule that turns two positions into a length beside its
// inverse.
//
// An address is a byte position on the disk: linear sector * 256 + offset,
// the linear sector being track index * 18 + sector number. Addresses
// increase in the order in which a run read with the sector range 1..18
// meets the sectors, so a file of length L starting at address S holds the
// bytes of addresses S .. S + L - 1.
#ifndef D88EXTRACT_TITLEDISK_POSITION_H
#define D88EXTRACT_TITLEDISK_POSITION_H

#include "D88File.h"

#include <cstdint>

namespace titledisk {

using SectorId = D88File::SectorId;

constexpr int positionSize = 3;
constexpr int fileAreaTracks = 80;    // positions at track index 80 or more end the table
constexpr int fileAreaSectors = 18;   // sectors per track in the file area
constexpr int sectorSize = 256;
constexpr int sectorSizeCode = 1;     // 128 << 1 = 256 bytes

// Byte 0 of a position holds the cylinder in bits 0..6 and the side in bit
// 7; rotating it left by one bit gives cylinder * 2 + side, and rotating a
// track index right gives the byte back.
int trackIndex(uint8_t cylinderAndSide);
uint8_t cylinderAndSide(int trackIndex);

// The 256-byte sector with that number of a file-area track.
SectorId fileAreaSector(int track, int sector);
// The sector of a linear sector number (sector numbers 1..18).
SectorId linearSector(int32_t linear);

struct Position {
    uint8_t bytes[positionSize];

    int track() const { return trackIndex(bytes[0]); }
    int sector() const { return bytes[1]; }
    int offset() const { return bytes[2]; }
    bool inFileArea() const { return track() < fileAreaTracks; }
    int32_t address() const { return (track() * fileAreaSectors + sector()) * sectorSize + offset(); }
    SectorId sectorId() const { return fileAreaSector(track(), sector()); }
};

// Position index (0..84) of a file table.
Position positionAt(const uint8_t* table, int index);

// The position of address, with a sector number 1..18; false when it falls
// on track index 80 or beyond (where the walk stops), or before the first
// sector.
bool encodePosition(int32_t address, Position& position);

// The length of the file from start to end. An end position at offset 0
// ends the file one whole sector before the plain difference of the two
// addresses; a negative length ends the table.
int32_t fileLength(const Position& start, const Position& end);

// The inverse: the address of the end position of a file of length bytes
// from start. A file that ends on a sector boundary ends one sector later,
// with that sector unused.
int32_t endPositionAddress(int32_t start, int32_t length);

}  // namespace titledisk

#endif
