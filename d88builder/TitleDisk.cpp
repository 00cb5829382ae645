/*
 * Lays out synthetic title disks as D88 images and tells which files a reader should get back from
 * them. layOut does the main work: it packs the files into one flat byte area, turns their starts
 * into a 256-byte position table, and deals table, sound driver and area out to the tracks.
 * expectedFiles asks the same layout which empty files vanish, so it follows any change to the
 * packing. The remaining functions make disks from seeded random numbers, so a seed gives the same
 * disks again.
 */
#include "TitleDisk.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace d88 {

namespace {

constexpr int sectorSize = 256;
constexpr int systemSectors = 16;   // tracks of the tables and the sound driver
constexpr int fileAreaSectors = 18;
constexpr int trackIndexes = 80;    // 40 cylinders, 2 sides
constexpr int systemTableTrack = 48;
constexpr int soundDriverFirstTrack = 5;
constexpr int soundDriverTracks = 4;
constexpr size_t soundDriverSize = 16384;
constexpr uint8_t fill = 0xE5;      // what a formatted, unused sector holds

bool isSystemTrack(const TitleDisk& disk, int t)
{
    // Track index 0 holds the table on both kinds of disk; a data disk has no other system track.
    if (t == 0)
        return true;
    return disk.isSystem() && (t == systemTableTrack ||
                               (t >= soundDriverFirstTrack && t < soundDriverFirstTrack + soundDriverTracks));
}

// A byte position counted from the start of the file area.
Position positionOf(const TitleDisk& disk, size_t at)
{
    // Sectors are counted from the start of the disk as if every track had 18. On a data disk,
    // byte 5000 is in sector 18 + 19 = 37, which gives track index 2, sector 2 (sectors count from
    // 1), offset 136.
    const size_t sector = static_cast<size_t>(fileAreaBegin(disk)) * fileAreaSectors + at / sectorSize;
    return {static_cast<int>(sector / fileAreaSectors), static_cast<int>(sector % fileAreaSectors) + 1,
            static_cast<int>(at % sectorSize)};
}

// Fills the track's sectors in order with bytes, starting at byte from.
void putSectors(Track& track, const Bytes& bytes, size_t from)
{
    // Stops when either the track is full or the bytes run out; whatever is not reached keeps the
    // track's fill byte.
    for (size_t k = 0; k < track.sectors.size() && from < bytes.size(); ++k) {
        Bytes& data = track.sectors[k].data;
        const size_t length = std::min<size_t>(sectorSize, bytes.size() - from);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), length, data.begin());
        from += length;
    }
}

}  // namespace

std::string TitleDisk::fileName(size_t i) const
{
    char text[8];
    std::snprintf(text, sizeof text, "%c%02d", 'A' + number(), static_cast<int>(i));
    return text;
}

int fileAreaBegin(const TitleDisk& disk)
{
    // The file area is track indexes 9..47 on a system disk and 1..79 on a data disk; fileAreaEnd
    // is one past the last.
    return disk.isSystem() ? soundDriverFirstTrack + soundDriverTracks : 1;
}

int fileAreaEnd(const TitleDisk& disk)
{
    return disk.isSystem() ? systemTableTrack : trackIndexes;
}

size_t fileAreaCapacity(const TitleDisk& disk)
{
    // 39 * 18 * 256 = 179712 bytes on a system disk, 79 * 18 * 256 = 364032 on a data disk.
    return static_cast<size_t>(fileAreaEnd(disk) - fileAreaBegin(disk)) * fileAreaSectors * sectorSize;
}

