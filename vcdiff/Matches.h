// For every position of the patched bytes, the longest match in the
// original (found exactly up to the search cap, so a literal byte can be
// told apart from one that starts a long run of the original) and a long
// match among the patched bytes before it.
#ifndef D88EXTRACT_VCDIFF_MATCHES_H
#define D88EXTRACT_VCDIFF_MATCHES_H

#include "Match.h"

#include <cstdint>
#include <vector>

namespace vcdiff {

// Matches are compared up to this many bytes; one that reaches it is
// followed to its end, and the positions inside it, while it has at least
// this much left, take its remainder without a search of their own.
constexpr std::uint32_t searchCap = 64;

struct PositionMatches {
    std::vector<Match> source;  // address: offset in the original
    std::vector<Match> target;  // address: offset in the patched bytes
};

PositionMatches findMatches(const std::uint8_t* original, std::uint32_t originalSize, const std::uint8_t* patched,
                            std::uint32_t patchedSize);

}  // namespace vcdiff

#endif
