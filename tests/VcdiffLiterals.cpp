// What a delta adds literally, held against its original.
#include "VcdiffLiterals.h"

#include "Integers.h"

#include <string_view>
#include <unordered_set>

namespace vcdiff_pairs {

namespace {

using vcdiff::Bytes;

// The data section of a delta of one window: the bytes its ADDs (and
// RUNs) carry.
Bytes dataSection(const Bytes& delta)
{
    vcdiff::ByteReader reader(delta.data(), delta.size());
    std::uint64_t value = 0;
    std::uint8_t indicator = 0;
    EXPECT_TRUE(reader.skip(5));
    EXPECT_EQ(reader.readByte(indicator), vcdiff::ReadStatus::ok);
    if (indicator & 0x03) {
        reader.readInteger(value);
        reader.readInteger(value);
    }
    reader.readInteger(value);  // the window's length
    reader.readInteger(value);  // the target's
    reader.skip(1);
    std::uint64_t dataLength = 0;
    reader.readInteger(dataLength);
    reader.readInteger(value);
    reader.readInteger(value);
    if (dataLength > reader.remaining()) {
        ADD_FAILURE() << "a data section beyond the delta";
        return {};
    }
    return Bytes(reader.here(), reader.here() + dataLength);
}

}  // namespace

// Whether any 32 bytes in a row of the literal bytes are somewhere in the
// original.
::testing::AssertionResult addsNoRunOfTheOriginal(const Bytes& delta, const Bytes& original)
{
    constexpr std::size_t run = 32;
    const Bytes literal = dataSection(delta);
    if (literal.size() < run || original.size() < run)
        return ::testing::AssertionSuccess();
    const std::string_view originalText(reinterpret_cast<const char*>(original.data()), original.size());
    std::unordered_set<std::string_view> runs;
    for (std::size_t at = 0; at + run <= original.size(); ++at)
        runs.insert(originalText.substr(at, run));
    const std::string_view literalText(reinterpret_cast<const char*>(literal.data()), literal.size());
    for (std::size_t at = 0; at + run <= literal.size(); ++at)
        if (runs.count(literalText.substr(at, run)))
            return ::testing::AssertionFailure() << "the literal bytes at " << at << " are in the original";
    return ::testing::AssertionSuccess();
}

}  // namespace vcdiff_pairs
