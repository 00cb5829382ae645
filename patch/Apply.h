// d88patch apply over bytes in memory: the player's dump checked against
// the patches, given in the order they apply (Findings.h), each changed
// file rebuilt through its chain of links, and each D88 file of the dump
// repacked once with the final bytes of its files; the others copied as
// they are, and with several a playlist of the set. What came of it is
// data; PatchWording.h puts it into words.
#ifndef D88EXTRACT_PATCH_APPLY_H
#define D88EXTRACT_PATCH_APPLY_H

#include "CheckPatch.h"
#include "Findings.h"
#include "Patch.h"
#include "RepackCall.h"
#include "Repack.h"

#include <set>
#include <string>
#include <vector>

namespace patch {

// One output of the set: a D88 file of the dump under its own file name,
// or the playlist.
struct PatchedD88 {
    std::string fileName;
    D88Bytes bytes;
};

// Each dump's D88 file, in the order given: repacked, or changed by the
// patches in none of its disks and copied.
struct DumpRepack {
    size_t input;
    bool changed;        // false: copied as it is
    D88Repack repack;    // when changed
};

struct ApplyOutcome {
    repack::Status status = repack::Status::written;  // written: outputs are to be written (none when already applied)
    std::vector<PatchedD88> outputs;  // every dump, in the order given, then the playlist where there are several

    Findings found;             // what refuses before anything is rebuilt
    PatchDamage damage;         // a delta that does not give the patched file from the bytes before it
    size_t damagedPatch = 0;    // the patch whose delta it is

    // The verdicts about the dump, for all patches together.
    std::set<char> notChecked;  // disks of unchanged files that no dump holds
    Names differ;               // unchanged files that differ from those a patch was made on
    Names unlisted;             // and that the dump's tables do not list
    std::vector<DumpRepack> dumps;  // each dump's repack, once nothing is refused before
};

// patches: as checkPatch gives them, in the order they apply; dumps: the
// player's D88 files. Their bytes become the outputs, repacked in place or
// moved as they are, so that the set is held in memory once: after the
// call the dumps keep their names, and their bytes are of no further use.
ApplyOutcome applyPatches(const std::vector<GivenPatch>& patches, std::vector<D88Input>& dumps);

}  // namespace patch

#endif
