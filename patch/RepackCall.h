// d88repack's library call, made in this one place for make and apply: one
// D88 file of a set with the files of its disks handed to it, and what
// d88repack says about it, in lines that d88patch prints under that D88
// file's name.
#ifndef D88EXTRACT_PATCH_REPACKCALL_H
#define D88EXTRACT_PATCH_REPACKCALL_H

#include "Repack.h"
#include "TitleSet.h"

#include <string>
#include <vector>

namespace patch {

struct RepackResult {
    repack::Status status;
    Bytes image;                        // the repacked D88 file, when written
    std::vector<std::string> changes;   // d88repack's line for each disk that changes
    std::vector<std::string> problems;  // its refusals or internal error, without its name and "nothing written"
};

RepackResult repackInput(const D88Input& input, const repack::HandedFiles& handed, bool grow);

}  // namespace patch

#endif
