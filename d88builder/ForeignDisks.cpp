#include "ForeignDisks.h"

#include <cstring>

namespace d88 {

namespace {

constexpr int trackIndexes = 80;  // 40 cylinders, 2 sides
constexpr int sectorsPerTrack = 16;
constexpr size_t sectorSize = 256;

// A formatted 2D disk, every sector holding fill.
Image formatted(const std::string& name, uint8_t fill)
{
    Image image;
    image.name = name;
    for (int t = 0; t < trackIndexes; ++t)
        image.tracks[t] = Track::uniform(t / 2, t % 2, sectorsPerTrack, 1, fill);
    return image;
}

// The sector at a linear record number (16 to a track, as these systems count).
Bytes& record(Image& image, int linear)
{
    return image.tracks.at(linear / sectorsPerTrack).sectors.at(static_cast<size_t>(linear % sectorsPerTrack)).data;
}

void put(Bytes& sector, size_t at, const std::vector<uint8_t>& bytes)
{
    std::copy(bytes.begin(), bytes.end(), sector.begin() + static_cast<std::ptrdiff_t>(at));
}

void putText(Bytes& sector, size_t at, const char* text)
{
    std::memcpy(sector.data() + at, text, std::strlen(text));
}

// Bytes that look like code: a fixed sequence of Z80 instructions repeated.
Bytes codeBytes(size_t size, uint8_t seed)
{
    static const uint8_t instructions[] = {0x21, 0x00, 0xDC, 0x11, 0x80, 0x00, 0x01, 0x00, 0x16, 0xED, 0xB0,
                                           0xCD, 0x05, 0x00, 0x3E, 0x01, 0xD3, 0x1C, 0xC9, 0x00};
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(instructions[(i + seed) % sizeof instructions] ^ (i / 251 == 0 ? 0 : seed));
    return bytes;
}

// CP/M 2.2: a boot loader in the first sector, the system (CCP, BDOS and
// BIOS) in the rest of the first two cylinders, the directory of 32-byte
// entries from cylinder 2 on, and 0xE5 in every unused directory entry and
// data sector, as FORMAT leaves them.
Image cpmDisk()
{
    Image image = formatted("CP/M 2.2", 0xE5);
    for (int linear = 0; linear < 4 * sectorsPerTrack; ++linear)
        record(image, linear) = codeBytes(sectorSize, static_cast<uint8_t>(linear));
    // The boot loader: disable interrupts, set the stack, load the system;
    // zeros after it.
    Bytes& boot = record(image, 0);
    std::fill(boot.begin(), boot.end(), 0);
    put(boot, 0, {0xF3, 0x31, 0x00, 0xF0, 0x21, 0x00, 0xD4, 0x06, 0x3F, 0xCD, 0x20, 0x00, 0xC3, 0x00, 0xEA});
    // Two directory entries (user 0, name, type, extent, record count,
    // allocation blocks), then empty ones.
    Bytes& directory = record(image, 4 * sectorsPerTrack);
    put(directory, 0, {0x00});
    putText(directory, 1, "PIP     COM");
    put(directory, 12, {0x00, 0x00, 0x00, 0x3A, 0x02, 0x03, 0x04, 0x05});
    put(directory, 32, {0x00});
    putText(directory, 33, "STAT    COM");
    put(directory, 44, {0x00, 0x00, 0x00, 0x29, 0x06, 0x07, 0x08});
    for (int linear = 5 * sectorsPerTrack; linear < 7 * sectorsPerTrack; ++linear)
        record(image, linear) = codeBytes(sectorSize, static_cast<uint8_t>(linear));
    return image;
}

// The X1's disk format, Hu-BASIC's and S-OS's alike: an IPL record in record
// 0 (attribute, name, load and run addresses), the allocation table in
// record 14 and the directory in records 16..23, 32 bytes an entry.
Image x1Disk(const std::string& name, uint8_t fill, const char* iplName, const char* fileName, uint8_t attribute)
{
    Image image = formatted(name, fill);
    Bytes& ipl = record(image, 0);
    std::fill(ipl.begin(), ipl.end(), 0);
    put(ipl, 0, {0x01});
    putText(ipl, 1, iplName);
    put(ipl, 0x12, {0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0x00});
    Bytes& table = record(image, 14);
    std::fill(table.begin(), table.end(), 0x00);
    put(table, 0, {0x01, 0x8F, 0x03, 0x04, 0x8F});  // reserved clusters, one file's chain
    Bytes& directory = record(image, 16);
    std::fill(directory.begin(), directory.end(), 0x00);
    put(directory, 0, {attribute});
    putText(directory, 1, fileName);
    put(directory, 0x12, {0x00, 0x30, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00});
    for (int linear = 3 * sectorsPerTrack; linear < 5 * sectorsPerTrack; ++linear)
        record(image, linear) = codeBytes(sectorSize, static_cast<uint8_t>(linear));
    return image;
}

}  // namespace

std::vector<ForeignDisk> foreignDisks()
{
    return {
        {"a CP/M disk", cpmDisk()},
        {"a Hu-BASIC disk", x1Disk("HuBASIC", 0x00, "Hu-BASIC     Sys", "GAME         Bas", 0x02)},
        {"an S-OS disk", x1Disk("S-OS SWORD", 0xE5, "S-OS SWORD   Sys", "EDITOR       Obj", 0x01)},
        {"a blank disk", formatted("", 0xE5)},
    };
}

}  // namespace d88
