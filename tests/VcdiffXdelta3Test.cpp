// The VCDIFF coder held against xdelta3, both ways: xdelta3 rebuilds the
// patched file from our deltas, we rebuild it from xdelta3's, and ours
// are at most a tenth larger than its best. Skipped where xdelta3 is not
// installed.
#include "TestSupport.h"
#include "Vcdiff.h"
#include "VcdiffPairs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using testing_support::TempDir;
using vcdiff::Bytes;
using vcdiff_pairs::Pair;

namespace fs = std::filesystem;

namespace {

constexpr std::size_t diskFileArea = 368640;

void writeBytes(const fs::path& file, const Bytes& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pair's files in a folder of their own, and xdelta3 run there.
class Xdelta3 {
public:
    explicit Xdelta3(const Pair& pair)
    {
        writeBytes(folder_ / "original", pair.original);
        writeBytes(folder_ / "patched", pair.patched);
    }

    // The delta xdelta3 makes with options, or empty when it fails.
    Bytes encode(const std::vector<std::string>& options)
    {
        std::vector<std::string> argv{XDELTA3_PROGRAM, "-e", "-f"};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.insert(argv.end(), {"-s", "original", "patched", "delta"});
        const auto result = testing_support::runProcess(argv, folder_.path());
        EXPECT_EQ(result.status, 0) << result.err;
        return readBytes(folder_ / "delta");
    }

    // What xdelta3 rebuilds from delta.
    testing_support::RunResult decode(const Bytes& delta, Bytes& rebuilt)
    {
        writeBytes(folder_ / "ours", delta);
        const auto result = testing_support::runProcess(
            {XDELTA3_PROGRAM, "-d", "-f", "-s", "original", "ours", "rebuilt"}, folder_.path());
        rebuilt = readBytes(folder_ / "rebuilt");
        return result;
    }

private:
    TempDir folder_;
};

class Xdelta3PairTest : public ::testing::TestWithParam<Pair> {
protected:
    void SetUp() override
    {
        if (std::string(XDELTA3_PROGRAM).empty())
            GTEST_SKIP() << "xdelta3 is not installed";
    }
};

TEST_P(Xdelta3PairTest, Xdelta3RebuildsThePatchedFileFromOurDelta)
{
    Xdelta3 xdelta3(GetParam());
    Bytes rebuilt;
    const auto result = xdelta3.decode(vcdiff::encode(GetParam().original, GetParam().patched), rebuilt);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(rebuilt, GetParam().patched);
}

// Without and with its application header (-A) and checksums (-n), and
// in windows of 16 KiB, several to a file.
TEST_P(Xdelta3PairTest, WeRebuildThePatchedFileFromXdelta3sDeltas)
{
    Xdelta3 xdelta3(GetParam());
    const std::vector<std::vector<std::string>> optionSets{
        {"-S", "none"}, {"-S", "none", "-A"}, {"-S", "none", "-n"}, {"-S", "none", "-A", "-n"},
        {"-9", "-S", "none", "-A", "-n"}, {"-S", "none", "-W", "16384"},
    };
    for (const auto& options : optionSets) {
        SCOPED_TRACE(::testing::PrintToString(options));
        const vcdiff::Decoded decoded = vcdiff::decode(GetParam().original, xdelta3.encode(options), diskFileArea);
        ASSERT_TRUE(decoded.ok()) << vcdiff::damageName(decoded.damage) << ": " << decoded.words;
        EXPECT_EQ(decoded.target, GetParam().patched);
    }
}

TEST_P(Xdelta3PairTest, OurDeltaIsAtMostATenthLargerThanXdelta3sBest)
{
    Xdelta3 xdelta3(GetParam());
    const Bytes theirs = xdelta3.encode({"-9", "-S", "none", "-A", "-n"});
    const Bytes ours = vcdiff::encode(GetParam().original, GetParam().patched);
    ASSERT_FALSE(theirs.empty());
    const double ratio = static_cast<double>(ours.size()) / static_cast<double>(theirs.size());
    RecordProperty("ours", static_cast<int>(ours.size()));
    RecordProperty("xdelta3", static_cast<int>(theirs.size()));
    std::printf("%s: ours %zu bytes, xdelta3 -9 %zu bytes, ratio %.3f\n", GetParam().name.c_str(), ours.size(),
                theirs.size(), ratio);
    EXPECT_LE(ours.size() * 10, theirs.size() * 11);
}

INSTANTIATE_TEST_SUITE_P(Vcdiff, Xdelta3PairTest, ::testing::ValuesIn(vcdiff_pairs::realisticPairs()),
                         [](const ::testing::TestParamInfo<Pair>& param) { return param.param.name; });

}  // namespace
