// d88repack's work over bytes in memory: IN's bytes with the handed files
// put in, so that d88extract takes them out again exactly as handed in, and
// the words the command line prints about it. Writing the bytes out is the
// caller's job.
#ifndef D88EXTRACT_REPACK_REPACK_H
#define D88EXTRACT_REPACK_REPACK_H

#include "HandedFiles.h"
#include "Plan.h"

#include <string>

namespace repack {

enum Status { written = 0, failed = 1, refused = 2, internalError = 3 };

// What the summary line names.
struct Names {
    std::string in;                    // IN, as the command line gave it
    std::string folder;                // the folder the files came from
    std::vector<std::string> ignored;  // every other name found there, in any order
    int unchanged = 0;                 // files read there as d88extract writes them, left out of the handed files
};

struct Outcome {
    Status status;    // written: the bytes are OUT's and can be written (nothing is written here)
    std::string out;  // the plan and the summary, as printed on standard output
    std::string err;  // refusals or the internal error, as printed on standard error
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
