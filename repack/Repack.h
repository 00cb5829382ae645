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
};

struct Outcome {
    Status status;  // written: the repack can be written (nothing is written here)
    Bytes image;    // OUT's bytes, when written
    std::string out;  // the plan and the summary, as printed on standard output
    std::string err;  // refusals or the internal error, as printed on standard error
};

// Takes IN's bytes and patches them in place. The patched bytes are walked
// as d88extract walks them and compared with the plan before they are
// offered: a difference is an internal error. An ignored name that differs
// from a title file's name only in letter case is refused, like the plan's
// own refusals.
Outcome repackBytes(Bytes in, const HandedFiles& handed, const Options& options, const Names& names);

}  // namespace repack

#endif
