// d88patch apply over bytes in memory: the player's dump checked against the
// patch, file by file, and each D88 file of it that the patch changes
// repacked with the patch's files by d88repack's library call. What came of
// it is data; PatchWording.h puts it into words.
#ifndef D88EXTRACT_PATCH_APPLY_H
#define D88EXTRACT_PATCH_APPLY_H

#include "Carriers.h"
#include "CheckPatch.h"
#include "Patch.h"
#include "RepackCall.h"
#include "Repack.h"
#include "TitleSet.h"

#include <set>
#include <string>
#include <vector>

namespace patch {

struct PatchedD88 {
    std::string fileName;  // the dump's own file name
    Bytes bytes;
};

// A changed file that the dump holds as neither the original nor the patched bytes.
struct DifferentFile {
    size_t input;  // the dump's D88 file that holds it
    std::string name;
    Digest found, original, patched;
};

// Each dump's D88 file, in the order given: repacked, or changed by the
// patch in none of its disks.
struct DumpRepack {
    size_t input;
    bool changed;        // false: the patch changes none of its disks; not written
    D88Repack repack;    // when changed
};

struct ApplyOutcome {
    repack::Status status = repack::Status::written;  // written: outputs are to be written (none when already applied)
    std::vector<PatchedD88> outputs;  // each dump the patch changes, in the order given

    // Refusals before anything is repacked, each kind in the order found.
    std::vector<size_t> sameFileName;             // two dumps whose patched copies would take one name
    SetProblem setProblem;                        // a dump that holds no image or no disk of the title
    std::vector<repack::NoCarrier> noCarrier;     // changed files of disks no dump holds, by letter
    std::vector<repack::SeveralCarriers> severalCarriers;  // and of disks several hold, by letter
    std::vector<DifferentFile> different;
    std::vector<std::string> patched, toPatch;    // the changed files the dump holds patched, and original
    PatchDamage damage;                           // a delta that does not give the patched file from the dump's original

    // The verdicts about the dump.
    std::set<char> notChecked;                    // disks of unchanged files that no dump holds
    std::vector<std::string> differ;              // unchanged files that differ from those the patch was made on
    std::vector<std::string> unlisted;            // and that the dump's tables do not list
    std::vector<DumpRepack> dumps;                // each dump's repack, once nothing is refused before
};

// Whether outcome's dump holds the patched files and the original ones both.
bool partlyApplied(const ApplyOutcome& outcome);

// patch: as checkPatch gives it; dumps: the player's D88 files.
ApplyOutcome applyPatch(const Patch& patch, const std::vector<D88Input>& dumps);

}  // namespace patch

#endif
