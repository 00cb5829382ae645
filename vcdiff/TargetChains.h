// The patched bytes already passed, by the hash of their next four bytes,
// each position chained to the one before it with the same hash: where the
// patched file repeats itself.
#ifndef D88EXTRACT_VCDIFF_TARGETCHAINS_H
#define D88EXTRACT_VCDIFF_TARGETCHAINS_H

#include "Match.h"

#include <cstdint>
#include <vector>

namespace vcdiff {

class TargetChains {
public:
    static constexpr std::uint32_t seedLength = 4;

    TargetChains(const std::uint8_t* bytes, std::uint32_t size);

    // The longest match of the bytes at position among the positions
    // added so far, compared up to cap bytes, looking at most at
    // chainLimit of them. It may run on past position: a COPY rebuilds
    // such a match byte by byte.
    Match longest(std::uint32_t position, std::uint32_t cap, int chainLimit) const;
    void add(std::uint32_t position);

private:
    std::uint32_t hashAt(std::uint32_t position) const;

    static constexpr std::uint32_t none = UINT32_MAX;
    const std::uint8_t* bytes_;
    std::uint32_t size_;
    int hashBits_;
    std::vector<std::uint32_t> heads_;
    std::vector<std::uint32_t> previous_;
};

}  // namespace vcdiff

#endif
