// A patch as it is given, checked before anything is done with it: a patch
// file read (PatchFile.h) and each delta's fields checked against the sizes
// it names; or a version-1 folder's patch.json read, and every file it lists
// found in FILES/ with the size and SHA-256 it claims. A patch that is not
// what it claims is refused as damaged, with what is wrong as data.
#ifndef D88EXTRACT_PATCH_CHECKPATCH_H
#define D88EXTRACT_PATCH_CHECKPATCH_H

#include "CborCheck.h"
#include "Patch.h"
#include "Vcdiff.h"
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
        // A patch file's.
        tooLarge,        // larger than any patch can be (found.size is its size); not read
        zip,             // a ZIP file (a version-1 patch.zip), not a patch file
        badCbor,         // not CBOR a patch may hold (cbor says how; inContent: in its content)
        notAPatchFile,   // CBOR, but not a map whose format is "d88patch"
        unknownVersion,  // of a version this d88patch does not know
        file,            // a member missing or of another type (detail says which)
        contentDigest,   // content is not what its sha256 says
        delta,           // a delta that does not decode (deltaDamage, detail: the decoder's words)
        deltaDigest,     // a delta that decodes to other bytes than patched (found, listed)
    } kind = none;
    std::string name;       // the name it is about
    Digest found, listed;   // wrongDigest: the file's, and the one patch.json lists
    std::string detail;     // json, file: what is wrong, in the reader's words
    CborFault cbor;
    bool inContent = false;
    int version = 1;        // of the patch: names the place of its list, patch.json or the patch
    vcdiff::Damage deltaDamage = vcdiff::Damage::none;
};

struct PatchCheck {
    repack::Status status;  // written: the patch is sound; refused: damaged
    Patch patch;            // its names in byte order, each changed file with its bytes
    PatchDamage damage;
};

// A version-1 folder's contents.
PatchCheck checkPatch(const PatchContents& contents);

// A patch file's bytes (at most largestPatchFile: a larger one is refused
// by its size, not read).
PatchCheck checkPatchFile(const Bytes& file);

// A patch file of size bytes, larger than largestPatchFile, refused unread.
PatchCheck patchTooLarge(uint64_t size);

// The damage of a sound patch.
PatchDamage noDamage();

}  // namespace patch

#endif
