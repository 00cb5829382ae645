// The cheapest way found to spell the patched bytes as literal bytes and
// copies: a shortest path over the positions, each step costed in delta
// bytes with the address modes the copies before it make available.
#ifndef D88EXTRACT_VCDIFF_PARSE_H
#define D88EXTRACT_VCDIFF_PARSE_H

#include "Matches.h"

#include <cstdint>
#include <vector>

namespace vcdiff {

// A literal byte never starts this many bytes that the original holds: a
// copy is always found for those, so the literal bytes hold no such run.
constexpr std::uint32_t longestLiteralRun = 32;

struct Step {
    bool copy = false;
    std::uint32_t length = 0;
    std::uint64_t address = 0;  // of a copy: the original's bytes first, then the patched bytes
};

std::vector<Step> parse(const PositionMatches& matches, std::uint32_t originalSize, std::uint32_t patchedSize);

}  // namespace vcdiff

#endif
