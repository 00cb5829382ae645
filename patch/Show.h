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
    std::string title;  // UTF-8, as the texts below
    std::string release;
    std::vector<std::string> authors;
    std::string notes;
    bool grow = false;
    std::set<char> needed;  // the letters of the disks the patch changes
    std::vector<File> files;
    size_t unchanged = 0;
};

PatchSummary showPatch(const Patch& patch);

// show --json: the patch as a JSON document, each delta as its size in
// bytes (ShowJson.cpp).
std::string showJson(const Patch& patch);

}  // namespace patch

#endif
