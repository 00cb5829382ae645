// d88repack's work over bytes in memory: IN's bytes with the handed files
// put in, so that d88extract takes them out again exactly as handed in, and
// what came of it as data: the changes of each disk, or the refusals.
// Wording.h puts it into the words the command line prints; writing the
// bytes out is the caller's job.
#ifndef D88EXTRACT_REPACK_REPACK_H
#define D88EXTRACT_REPACK_REPACK_H

#include "Check.h"
#include "DiskChange.h"
#include "HandedFiles.h"
#include "Plan.h"
#include "Refusal.h"
#include "Status.h"

#include <string>
#include <vector>

namespace repack {

// What the summary line names.
struct Names {
    std::string in;                    // IN, as the command line gave it
    std::string folder;                // the folder the files came from
    std::vector<std::string> ignored;  // every other name found there, in any order
    int unchanged = 0;                 // files read there as d88extract writes them, left out of the handed files
};

// What IN holds, where that ends the repack before any file is looked at.
enum class Contents {
    titleDisks,   // disks of the title: the files are planned
    noImage,      // no D88 image (failed)
    notD88File,   // its first image header cannot be a D88 header (failed; titledisk/NotD88.h)
    noTitleDisk,  // no disk of the title (refused; refusals holds the names' own only)
};

struct Outcome {
    Status status = Status::written;  // written: the bytes are OUT's and can be written (nothing is written here)
    Contents contents = Contents::titleDisks;
    std::vector<Refusal> refusals;        // refused: in the order found, the names' letter case first
    std::vector<DiskChange> changes;      // written or internal error: one per disk that changes
    std::vector<std::string> passedOver;  // files of disks IN does not hold, PROG first
    bool imagesBeyondRead = false;        // IN holds more images than the 64 read: passed over for that
    size_t filesRead = 0;                 // the handed files, with those left out as unchanged
    Mismatch internalError;               // internal error: what does not read back as intended
};

// Patches IN's size bytes, which the caller owns, in place into OUT's: no
// copy of them is made. When a byte changes, the patched bytes are walked
// as d88extract walks them and compared with the plan before they are
// offered: a difference is an internal error. An ignored name that differs
// from a title file's name only in letter case is refused, like the plan's
// own refusals. Refused or failed, the bytes are left as they were; after an
// internal error they are half patched and are not to be written.
Outcome repackBytes(uint8_t* bytes, size_t size, const HandedFiles& handed, const Options& options,
                    const Names& names);

}  // namespace repack

#endif
