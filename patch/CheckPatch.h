// A patch as it is given, checked before anything is done with it: its
// patch.json read, and every file it lists found in FILES/ with the size and
// SHA-256 it claims. A patch that is not what it claims is refused as
// damaged.
#ifndef D88EXTRACT_PATCH_CHECKPATCH_H
#define D88EXTRACT_PATCH_CHECKPATCH_H

#include "Patch.h"
#include "Repack.h"

#include <string>

namespace patch {

struct PatchCheck {
    repack::Status status;  // written: the patch is sound; refused: damaged
    Patch patch;            // its names in byte order, each changed file with its bytes
    std::string err;        // "d88patch: the patch is damaged: ...", as printed on standard error
};

PatchCheck checkPatch(const PatchContents& contents);

}  // namespace patch

#endif
