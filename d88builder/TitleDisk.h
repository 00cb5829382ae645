// Lays out disks the way the title's disks are: a file table sector at
// track index 0 (sector 1, 256 bytes) whose last byte tells the disk apart,
// and files packed one after another in 18-sector tracks of 256 bytes. The
// system disk also holds its sound driver in sectors 1..16 of track indexes
// 5..8 and the file table it really uses at track index 48.
#ifndef D88EXTRACT_D88BUILDER_TITLEDISK_H
#define D88EXTRACT_D88BUILDER_TITLEDISK_H

#include "D88Builder.h"

#include <random>

namespace d88 {

struct TitleDisk {
    uint8_t idByte = 0;           // 3..6: data disk 1..4; anything else: system disk
    std::vector<Bytes> files;     // at most 84
    Bytes soundDriver;            // system disk only; padded with zeros to 16384 bytes
    std::string name;

    bool isSystem() const { return idByte < 3 || idByte > 6; }
    int number() const { return isSystem() ? 0 : idByte - 2; }  // 0 system disk, 1..4 data disks
    // Name of the disk's file i: the disk's letter and i as two digits.
    std::string fileName(size_t i) const;
};

// Where a file begins or ends on the disk, as the file table records it.
struct Position {
    int track;
    int sector;
    int offset;
};

struct TitleLayout {
    Image image;
    Bytes table;                     // the file table the extractor walks
    std::vector<Position> starts;    // start of each file
};

// First and one past the last track index of the file area.
int fileAreaBegin(const TitleDisk& disk);
int fileAreaEnd(const TitleDisk& disk);
// Bytes the file area holds (files are packed with gaps, see TitleDisk.cpp).
size_t fileAreaCapacity(const TitleDisk& disk);

TitleLayout layOut(const TitleDisk& disk);
inline Image titleImage(const TitleDisk& disk) { return layOut(disk).image; }
std::vector<Image> titleImages(const std::vector<TitleDisk>& disks);
// The disk's image without the tracks after lastTrack, except a system
// disk's second file table: a small image of a disk whose files end early.
Image titleImageUpTo(const TitleDisk& disk, int lastTrack);

// The names and contents the extractor writes for a disk, in the order it
// writes them ("PROG" first on a system disk).
std::vector<std::pair<std::string, Bytes>> expectedFiles(const TitleDisk& disk);

// Generated contents from a fixed seed.
Bytes randomBytes(std::mt19937& random, size_t size);

// A disk of the given kind with files of these sizes (and on the system disk
// a whole sound driver), contents from seed.
TitleDisk randomDisk(uint8_t idByte, const std::vector<size_t>& sizes, uint32_t seed = 1);

// A five-disk set: a system disk with a sound driver and data disks 1..4,
// with 36, 12, 27, 50 and 84 files. fillFactor scales the file sizes (1.0 fills every
// disk's file area almost completely).
std::vector<TitleDisk> sampleSet(uint32_t seed, double fillFactor = 0.3);

// The sample set the project bundles (make_sample writes it).
std::vector<TitleDisk> bundledSampleSet();

// count disks of full sample sets in turn (64 is the most a D88 file holds).
std::vector<TitleDisk> largeSet(size_t count);

}  // namespace d88

#endif
