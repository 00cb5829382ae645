// Deltas between two versions of a file in the VCDIFF format (RFC 3284),
// the kind xdelta3 writes and reads with no secondary compression.
//
// Bytes in memory only: no file I/O. Bad input never throws: decode returns
// what it found wrong. Nothing is allocated from a size read from a delta
// before that size is checked against the caller's limit or the delta's
// own length.
#ifndef D88EXTRACT_VCDIFF_VCDIFF_H
#define D88EXTRACT_VCDIFF_VCDIFF_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vcdiff {

using Bytes = std::vector<std::uint8_t>;

// The delta that rebuilds patched from original, as `xdelta3 -d -s
// ORIGINAL` reads it: the default code table, no application header, no
// checksum, one window whose source segment is the part of the original
// its copies read (none when they read none). It copies from any offset of the
// original and from the patched bytes already rebuilt; it never adds
// literally a run of 32 bytes or more that the original holds anywhere.
// Meant for files of a few hundred KiB: it keeps about 100 bytes of
// bookkeeping per byte of patched. Inputs of 2 GiB or more get a delta of
// literal bytes only.
Bytes encode(const Bytes& original, const Bytes& patched);

enum class Damage {
    none,
    notVcdiff,     // the first four bytes are not a VCDIFF header of version 0
    unsupported,   // a custom code table, secondary compression, unknown flag bits
    truncated,     // the delta ends inside a field, a window or its sections
    overflow,      // an integer does not fit in 64 bits
    tooLarge,      // the target would exceed the caller's limit
    outOfRange,    // a source segment or a COPY address outside what it may name
    mismatch,      // lengths that do not add up: sections, window, instructions
    badChecksum,   // a window's Adler-32 differs from its rebuilt bytes
};
// Bytes after the last window are read as another window, so trailing
// garbage shows as the damage that window has (most often truncated).

// A word or two for a kind of damage: "truncated", "bad checksum".
const char* damageName(Damage damage);

struct Decoded {
    Damage damage = Damage::none;
    std::string words;  // what is wrong and where, when damaged
    Bytes target;       // the rebuilt file, when not damaged
    bool ok() const { return damage == Damage::none; }
};

// Rebuilds the file that delta describes from original. Reads every window
// kind: VCD_SOURCE (a segment of original), VCD_TARGET (a segment of the
// bytes rebuilt by earlier windows) and none; skips xdelta3's application
// header and checks its Adler-32 window checksum. The rebuilt file may
// not exceed limit bytes.
Decoded decode(const Bytes& original, const Bytes& delta, std::size_t limit);

}  // namespace vcdiff

#endif
