// A changed file's delta read against an original: checked for what can be
// checked without one (every field against the sizes the patch names), and
// decoded into the patched bytes once the dump's original is at hand.
#ifndef D88EXTRACT_PATCH_DELTAS_H
#define D88EXTRACT_PATCH_DELTAS_H

#include "CheckPatch.h"
#include "Patch.h"

namespace patch {

// Decodes the delta against an original of the size it names, all zero
// bytes: a field out of range, a size that overruns, a target larger than
// patched or a window cut short is damage; the bytes are not looked at.
PatchDamage checkDelta(const ChangedFile& file);

// The patched bytes of file from original (which is the file's original):
// a folder's bytes as they are, or its delta decoded, which must give
// exactly the patched bytes.
PatchDamage rebuild(const ChangedFile& file, const Bytes& original, Bytes& patched);

// The delta make writes for a changed file.
Bytes deltaOf(const Bytes& original, const Bytes& patched);

}  // namespace patch

#endif
