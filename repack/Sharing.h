// Bytes that two of d88extract's lookups share. A damaged image can have
// sector records that lie inside other records, inside another track, or
// inside a later image, so that a write for one file changes what another
// file, a table, PROG, an image header, or the record headers some lookup
// walks through hold. Such a repack is refused: the file d88extract would
// take out of the other side would change with it.
#ifndef D88EXTRACT_REPACK_SHARING_H
#define D88EXTRACT_REPACK_SHARING_H

#include "Plan.h"

namespace repack {

// Refuses every planned write that would change a byte that any lookup but
// the write's own reads there, and records the digest of every file that is
// not written, for the check after writing; sets the plan's changesBytes.
// Where a damaged image would let a write land on a moved file's old run
// before that file is taken from it, every moved file's bytes are kept in
// the plan instead. image is open on bytes, before any write.
void refuseSharedBytes(D88File& image, const uint8_t* bytes, Plan& plan);

}  // namespace repack

#endif
