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
    std::string d88File;      // the D88 file's name, as messages name it
    repack::Outcome outcome;  // its changes, or its refusals or internal error
};

// Repacks bytes, the D88 file named d88File, in place: when the outcome is
// written they are the repacked file, and otherwise of no use.
D88Repack repackInPlace(const std::string& d88File, D88Bytes& bytes, const repack::HandedFiles& handed, bool grow);

// The names d88repack's words take for the call: the D88 file, and the
// patch for the folder.
repack::Names repackNames(const D88Repack& repack);

}  // namespace patch

#endif
