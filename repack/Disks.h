// The disks a repack works on: every image d88extract reaches, with its
// table and the files it lists.
#ifndef D88EXTRACT_REPACK_DISKS_H
#define D88EXTRACT_REPACK_DISKS_H

#include "DiskView.h"
#include "Refusal.h"

#include <string>
#include <vector>

namespace repack {

struct Disk {
    int image;
    titledisk::DiskKind kind;
    uint8_t table[titledisk::tableSize];
    std::vector<titledisk::FileEntry> files;

    bool system() const { return kind.number == 0; }
    // A disk whose table lists no files (another program's disk, or a blank
    // one) holds no letter of the title, and nothing is written into it.
    bool held() const { return !files.empty(); }
};

// Every image up to the first whose file table does not read.
std::vector<Disk> readDisks(D88File& image);

// A refusal about file of disk (nullptr when no disk carries it).
Refusal refusal(Reason reason, const Disk* disk, const std::string& file);

}  // namespace repack

#endif
