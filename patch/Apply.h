// d88patch apply over bytes in memory: the player's dump checked against the
// patch, file by file, and each D88 file of it that the patch changes
// repacked with the patch's files by d88repack's library call.
#ifndef D88EXTRACT_PATCH_APPLY_H
#define D88EXTRACT_PATCH_APPLY_H

#include "Patch.h"
#include "Repack.h"
#include "TitleSet.h"

#include <string>
#include <vector>

namespace patch {

struct PatchedD88 {
    std::string fileName;  // the dump's own file name
    Bytes bytes;
};

struct ApplyOutcome {
    repack::Status status;            // written: outputs are to be written (none when already applied)
    std::vector<PatchedD88> outputs;  // each dump the patch changes, in the order given
    std::string out;                  // as printed on standard output
    std::string err;                  // refusals and the warning, as printed on standard error
};

// patch: as checkPatch gives it; dumps: the player's D88 files.
ApplyOutcome applyPatch(const Patch& patch, const std::vector<D88Input>& dumps);

}  // namespace patch

#endif
