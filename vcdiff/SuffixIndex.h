// Every offset of the original, sorted by the bytes from there on (a
// suffix array), so that the longest match of any text is found exactly.
#ifndef D88EXTRACT_VCDIFF_SUFFIXINDEX_H
#define D88EXTRACT_VCDIFF_SUFFIXINDEX_H

#include "Match.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vcdiff {

class SuffixIndex {
public:
    SuffixIndex(const std::uint8_t* bytes, std::uint32_t size);

    // The longest prefix of text[0, size) that starts somewhere in the
    // bytes, compared up to cap bytes: exact when shorter than cap.
    Match longest(const std::uint8_t* text, std::size_t size, std::uint32_t cap) const;

private:
    const std::uint8_t* bytes_;
    std::uint32_t size_;
    std::vector<std::uint32_t> sorted_;
};

}  // namespace vcdiff

#endif
