// What a repack changes on one disk, as data: each file that changes or
// moves, and the room left. Wording.h puts it into words.
#ifndef D88EXTRACT_REPACK_DISKCHANGE_H
#define D88EXTRACT_REPACK_DISKCHANGE_H

#include "FileTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace repack {

struct ChangeItem {
    enum Kind { changed, resized, moved } kind;
    std::string first, last;  // the file, or the first and last of the files that moved
    int64_t difference = 0;   // resized: the change in length (grown above 0, shrunk below)
};

struct DiskChange {
    int image;
    titledisk::DiskKind kind;
    std::vector<ChangeItem> items;
    int64_t roomLeft;
};

}  // namespace repack

#endif