TitleLayout layOut(const TitleDisk& disk)
{
    // 84 files need 85 positions, the last one marking the end. At three bytes each they fill
    // bytes 0 to 254 of the table and leave byte 255 for idByte.
    if (disk.files.size() > 84)
        throw std::invalid_argument("a title disk lists at most 84 files");
    TitleLayout layout;
    layout.image.name = disk.name;

    // Files follow each other from position to position. A table position
    // with offset 0 ends the previous file one sector before it, so a file
    // that ends on a sector boundary is followed by one unused sector.
    Bytes area(fileAreaCapacity(disk), fill);
    std::vector<Position> positions;
    size_t at = 0;
    for (const Bytes& file : disk.files) {
        positions.push_back(positionOf(disk, at));
        // A file that exactly fills the area is refused too, because the position after it must
        // still lie inside.
        if (at + file.size() >= area.size())
            throw std::invalid_argument("files do not fit in the file area");
        std::copy(file.begin(), file.end(), area.begin() + static_cast<std::ptrdiff_t>(at));
        at += file.size();
        // A 512-byte file at 0 moves at to 512 and then to 768, so the next position is one sector
        // beyond the file's end. An empty file on a boundary also uses up a sector.
        if (at % sectorSize == 0)
            at += sectorSize;
    }
    // The skipped sector can carry at past the end after the check in the loop has passed.
    if (at >= area.size())
        throw std::invalid_argument("files do not fit in the file area");
    // One more position than there are files: it ends the last file, and starts leaves it out.
    positions.push_back(positionOf(disk, at));
    layout.starts.assign(positions.begin(), positions.end() - 1);

    layout.table.assign(sectorSize, 0xFF);  // a position at track index 0xFF ends the list
    for (size_t i = 0; i < positions.size(); ++i) {
        const Position& p = positions[i];
        // The cylinder goes in the low bits and the side in bit 7: track index 79 becomes 39 |
        // 0x80 = 0xA7. Cylinders stop at 39, so no real position can be taken for the 0xFF that
        // ends the list.
        layout.table[3 * i] = static_cast<uint8_t>((p.track / 2) | ((p.track % 2) << 7));
        layout.table[3 * i + 1] = static_cast<uint8_t>(p.sector);
        layout.table[3 * i + 2] = static_cast<uint8_t>(p.offset);
    }
    layout.table[255] = disk.idByte;

    Bytes soundDriver = disk.soundDriver;
    // Checked before the resize, which would otherwise cut a longer driver without a word. The
    // area is 4 tracks * 16 sectors * 256 bytes = 16384.
    if (soundDriver.size() > soundDriverSize)
        throw std::invalid_argument("the sound driver area holds 16384 bytes");
    soundDriver.resize(soundDriverSize, 0);

    for (int t = 0; t < trackIndexes; ++t) {
        const bool system = isSystemTrack(disk, t);
        // Every track starts out full of the fill byte, so those that get no content, such as
        // 49..79 on a system disk, look formatted and unused.
        Track track = Track::uniform(t / 2, t % 2, system ? systemSectors : fileAreaSectors, 1, fill);
        if (t == 0 || (disk.isSystem() && t == systemTableTrack))
            track.sectors[0].data = layout.table;
        else if (system)
            putSectors(track, soundDriver, static_cast<size_t>(t - soundDriverFirstTrack) * systemSectors * sectorSize);
        else if (t >= fileAreaBegin(disk) && t < fileAreaEnd(disk))
            putSectors(track, area, static_cast<size_t>(t - fileAreaBegin(disk)) * fileAreaSectors * sectorSize);
        layout.image.tracks[t] = std::move(track);
    }
    return layout;
}

std::vector<Image> titleImages(const std::vector<TitleDisk>& disks)
{
    std::vector<Image> images;
    for (const TitleDisk& disk : disks)
        images.push_back(titleImage(disk));
    return images;
}

Image titleImageUpTo(const TitleDisk& disk, int lastTrack)
{
    Image image = titleImage(disk);
    for (auto it = image.tracks.begin(); it != image.tracks.end();) {
        // A system disk keeps its second table at track index 48 even when lastTrack is lower.
        const bool keep = it->first <= lastTrack || (disk.isSystem() && it->first == systemTableTrack);
        it = keep ? std::next(it) : image.tracks.erase(it);
    }
    return image;
}

