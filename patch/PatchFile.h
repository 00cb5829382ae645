// A patch as one file (version 2), in CBOR (RFC 8949) through nlohmann-json:
// a map of format ("d88patch"), version (2), sha256 (of content, lowercase
// hex) and content, a byte string that holds the CBOR map of the patch
// itself: title, release, authors, notes, grow, files (each with its name,
// original and patched digests and its VCDIFF delta) and unchanged. Any
// change to it is seen before anything in it is used. Documented in
// d88patch(1).
#ifndef D88EXTRACT_PATCH_PATCHFILE_H
#define D88EXTRACT_PATCH_PATCHFILE_H

#include "CheckPatch.h"
#include "Patch.h"

namespace patch {

constexpr uint64_t fileVersion = 2;

// The patch file of patch, whose changed files carry their deltas.
Bytes toPatchFile(const Patch& patch);

// Reads a patch file into patch; false, with damage, when it is not a sound
// one. Every CBOR item is checked as it is read (CborCheck.h).
// The deltas are read, not decoded.
bool fromPatchFile(const Bytes& file, Patch& patch, PatchDamage& damage);

// Whether file reads as a patch file at its outer level (format
// "d88patch"), damaged inside or not: one that --force may replace.
bool isPatchFile(const Bytes& file);

// Whether a file that starts with the byte first may read as a patch file:
// the one CBOR item it holds must be a map (major type 5). A D88 file,
// which starts with its disk's name, is told apart without being read.
constexpr bool mayBePatchFile(uint8_t first)
{
    return first >> 5 == 5;
}

}  // namespace patch

#endif
