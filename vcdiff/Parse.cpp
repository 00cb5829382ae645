#include "Parse.h"

#include "AddressCache.h"
#include "Integers.h"

#include <algorithm>

namespace vcdiff {

namespace {

constexpr std::uint32_t unreached = UINT32_MAX;
// The shortest COPY; the code table spells sizes 4 to 18 in its code byte.
constexpr std::uint32_t shortestCopy = 4;
constexpr std::uint32_t longestCopyInCode = 18;
constexpr std::uint32_t longestAddInCode = 17;
// An ADD of up to 4 and a COPY of 4 to 6 after it share one code byte.
constexpr std::uint32_t longestAddBeforeCopy = 4;
constexpr std::uint32_t longestCopyAfterAdd = 6;

// Addresses in 32 bits: the original and the patched bytes are each under
// 2 GiB (Encode.cpp), so an address into both together is under 4 GiB, and
// a step's near cache takes half the room.
using Address = std::uint32_t;
using StepNearCache = BasicNearCache<Address>;

// The cheapest path to a position whose last step is a copy (or the start).
struct CopyEnd {
    std::uint32_t cost = unreached;
    std::uint32_t from = 0;
    Address address = 0;
    StepNearCache near;
    bool fromLiteral = false;
};

// The cheapest path to a position whose last step is a literal byte; the
// literal bytes since runStart make one ADD.
struct LiteralEnd {
    std::uint32_t cost = unreached;
    std::uint32_t runStart = 0;
};

std::uint32_t addCost(std::uint32_t length)
{
    if (length == 0)
        return 0;
    const std::uint32_t sizeCost = length <= longestAddInCode ? 0 : static_cast<std::uint32_t>(integerSize(length));
    return 1 + sizeCost + length;
}

std::uint32_t copySizeCost(std::uint32_t length)
{
    return length <= longestCopyInCode ? 0 : static_cast<std::uint32_t>(integerSize(length));
}

class Parser {
public:
    Parser(const PositionMatches& matches, std::uint32_t originalSize, std::uint32_t patchedSize)
        : matches_(matches), originalSize_(originalSize), size_(patchedSize), copies_(patchedSize + std::size_t{1}),
          literals_(patchedSize + std::size_t{1})
    {
        copies_[0].cost = 0;
    }

    std::vector<Step> run();

private:
    void literal(std::uint32_t p);
    void copy(std::uint32_t p, const Match& match, Address address);
    void copyFrom(std::uint32_t p, std::uint32_t base, bool fromLiteral, std::uint32_t runLength,
                  const StepNearCache& near, const Match& match, Address address);
    std::vector<Step> path() const;

    const PositionMatches& matches_;
    const std::uint32_t originalSize_;
    const std::uint32_t size_;
    std::vector<CopyEnd> copies_;
    std::vector<LiteralEnd> literals_;
};

void Parser::literal(std::uint32_t p)
{
    if (matches_.source[p].length >= longestLiteralRun)
        return;
    LiteralEnd& next = literals_[p + 1];
    if (copies_[p].cost != unreached && copies_[p].cost + addCost(1) < next.cost)
        next = {copies_[p].cost + addCost(1), p};
    const LiteralEnd& here = literals_[p];
    if (here.cost != unreached) {
        const std::uint32_t run = p - here.runStart;
        const std::uint32_t cost = here.cost + addCost(run + 1) - addCost(run);
        if (cost < next.cost)
            next = {cost, here.runStart};
    }
}

void Parser::copyFrom(std::uint32_t p, std::uint32_t base, bool fromLiteral, std::uint32_t runLength,
                      const StepNearCache& near, const Match& match, Address address)
{
    const std::uint64_t here = originalSize_ + std::uint64_t{p};
    const std::uint32_t addressCost = static_cast<std::uint32_t>(integerSize(near.cheapest(address, here).value));
    const bool sharesCode = fromLiteral && runLength <= longestAddBeforeCopy;
    const auto consider = [&](std::uint32_t length) {
        std::uint32_t cost = base + 1 + copySizeCost(length) + addressCost;
        if (sharesCode && length <= longestCopyAfterAdd)
            --cost;
        CopyEnd& end = copies_[p + length];
        if (cost < end.cost) {
            end.cost = cost;
            end.from = p;
            end.fromLiteral = fromLiteral;
            end.address = address;
            end.near = near;
            end.near.update(address);
        }
    };
    consider(match.length);
    // Shorter copies, for a better one starting inside this one.
    for (std::uint32_t length = shortestCopy; length < match.length && length <= longestCopyInCode; ++length)
        consider(length);
}

void Parser::copy(std::uint32_t p, const Match& match, Address address)
{
    if (match.length < shortestCopy)
        return;
    if (copies_[p].cost != unreached)
        copyFrom(p, copies_[p].cost, false, 0, copies_[p].near, match, address);
    const LiteralEnd& literalEnd = literals_[p];
    if (literalEnd.cost != unreached)
        copyFrom(p, literalEnd.cost, true, p - literalEnd.runStart, copies_[literalEnd.runStart].near, match,
                 address);
}

std::vector<Step> Parser::run()
{
    for (std::uint32_t p = 0; p < size_; ++p) {
        literal(p);
        copy(p, matches_.source[p], matches_.source[p].address);
        copy(p, matches_.target[p], originalSize_ + matches_.target[p].address);
    }
    return path();
}

std::vector<Step> Parser::path() const
{
    std::vector<Step> steps;
    std::uint32_t position = size_;
    bool inLiteral = literals_[size_].cost < copies_[size_].cost;
    while (position > 0) {
        if (inLiteral) {
            const std::uint32_t start = literals_[position].runStart;
            steps.push_back({false, position - start, 0});
            position = start;
            inLiteral = false;
        } else {
            const CopyEnd& end = copies_[position];
            steps.push_back({true, position - end.from, end.address});
            inLiteral = end.fromLiteral;
            position = end.from;
        }
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

}  // namespace

std::vector<Step> parse(const PositionMatches& matches, std::uint32_t originalSize, std::uint32_t patchedSize)
{
    return Parser(matches, originalSize, patchedSize).run();
}

}  // namespace vcdiff
