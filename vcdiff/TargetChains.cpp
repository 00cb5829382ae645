/*
 * Finds earlier copies of the bytes at a position through hash chains: heads_ holds the position
 * added last for each hash, previous_ leads from it to older ones. Search a position before adding
 * it, and add it once: a position already in its chain would match itself at full length.
 */
#include "TargetChains.h"

namespace vcdiff {

namespace {

// About as many chains as positions, so that they stay short.
int hashBitsFor(std::uint32_t size)
{
    int bits = 10;
    // Size 3000 stops at 12 bits, 4096 heads; the range is 1024 to 1048576.
    while (bits < 20 && (std::uint32_t{1} << bits) < size)
        ++bits;
    return bits;
}

}  // namespace

TargetChains::TargetChains(const std::uint8_t* bytes, std::uint32_t size)
    : bytes_(bytes), size_(size), hashBits_(hashBitsFor(size)), heads_(std::size_t{1} << hashBits_, none),
      previous_(size, none)
{
}

std::uint32_t TargetChains::hashAt(std::uint32_t position) const
{
    const std::uint8_t* p = bytes_ + position;
    const std::uint32_t seed = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                               static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    return (seed * 2654435761u) >> (32 - hashBits_);
}

Match TargetChains::longest(std::uint32_t position, std::uint32_t cap, int chainLimit) const
{
    Match best;
    // Unsigned: position must not exceed size_, or this wraps and passes.
    if (size_ - position < seedLength)
        return best;
    const std::uint32_t wanted = size_ - position < cap ? size_ - position : cap;
    std::uint32_t candidate = heads_[hashAt(position)];
    for (int looked = 0; candidate != none && looked < chainLimit; ++looked, candidate = previous_[candidate]) {
        std::uint32_t common = 0;
        while (common < wanted && bytes_[candidate + common] == bytes_[position + common])
            ++common;
        // Newer candidates come first, so a tie keeps the nearer one. A hash collision can leave
        // fewer than four bytes in common.
        if (common > best.length) {
            best = {candidate, common};
            if (common == wanted)
                break;
        }
    }
    return best;
}

void TargetChains::add(std::uint32_t position)
{
    if (size_ - position < seedLength)
        return;
    const std::uint32_t hash = hashAt(position);
    previous_[position] = heads_[hash];
    heads_[hash] = position;
}

}  // namespace vcdiff
