// Pairs of an original and a patched file of the shapes a translation
// makes: text edits in place, insertions that shift the rest, a block
// moved, a file rewritten, a file added, a file emptied. Generated from
// fixed seeds, the same on every platform.
#ifndef D88EXTRACT_TESTS_VCDIFFPAIRS_H
#define D88EXTRACT_TESTS_VCDIFFPAIRS_H

#include "Vcdiff.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace vcdiff_pairs {

struct Pair {
    std::string name;
    vcdiff::Bytes original;
    vcdiff::Bytes patched;
};

// Lines of words, some ASCII and some two-byte Shift-JIS kana, as a
// game's script holds them.
vcdiff::Bytes textLike(std::uint32_t seed, std::size_t size);

std::vector<Pair> realisticPairs();

// A failing test names the pair, not its bytes.
inline void PrintTo(const Pair& pair, std::ostream* out) { *out << pair.name; }

}  // namespace vcdiff_pairs

#endif
