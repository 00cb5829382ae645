#include "Matches.h"

#include "SuffixIndex.h"
#include "TargetChains.h"

namespace vcdiff {

namespace {

// Candidates looked at per position among the patched bytes' repeats.
constexpr int chainLimit = 64;

// A match followed to its end, from the position where it was found.
struct LongMatch {
    std::uint32_t start = 0;
    std::uint32_t address = 0;
    std::uint32_t end = 0;

    bool covers(std::uint32_t position) const
    {
        return std::uint64_t{end} >= std::uint64_t{position} + searchCap;
    }
    Match at(std::uint32_t position) const { return {address + (position - start), end - position}; }
};

std::uint32_t extend(const std::uint8_t* from, std::uint32_t fromSize, const std::uint8_t* to, std::uint32_t toSize,
                     std::uint32_t length)
{
    while (length < fromSize && length < toSize && from[length] == to[length])
        ++length;
    return length;
}

}  // namespace

PositionMatches findMatches(const std::uint8_t* original, std::uint32_t originalSize, const std::uint8_t* patched,
                            std::uint32_t patchedSize)
{
    PositionMatches matches;
    matches.source.resize(patchedSize);
    matches.target.resize(patchedSize);
    const SuffixIndex index(original, originalSize);
    TargetChains chains(patched, patchedSize);
    LongMatch longSource;
    LongMatch longTarget;
    for (std::uint32_t p = 0; p < patchedSize; ++p) {
        const std::uint32_t left = patchedSize - p;
        const bool sourceCovered = longSource.covers(p);
        Match source = sourceCovered ? longSource.at(p) : index.longest(patched + p, left, searchCap);
        if (!sourceCovered && source.length == searchCap) {
            source.length = extend(original + source.address, originalSize - source.address, patched + p, left,
                                   source.length);
            longSource = {p, source.address, p + source.length};
        }
        matches.source[p] = source;

        // Where the original already offers a long copy, the patched
        // bytes' repeats are not searched.
        const bool targetCovered = longTarget.covers(p);
        Match target = targetCovered            ? longTarget.at(p)
                       : source.length >= searchCap ? Match{}
                                                    : chains.longest(p, searchCap, chainLimit);
        if (!targetCovered && target.length == searchCap) {
            // The earlier bytes may run on into these: compare within the
            // patched bytes as far as they go.
            target.length = extend(patched + target.address, patchedSize - target.address, patched + p, left,
                                   target.length);
            longTarget = {p, target.address, p + target.length};
        }
        matches.target[p] = target;
        chains.add(p);
    }
    return matches;
}

}  // namespace vcdiff
