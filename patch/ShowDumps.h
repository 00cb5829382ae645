// d88patch show PATCH... DUMP.d88...: what each patch would find in the
// dump, applied in the order given (Findings.h), file by file, and whether
// it can be applied, writing nothing. As data; ShowWording.cpp words it.
#ifndef D88EXTRACT_PATCH_SHOWDUMPS_H
#define D88EXTRACT_PATCH_SHOWDUMPS_H

#include "Findings.h"

#include <string>
#include <vector>

namespace patch {

struct FileFinding {
    enum State {
        asOriginal,  // the bytes the patch replaces, when its turn comes
        asPatched,   // its patched bytes, or a later link's
        differs,     // neither: found beside the patch's original and patched
        notGiven,    // no D88 file given holds its disk
        heldTwice,   // several do
    } state;
    std::string name;
    Digest found, original, patched;
    size_t input = 0;  // differs: the D88 file that holds it
};

struct PatchFinding {
    std::vector<FileFinding> files;  // each file the patch changes, by name
    enum Verdict {
        canApply,
        applied,
        conflicts,    // with other, on file
        wrongOrder,   // file's links are given out of order
        partly,       // some files patched, others not
        cannotApply,  // a file differs, or its disk is not given once
    } verdict = canApply;
    size_t other = 0;
    std::string file;
};

struct DumpFindings {
    SetProblem setProblem;
    std::vector<PatchFinding> patches;  // in the order given

    // Every patch can be applied or is applied.
    bool allTake() const;
};

DumpFindings showOnDumps(const std::vector<GivenPatch>& patches, const std::vector<D88Input>& dumps);

}  // namespace patch

#endif
