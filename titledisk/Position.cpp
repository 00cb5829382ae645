/*
 * Converts between three-byte table positions, linear sectors and byte addresses, without any
 * state. encodePosition undoes Position::address by way of linearSector, and endPositionAddress
 * undoes fileLength, so a change to one of a pair needs the same change in the other.
 */
#include "Position.h"

namespace titledisk {

int trackIndex(uint8_t cylinderAndSide)
{
    // 0x83 (cylinder 3, side 1) gives 6 | 1 = 7.
    return ((cylinderAndSide << 1) & 0xFF) | (cylinderAndSide >> 7);
}

uint8_t cylinderAndSide(int trackIndex)
{
    return static_cast<uint8_t>((trackIndex >> 1) | (trackIndex & 1) << 7);
}

SectorId fileAreaSector(int track, int sector)
{
    return {track, track / 2, track % 2, sector, sectorSizeCode};
}

SectorId linearSector(int32_t linear)
{
    // Sector numbers start at 1: linear 18 is track 0 sector 18, linear 19 is track 1 sector 1.
    const int track = (linear - 1) / fileAreaSectors;
    return fileAreaSector(track, linear - fileAreaSectors * track);
}

Position positionAt(const uint8_t* table, int index)
{
    const uint8_t* p = table + positionSize * index;
    return {{p[0], p[1], p[2]}};
}

bool encodePosition(int32_t address, Position& position)
{
    const int32_t linear = address / sectorSize;
    if (address < 0 || linear < 1)
        return false;
    const SectorId at = linearSector(linear);
    if (at.track >= fileAreaTracks)
        return false;
    position = {{cylinderAndSide(at.track), static_cast<uint8_t>(at.r), static_cast<uint8_t>(address % sectorSize)}};
    return true;
}

int32_t fileLength(const Position& start, const Position& end)
{
    const int32_t difference = end.address() - start.address();
    return end.offset() == 0 ? difference - sectorSize : difference;
}

int32_t endPositionAddress(int32_t start, int32_t length)
{
    const int32_t end = start + length;
    return end % sectorSize == 0 ? end + sectorSize : end;
}

}  // namespace titledisk
