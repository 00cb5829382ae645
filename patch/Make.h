// d88patch make over bytes in memory: a patch of the edited files that
// differ from what d88extract writes from the original set, made only where
// d88repack would write every D88 file it changes.
#ifndef D88EXTRACT_PATCH_MAKE_H
#define D88EXTRACT_PATCH_MAKE_H

#include "Patch.h"
#include "Repack.h"
#include "TitleSet.h"

#include <string>
#include <vector>

namespace patch {

struct MakeOptions {
    bool grow = false;
    std::string title;            // UTF-8
    std::string folder = "FILES";  // where the edited files came from, as the summary names it
    std::vector<std::string> ignored;  // other names found there
};

struct MakeOutcome {
    repack::Status status;  // written: the patch is made (contentsOf gives what to write)
    Patch patch;
    std::string out;  // as printed on standard output
    std::string err;  // refusals, as printed on standard error
};

// originals: the set as the translator has it; edited: the title-named files
// of the folder handed in.
MakeOutcome makePatch(const std::vector<D88Input>& originals, const repack::HandedFiles& edited,
                      const MakeOptions& options);

}  // namespace patch

#endif
