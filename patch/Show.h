// d88patch show: what a patch changes, as data; PatchWording.h puts it into
// words.
#ifndef D88EXTRACT_PATCH_SHOW_H
#define D88EXTRACT_PATCH_SHOW_H

#include "Patch.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace patch {

struct PatchSummary {
    struct File {
        std::string name;
        uint64_t originalSize, patchedSize;
    };
    std::string title;  // UTF-8
    bool grow = false;
    std::set<char> needed;  // the letters of the disks the patch changes
    std::vector<File> files;
    size_t unchanged = 0;
};

PatchSummary showPatch(const Patch& patch);

}  // namespace patch

#endif
