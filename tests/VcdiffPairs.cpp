/*
 * Builds pairs of files for the coder's tests from nothing but fixed seeds. textLike draws a
 * vocabulary and strings its words into lines; realisticPairs takes such a text as the original
 * and derives the patched file by edits, insertions or a moved block, or pairs it with an
 * unrelated text or with nothing. Each draw advances its generator, so adding or reordering draws
 * changes the files that come after.
 */
#include "VcdiffPairs.h"

#include <random>

namespace vcdiff_pairs {

namespace {

using vcdiff::Bytes;

// std::mt19937's numbers are fixed by the standard; its distributions
// are not, hence the plain modulo.
class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}
    // Gives 0 to bound - 1; bound must not be 0. between() includes both ends: between(2, 7) is 2
    // + below(6).
    std::uint32_t below(std::uint32_t bound) { return static_cast<std::uint32_t>(engine_() % bound); }
    std::uint32_t between(std::uint32_t low, std::uint32_t high) { return low + below(high - low + 1); }

private:
    std::mt19937 engine_;
};

Bytes word(Random& random)
{
    Bytes bytes;
    const std::uint32_t letters = random.between(2, 7);
    const bool kana = random.below(3) == 0;
    for (std::uint32_t i = 0; i < letters; ++i) {
        if (kana) {
            bytes.push_back(0x82);
            // With the lead byte 0x82 this range is Shift-JIS hiragana, so a kana word takes 4 to
            // 14 bytes.
            bytes.push_back(static_cast<std::uint8_t>(random.between(0x9F, 0xF1)));
        } else {
            bytes.push_back(static_cast<std::uint8_t>('a' + random.below(26)));
        }
    }
    return bytes;
}

void replaceSameLength(Random& random, Bytes& bytes, int edits)
{
    for (int i = 0; i < edits; ++i) {
        const std::uint32_t length = random.between(1, 30);
        // The bytes must number more than 30, the longest edit, or the bound becomes 0 or wraps.
        const std::uint32_t at = random.below(static_cast<std::uint32_t>(bytes.size() - length));
        for (std::uint32_t k = 0; k < length; ++k)
            bytes[at + k] = static_cast<std::uint8_t>(random.between(0x20, 0x7E));
    }
}

void insertAndDelete(Random& random, Bytes& bytes, int edits)
{
    for (int i = 0; i < edits; ++i) {
        // Drawn from the size after the earlier edits, which must not have reached 0. A deletion
        // near the end is cut off there.
        const std::uint32_t at = random.below(static_cast<std::uint32_t>(bytes.size()));
        if (random.below(4) == 0) {
            const std::uint32_t length = random.between(1, 120);
            bytes.erase(bytes.begin() + at, bytes.begin() + std::min<std::size_t>(at + length, bytes.size()));
        } else {
            const Bytes inserted = textLike(random.below(1000000), random.between(5, 200));
            bytes.insert(bytes.begin() + at, inserted.begin(), inserted.end());
        }
    }
}

// The block of length at from taken out, then put back in before what was
// at to in the rest.
Bytes moveBlock(const Bytes& bytes, std::size_t from, std::size_t length, std::size_t to)
{
    Bytes rest;
    Bytes block;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        (i >= from && i < from + length ? block : rest).push_back(bytes[i]);
    Bytes moved;
    // Runs one past the last index so that the block can also go at the very end. A larger to
    // would drop the block.
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i == to)
            moved.insert(moved.end(), block.begin(), block.end());
        if (i < rest.size())
            moved.push_back(rest[i]);
    }
    return moved;
}

}  // namespace

Bytes textLike(std::uint32_t seed, std::size_t size)
{
    Random random(seed);
    std::vector<Bytes> vocabulary;
    for (int i = 0; i < 300; ++i)
        vocabulary.push_back(word(random));
    Bytes text;
    while (text.size() < size) {
        const std::uint32_t words = random.between(3, 12);
        for (std::uint32_t i = 0; i < words; ++i) {
            const Bytes& next = vocabulary[random.below(static_cast<std::uint32_t>(vocabulary.size()))];
            text.insert(text.end(), next.begin(), next.end());
            text.push_back(' ');
        }
        text.push_back('\r');
        text.push_back('\n');
    }
    // Whole lines overshoot the size, so the end may fall inside a word or a kana's two bytes.
    text.resize(size);
    return text;
}

std::vector<Pair> realisticPairs()
{
    std::vector<Pair> pairs;
    {
        Random random(1);
        Pair pair{"SameLengthTextEdits", textLike(11, 12000), {}};
        pair.patched = pair.original;
        replaceSameLength(random, pair.patched, 25);
        pairs.push_back(pair);
    }
    {
        Random random(2);
        Pair pair{"InsertionsThatShiftTheRest", textLike(12, 16000), {}};
        pair.patched = pair.original;
        insertAndDelete(random, pair.patched, 12);
        pairs.push_back(pair);
    }
    {
        const Bytes original = textLike(13, 20000);
        pairs.push_back({"BlockOf4KiBMoved", original, moveBlock(original, 2500, 4096, 14000)});
    }
    pairs.push_back({"FileRewrittenEntirely", textLike(14, 8000), textLike(15, 10500)});
    pairs.push_back({"FileTheOriginalLacks", {}, textLike(16, 6000)});
    pairs.push_back({"FileCutToNothing", textLike(17, 5000), {}});
    {
        // A whole disk's file area, a few lines changed.
        Random random(3);
        Pair pair{"FileAsLargeAsADisk", textLike(18, 368640), {}};
        pair.patched = pair.original;
        // The edits must keep the length: the tests decode with a limit of exactly 368640 bytes.
        replaceSameLength(random, pair.patched, 40);
        pairs.push_back(pair);
    }
    return pairs;
}

}  // namespace vcdiff_pairs
