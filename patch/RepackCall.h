// d88repack's library call, made in this one place for make and apply: one
// D88 file of a set with the files of its disks handed to it, and what came
// of it, which d88patch says under that D88 file's name.
#ifndef D88EXTRACT_PATCH_REPACKCALL_H
#define D88EXTRACT_PATCH_REPACKCALL_H

#include "Repack.h"
#include "TitleSet.h"

#include <string>
#include <vector>

namespace patch {

struct D88Repack {
    std::string d88File;     // the D88 file's name, as messages name it
    repack::Outcome outcome;  // its changes, or its refusals or internal error
    Bytes image;             // the repacked D88 file, when written
};

D88Repack repackInput(const D88Input& input, const repack::HandedFiles& handed, bool grow);

// The names d88repack's words take for the call: the D88 file, and the
// patch for the folder.
repack::Names repackNames(const D88Repack& repack);

}  // namespace patch

#endif
