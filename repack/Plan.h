// The repack plan: which handed files differ from what d88extract writes,
// where every file of their disks goes, and the bytes patched in place to
// put them there, or why that cannot be done.
#ifndef D88EXTRACT_REPACK_PLAN_H
#define D88EXTRACT_REPACK_PLAN_H

#include "HandedFiles.h"
#include "Refusal.h"
#include "Wording.h"

#include <optional>
#include <string>
#include <vector>

class D88File;

namespace repack {

struct Options {
    bool grow = false;  // use the filler sectors after a disk's last file
};

// A file as d88extract must take it out of the patched bytes.
struct ExpectedFile {
    std::string name;
    std::optional<Bytes> bytes;  // none: d88extract writes no file
};

struct ExpectedDisk {
    int image;
    int kindNumber;
    std::vector<ExpectedFile> files;  // PROG first on the system disk
};

struct Plan {
    int imageCount = 0;
    std::vector<DiskChange> changes;    // one per disk that changes
    std::vector<Refusal> refusals;      // empty when the edit can be made
    std::vector<ExpectedDisk> expected; // every disk d88extract reaches
};

// image is open writable on IN's bytes, which the plan patches in place; the
// patched bytes are to be written only when no refusal was made.
Plan planRepack(D88File& image, const HandedFiles& handed, const Options& options);

}  // namespace repack

#endif
