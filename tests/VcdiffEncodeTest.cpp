// The VCDIFF encoder: its deltas rebuild the patched file, have the shape
// it promises, and add literally no long run that the original holds.
#include "Integers.h"
#include "TestSupport.h"
#include "Vcdiff.h"
#include "VcdiffLiterals.h"
#include "VcdiffPairs.h"

#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <unordered_set>

using vcdiff::Bytes;
using vcdiff_pairs::addsNoRunOfTheOriginal;
using vcdiff_pairs::Pair;

namespace {

constexpr std::size_t diskFileArea = 368640;

// Beyond the realistic pairs: shapes that stress the matcher.
std::vector<Pair> harderPairs()
{
    std::vector<Pair> pairs = vcdiff_pairs::realisticPairs();
    const Bytes text = vcdiff_pairs::textLike(21, 9000);
    pairs.push_back({"IdenticalFiles", text, text});
    pairs.push_back({"BothEmpty", {}, {}});
    {
        // Runs of the original just 32 long and a little longer, between
        // new bytes: each must be copied, not added.
        std::mt19937 random(22);
        Pair pair{"ShortRunsOfTheOriginalAmongNewBytes", vcdiff_pairs::textLike(23, 7000), {}};
        while (pair.patched.size() < 9000) {
            const std::size_t length = 32 + random() % 4;
            const std::size_t at = random() % (pair.original.size() - length);
            pair.patched.insert(pair.patched.end(), pair.original.begin() + at, pair.original.begin() + at + length);
            for (std::uint32_t i = random() % 6; i > 0; --i)
                pair.patched.push_back(static_cast<std::uint8_t>(random()));
        }
        pairs.push_back(pair);
    }
    {
        // Long runs of one byte, in both files and longer in the patched.
        Pair pair{"RunsOfOneByte", Bytes(3000, 0), {}};
        pair.original.insert(pair.original.end(), 200, 0xE5);
        pair.patched = Bytes(7000, 0);
        pair.patched.insert(pair.patched.begin() + 100, 900, 0xE5);
        pairs.push_back(pair);
    }
    {
        // The patched file repeats a block of its own that the original
        // lacks, far apart.
        Pair pair{"PatchedRepeatsItself", vcdiff_pairs::textLike(24, 6000), {}};
        const Bytes block = vcdiff_pairs::textLike(25, 3000);
        pair.patched = block;
        pair.patched.insert(pair.patched.end(), pair.original.begin(), pair.original.end());
        pair.patched.insert(pair.patched.end(), block.begin(), block.end());
        pairs.push_back(pair);
    }
    return pairs;
}

class EncodePairTest : public ::testing::TestWithParam<Pair> {};

TEST_P(EncodePairTest, DecodesToThePatchedFile)
{
    const Bytes delta = vcdiff::encode(GetParam().original, GetParam().patched);
    const vcdiff::Decoded decoded = vcdiff::decode(GetParam().original, delta, diskFileArea);
    ASSERT_TRUE(decoded.ok()) << vcdiff::damageName(decoded.damage) << ": " << decoded.words;
    EXPECT_EQ(decoded.target, GetParam().patched);
}

TEST_P(EncodePairTest, AddsNoRunOf32BytesThatTheOriginalHolds)
{
    EXPECT_TRUE(addsNoRunOfTheOriginal(vcdiff::encode(GetParam().original, GetParam().patched), GetParam().original));
}

INSTANTIATE_TEST_SUITE_P(Vcdiff, EncodePairTest, ::testing::ValuesIn(harderPairs()),
                         [](const ::testing::TestParamInfo<Pair>& param) { return param.param.name; });

// Header (no compression, code table or application header), then one
// window: its indicator, segment, length and the target's, no compressed
// sections, and the three sections' lengths.
TEST(EncodeTest, AnEmptyPatchedFileIsOneEmptyWindowWithoutSegment)
{
    const Bytes expected{0xD6, 0xC3, 0xC4, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(vcdiff::encode({}, {}), expected);
    EXPECT_EQ(vcdiff::encode(vcdiff_pairs::textLike(1, 500), {}), expected);
}

TEST(EncodeTest, AFileCopiedWholeIsOneCopyFromTheSegment)
{
    const Bytes text = vcdiff_pairs::textLike(2, 1000);
    // Segment 1000 bytes (0x87 0x68) at 0; window of 10 bytes: target
    // 1000, the sections 0, 3 and 1; COPY of size 0 in the first same
    // mode (code 115: the same cache starts all zeros, so it holds
    // address 0), its size 1000, its address as the byte 0.
    const Bytes expected{0xD6, 0xC3, 0xC4, 0x00, 0x00, 0x01, 0x87, 0x68, 0x00, 0x0A, 0x87,
                         0x68, 0x00, 0x00, 0x03, 0x01, 0x73, 0x87, 0x68, 0x00};
    EXPECT_EQ(vcdiff::encode(text, text), expected);
}

TEST(EncodeTest, AFileFromNothingHasNoSegment)
{
    const Bytes delta = vcdiff::encode({}, vcdiff_pairs::textLike(3, 800));
    ASSERT_GT(delta.size(), 5u);
    EXPECT_EQ(delta[5], 0x00);
}

// The second time round, a block the original lacks is copied from the
// patched bytes already rebuilt, not added again.
TEST(EncodeTest, ABlockThePatchedFileRepeatsIsAddedOnce)
{
    const Bytes original = vcdiff_pairs::textLike(4, 2000);
    const Bytes block = vcdiff_pairs::textLike(5, 3000);
    Bytes patched = block;
    patched.insert(patched.end(), original.begin(), original.end());
    patched.insert(patched.end(), block.begin(), block.end());
    const Bytes delta = vcdiff::encode(original, patched);
    EXPECT_LT(delta.size(), block.size() + 100);
    EXPECT_EQ(vcdiff::decode(original, delta, diskFileArea).target, patched);
}

}  // namespace
