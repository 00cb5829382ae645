// A patch as it is given, checked before anything is done with it: its
// patch.json read, and every file it lists found in FILES/ with the size and
// SHA-256 it claims. A patch that is not what it claims is refused as
// damaged, with what is wrong as data.
#ifndef D88EXTRACT_PATCH_CHECKPATCH_H
#define D88EXTRACT_PATCH_CHECKPATCH_H

#include "Patch.h"
#include "Repack.h"

#include <string>

namespace patch {

// The first thing found wrong with a patch.
struct PatchDamage {
    enum Kind {
        none,
        noJson,          // there is no patch.json
        json,            // patch.json is not a patch of this format and version (detail says how)
        notATitleName,   // a name in patch.json that d88extract never gives a file
        listedTwice,     // a name patch.json lists twice
        noChangedFile,   // patch.json lists no file that it changes
        missing,         // a changed file that FILES/ does not hold
        wrongDigest,     // a file of FILES/ that is not the patched file patch.json lists
        notAFile,        // an entry of FILES/ that is no file
        notListed,       // a file of FILES/ that patch.json does not list
    } kind = none;
    std::string name;       // the name it is about
    Digest found, listed;   // wrongDigest: the file's, and the one patch.json lists
    std::string detail;     // json: what is wrong, in patch.json's reader's words
};

struct PatchCheck {
    repack::Status status;  // written: the patch is sound; refused: damaged
    Patch patch;            // its names in byte order, each changed file with its bytes
    PatchDamage damage;
};

PatchCheck checkPatch(const PatchContents& contents);

}  // namespace patch

#endif