std::vector<std::pair<std::string, Bytes>> expectedFiles(const TitleDisk& disk)
{
    std::vector<std::pair<std::string, Bytes>> files;
    if (disk.isSystem()) {
        Bytes soundDriver = disk.soundDriver;
        // Padded with zeros just as layOut pads it, since the disk holds the whole area and not
        // the length given.
        soundDriver.resize(soundDriverSize, 0);
        files.emplace_back("PROG", soundDriver);
    }
    const TitleLayout layout = layOut(disk);
    for (size_t i = 0; i < disk.files.size(); ++i) {
        // A read of no bytes at all (offset 0, length 0) makes no file.
        if (disk.files[i].empty() && layout.starts[i].offset == 0)
            continue;
        // The name uses the index in disk.files, so a skipped empty file leaves a gap in the
        // numbering instead of shifting later names.
        files.emplace_back(disk.fileName(i), disk.files[i]);
    }
    return files;
}

Bytes randomBytes(std::mt19937& random, size_t size)
{
    Bytes bytes(size);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random() >> 24);
    return bytes;
}

std::vector<TitleDisk> sampleSet(uint32_t seed, double fillFactor)
{
    // One generator serves the whole set, so an added or reordered draw changes everything after
    // it. The weights can also differ between standard libraries, which are free to implement the
    // distribution in their own way.
    std::mt19937 random(seed);
    const int fileCounts[5] = {36, 12, 27, 50, 84};
    std::vector<TitleDisk> disks;
    for (int d = 0; d < 5; ++d) {
        TitleDisk disk;
        // Gives the id bytes 0, 3, 4, 5 and 6.
        disk.idByte = static_cast<uint8_t>(d == 0 ? 0 : d + 2);
        disk.name = d == 0 ? "SYSTEM" : "DATA" + std::to_string(d);
        if (d == 0)
            disk.soundDriver = randomBytes(random, soundDriverSize - 1000);
        const int count = fileCounts[d];
        // Sizes vary around the mean; every seventh ends on a sector boundary.
        std::uniform_real_distribution<double> weight(0.2, 1.8);
        std::vector<double> weights(static_cast<size_t>(count));
        double sum = 0;
        for (double& w : weights)
            sum += (w = weight(random));
        // Holds back one sector per file and one more, enough for the sector skipped after each
        // file that ends on a boundary. With a fill factor of 1.0, the system disk's 36 files
        // share 179712 - 256 * 37 = 170240 bytes.
        const double budget = fillFactor * static_cast<double>(fileAreaCapacity(disk)) - sectorSize * (count + 1.0);
        for (int i = 0; i < count; ++i) {
            size_t size = static_cast<size_t>(budget * weights[static_cast<size_t>(i)] / sum);
            // Rounds files 3, 10, 17 and so on down to whole sectors; rounding up could exceed the
            // budget.
            if (i % 7 == 3)
                size -= size % sectorSize;
            disk.files.push_back(randomBytes(random, size));
        }
        disks.push_back(std::move(disk));
    }
    return disks;
}

TitleDisk randomDisk(uint8_t idByte, const std::vector<size_t>& sizes, uint32_t seed)
{
    std::mt19937 random(seed);
    TitleDisk disk;
    disk.idByte = idByte;
    disk.name = "DISK" + std::to_string(idByte);
    for (size_t size : sizes)
        disk.files.push_back(randomBytes(random, size));
    // The driver is drawn after the files, so the same seed and sizes give the same files on
    // either kind of disk.
    if (disk.isSystem())
        disk.soundDriver = randomBytes(random, soundDriverSize);
    return disk;
}

std::vector<TitleDisk> bundledSampleSet()
{
    return sampleSet(1989);
}

std::vector<TitleDisk> largeSet(size_t count)
{
    std::vector<TitleDisk> disks;
    // Each round uses the next seed, from 100 up, and yields five disks. A count of 7 takes the
    // whole first set and two disks of the second.
    for (uint32_t set = 0; disks.size() < count; ++set)
        for (TitleDisk& disk : sampleSet(100 + set, 1.0))
            if (disks.size() < count)
                disks.push_back(std::move(disk));
    return disks;
}

}  // namespace d88
