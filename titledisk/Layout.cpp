#include "Layout.h"

#include "D88File.h"

namespace titledisk {

int32_t endPositionAddress(int32_t start, int32_t length)
{
    const int32_t end = start + length;
    return end % sectorSize == 0 ? end + sectorSize : end;
}

SectorLocation linearSector(int32_t linear)
{
    const int track = (linear - 1) / fileAreaSectors;
    return {track, track / 2, track % 2, linear - fileAreaSectors * track, tableSizeCode};
}

bool encodePosition(int32_t address, uint8_t (&position)[positionSize])
{
    const int32_t linear = address / sectorSize;
    if (address < 0 || linear < 1)
        return false;
    const SectorLocation at = linearSector(linear);
    if (at.track >= fileAreaTracks)
        return false;
    position[0] = static_cast<uint8_t>(at.c | at.h << 7);
    position[1] = static_cast<uint8_t>(at.r);
    position[2] = static_cast<uint8_t>(address % sectorSize);
    return true;
}

bool isReservedSector(bool systemDisk, int track, int sector)
{
    if (track == firstTable.track && sector == firstTable.r)
        return true;
    if (!systemDisk)
        return false;
    if (track == systemTable.track && sector == systemTable.r)
        return true;
    constexpr int soundDriverTracks = soundDriverSize / (sectorSize * systemLastSector);
    return track >= soundDriver.track && track < soundDriver.track + soundDriverTracks &&
           sector >= systemFirstSector && sector <= systemLastSector;
}

namespace {

// A whole sector that looks unused: 256 bytes of one value.
bool isFiller(D88File& disk, const SectorLocation& at)
{
    uint8_t data[sectorSize];
    if (disk.readSector(at.track, at.c, at.h, at.r, at.n, data, sectorSize) != sectorSize)
        return false;
    for (uint8_t byte : data)
        if (byte != data[0])
            return false;
    return true;
}

}  // namespace

int32_t growRoom(D88File& disk, bool systemDisk, int32_t lastEnd)
{
    if (lastEnd < 0)
        return 0;
    int32_t linear = (lastEnd + sectorSize - 1) / sectorSize;
    const int32_t first = linear;
    for (;; ++linear) {
        const SectorLocation at = linearSector(linear);
        if (linear < 1 || at.track >= fileAreaTracks || isReservedSector(systemDisk, at.track, at.r) ||
            !isFiller(disk, at))
            break;
    }
    return linear == first ? 0 : linear * sectorSize - lastEnd;
}

}  // namespace titledisk
