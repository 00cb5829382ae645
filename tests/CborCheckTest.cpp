// The checked read of CBOR that every patch file and its content go
// through: one table of items.
#include "CborCheck.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using patch::CborFault;
using Bytes = std::vector<uint8_t>;

struct Case {
    const char* what;
    Bytes bytes;
    CborFault::Kind kind;
};

Bytes nested(size_t depth)
{
    Bytes bytes(depth, 0x81);  // an array of one item
    bytes.push_back(0x01);
    return bytes;
}

// A map of keys "A", "B", ... each to 1, with key number again (from 0)
// also the name of the last one where it is set.
Bytes mapOfKeys(uint8_t count, int again = -1)
{
    Bytes bytes{0xB8, count};
    for (uint8_t k = 0; k < count; ++k) {
        const int name = k + 1 == count && again >= 0 ? again : k;
        bytes.insert(bytes.end(), {0x61, static_cast<uint8_t>('A' + name), 0x01});
    }
    return bytes;
}

TEST(CborCheckTest, RefusesWhatAPatchNeverHolds)
{
    const Case cases[] = {
        {"a map of text and a byte string", {0xA2, 0x61, 'a', 0x01, 0x61, 'b', 0x42, 0xFF, 0x00}, CborFault::none},
        {"arrays four deep", nested(4), CborFault::none},
        {"arrays five deep", nested(5), CborFault::tooDeep},
        {"arrays 100,000 deep", nested(100000), CborFault::tooDeep},
        {"maps five deep",
         {0xA1, 0x61, 'a', 0xA1, 0x61, 'a', 0xA1, 0x61, 'a', 0xA1, 0x61, 'a', 0xA1, 0x61, 'a', 0x01},
         CborFault::tooDeep},
        {"a key twice", {0xA2, 0x61, 'a', 0x01, 0x61, 'a', 0x02}, CborFault::duplicateKey},
        {"one key in two maps", {0x82, 0xA1, 0x61, 'a', 0x01, 0xA1, 0x61, 'a', 0x02}, CborFault::none},
        // Past a few keys a map's keys are kept otherwise: the same answers.
        {"a map of 20 keys", mapOfKeys(20), CborFault::none},
        {"the first key again as the 20th", mapOfKeys(20, 0), CborFault::duplicateKey},
        {"the 18th key again as the 20th", mapOfKeys(20, 17), CborFault::duplicateKey},
        {"text that is not UTF-8", {0x62, 0xC3, 0x28}, CborFault::notUtf8},
        {"a surrogate in UTF-8", {0x63, 0xED, 0xA0, 0x80}, CborFault::notUtf8},
        {"a key that is not UTF-8", {0xA1, 0x61, 0xFF, 0x01}, CborFault::notUtf8},
        {"a tag", {0xC1, 0x01}, CborFault::tag},
        {"a tag inside", {0x81, 0xD8, 0x20, 0x60}, CborFault::tag},
        {"a byte after the item", {0x01, 0x00}, CborFault::trailing},
        {"a map after the map", {0xA0, 0xA0}, CborFault::trailing},
        {"nothing", {}, CborFault::notCbor},
        {"a string cut short", {0x63, 'a', 'b'}, CborFault::notCbor},
        // Lengths no parse could allocate, each far beyond the bytes there are.
        {"an array of 2^62 items", {0x9B, 0x40, 0, 0, 0, 0, 0, 0, 0, 0x01}, CborFault::notCbor},
        {"a map of 2^62 pairs", {0xBB, 0x40, 0, 0, 0, 0, 0, 0, 0, 0x61, 'a', 0x01}, CborFault::notCbor},
        {"an array of more items than bytes", {0x83, 0x01}, CborFault::notCbor},
        {"an array of indefinite length", {0x9F, 0x01, 0x02, 0xFF}, CborFault::none},
        {"a key that is a number", {0xA1, 0x01, 0x01}, CborFault::notCbor},
        {"a reserved byte", {0x1C}, CborFault::notCbor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json json;
        EXPECT_EQ(patch::readCbor(c.bytes, 4, json).kind, c.kind);
        // Only what passes is read.
        EXPECT_EQ(json.is_null(), c.kind != CborFault::none);
    }
}

}  // namespace
