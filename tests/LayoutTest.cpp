// The file table's arithmetic backwards: positions written for files of
// given lengths must walk back to exactly those lengths.
#include "FileTable.h"
#include "Layout.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using namespace titledisk;

// Lays files of these lengths out from start, one after another, and
// returns the table; false when a position falls beyond track index 79.
bool tableFor(int32_t start, const std::vector<int32_t>& lengths, uint8_t (&table)[tableSize])
{
    std::fill(std::begin(table), std::end(table), 0xFF);
    int32_t address = start;
    for (size_t i = 0; i <= lengths.size(); ++i) {
        Position position{};
        if (!encodePosition(address, position))
            return false;
        std::copy(std::begin(position.bytes), std::end(position.bytes), table + positionSize * i);
        if (i < lengths.size())
            address = endPositionAddress(address, lengths[i]);
    }
    return true;
}

TEST(LayoutTest, WrittenPositionsWalkBackToTheLengths)
{
    std::mt19937 random(8);
    for (int round = 0; round < 200; ++round) {
        std::vector<int32_t> lengths(1 + random() % 20);
        for (int32_t& length : lengths)
            length = random() % 4 == 0 ? static_cast<int32_t>(256 * (random() % 8)) : static_cast<int32_t>(random() % 3000);
        const int32_t start = (19 + static_cast<int32_t>(random() % 200)) * 256 + static_cast<int32_t>(random() % 256);
        uint8_t table[tableSize];
        ASSERT_TRUE(tableFor(start, lengths, table));
        FileEntry files[maxFiles];
        const int count = listFiles(table, 'C', files);
        // A file of length 0 from a sector boundary is listed too, as length 0.
        ASSERT_EQ(count, static_cast<int>(lengths.size()));
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(files[i].length, lengths[static_cast<size_t>(i)]) << "file " << i;
            EXPECT_GE(files[i].sector, 1);
            EXPECT_LE(files[i].sector, fileAreaSectors);
        }
    }
}

TEST(LayoutTest, PositionsStopBeforeTrackIndex80)
{
    Position position{};
    // Sector 18 of track index 79 (cylinder 39, side 1) is the last place.
    ASSERT_TRUE(encodePosition((79 * 18 + 18) * 256 + 0xFF, position));
    EXPECT_EQ(std::vector<uint8_t>(position.bytes, position.bytes + 3), (std::vector<uint8_t>{0xA7, 18, 0xFF}));
    EXPECT_FALSE(encodePosition((80 * 18 + 1) * 256, position));
    // Linear sector 18 is sector 18 of track index 0, not "sector 0" of track index 1.
    ASSERT_TRUE(encodePosition(18 * 256 + 5, position));
    EXPECT_EQ(std::vector<uint8_t>(position.bytes, position.bytes + 3), (std::vector<uint8_t>{0x00, 18, 5}));
    EXPECT_FALSE(encodePosition(255, position));
    EXPECT_FALSE(encodePosition(-1, position));
}

TEST(LayoutTest, AFileEndingOnASectorBoundaryLeavesOneSectorUnused)
{
    EXPECT_EQ(endPositionAddress(19 * 256, 512), 22 * 256);
    EXPECT_EQ(endPositionAddress(19 * 256 + 10, 502), 22 * 256);
    EXPECT_EQ(endPositionAddress(19 * 256, 500), 19 * 256 + 500);
    EXPECT_EQ(endPositionAddress(19 * 256, 0), 20 * 256);
}

}  // namespace
