#include "SuffixIndex.h"

#include <algorithm>

namespace vcdiff {

namespace {

// Prefix doubling: sorted by the first k bytes, the offsets are sorted by
// the first 2k by a stable counting sort on (rank of the first k, rank of
// the next k). Stops once every rank differs; O(n log n).
std::vector<std::uint32_t> sortSuffixes(const std::uint8_t* bytes, std::uint32_t size)
{
    std::vector<std::uint32_t> sorted(size);
    std::vector<std::uint32_t> rank(size);
    std::vector<std::uint32_t> scratch(size);
    std::vector<std::uint32_t> counts(std::max<std::uint32_t>(size, 256) + 1);
    if (size == 0)
        return sorted;
    for (std::uint32_t i = 0; i < size; ++i)
        rank[i] = bytes[i];
    std::uint32_t ranks = 256;
    for (std::uint32_t i = 0; i < size; ++i)
        scratch[i] = i;
    for (std::uint32_t step = 0;; step = step == 0 ? 1 : step * 2) {
        // By the second key: offsets whose next k bytes run off the end
        // first, then the others in their current order.
        if (step > 0) {
            std::uint32_t filled = 0;
            for (std::uint32_t i = size - std::min(step, size); i < size; ++i)
                scratch[filled++] = i;
            for (std::uint32_t i = 0; i < size; ++i)
                if (sorted[i] >= step)
                    scratch[filled++] = sorted[i] - step;
        }
        std::fill(counts.begin(), counts.begin() + ranks + 1, 0);
        for (std::uint32_t i = 0; i < size; ++i)
            ++counts[rank[i] + 1];
        for (std::uint32_t r = 0; r < ranks; ++r)
            counts[r + 1] += counts[r];
        for (std::uint32_t i = 0; i < size; ++i)
            sorted[counts[rank[scratch[i]]]++] = scratch[i];
        const auto second = [&](std::uint32_t offset) -> std::int64_t {
            return step > 0 && offset + step < size ? rank[offset + step] : -1;
        };
        scratch[sorted[0]] = 0;
        for (std::uint32_t i = 1; i < size; ++i) {
            const std::uint32_t a = sorted[i - 1];
            const std::uint32_t b = sorted[i];
            const bool tied = rank[a] == rank[b] && second(a) == second(b);
            scratch[b] = scratch[a] + (tied ? 0 : 1);
        }
        rank.swap(scratch);
        ranks = rank[sorted[size - 1]] + 1;
        if (ranks == size || step >= size)
            break;
    }
    return sorted;
}

}  // namespace

SuffixIndex::SuffixIndex(const std::uint8_t* bytes, std::uint32_t size)
    : bytes_(bytes), size_(size), sorted_(sortSuffixes(bytes, size))
{
}

Match SuffixIndex::longest(const std::uint8_t* text, std::size_t size, std::uint32_t cap) const
{
    const std::uint32_t wanted = static_cast<std::uint32_t>(std::min<std::size_t>(size, cap));
    Match best;
    // Binary search for where text would sort; the suffixes sharing the
    // longest prefix with it are its neighbours there. Both bounds share
    // at least the shorter of their common prefixes with text.
    std::uint32_t low = 0;
    std::uint32_t high = size_;
    std::uint32_t lowCommon = 0;
    std::uint32_t highCommon = 0;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const std::uint32_t offset = sorted_[middle];
        const std::uint32_t room = std::min(wanted, size_ - offset);
        std::uint32_t common = std::min(lowCommon, highCommon);
        while (common < room && bytes_[offset + common] == text[common])
            ++common;
        if (common > best.length)
            best = {offset, common};
        if (common == wanted)
            break;
        // A suffix that ends first sorts before text.
        if (common == room || bytes_[offset + common] < text[common]) {
            low = middle + 1;
            lowCommon = common;
        } else {
            high = middle;
            highCommon = common;
        }
    }
    return best;
}

}  // namespace vcdiff
