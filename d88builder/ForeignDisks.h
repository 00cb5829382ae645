// Disks of other systems, laid out as those systems format them, for the
// tests of what every tool says of a disk that is not the title's. The
// title's reader sees each as a system disk: sector 1 of track index 0 holds
// 256 bytes whose last one is no data disk's, and its copy at track index 48
// ends the list at its first position. Built from the general layout of each
// format; no real disk is copied.
#ifndef D88EXTRACT_D88BUILDER_FOREIGNDISKS_H
#define D88EXTRACT_D88BUILDER_FOREIGNDISKS_H

#include "D88Builder.h"

#include <string>
#include <vector>

namespace d88 {

struct ForeignDisk {
    std::string what;  // "a CP/M disk"
    Image image;
};

// A CP/M 2.2 disk, a Hu-BASIC disk, an S-OS disk and a blank formatted one;
// all 2D, 40 cylinders of 16 sectors of 256 bytes on each side.
std::vector<ForeignDisk> foreignDisks();

}  // namespace d88

#endif
