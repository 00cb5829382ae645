// The file table's arithmetic backwards: positions written for files of
// given lengths must walk back to exactly those lengths.
#include "Layout.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(LayoutTest, NewLengthsLaidOutWalkBackToThem)
{
    std::mt19937 random(11);
    for (int round = 0; round < 200; ++round) {
        std::vector<int32_t> lengths(1 + random() % 20);
        for (int32_t& length : lengths)
            length = static_cast<int32_t>(random() % 3000);
        uint8_t table[tableSize];
        ASSERT_TRUE(tableFor(19 * 256 + static_cast<int32_t>(random() % 256), lengths, table));
        std::vector<int32_t> changed = lengths;
        const size_t first = random() % changed.size();
        changed[first] += 1 + static_cast<int32_t>(random() % 600);
        if (random() % 2 == 0 && first + 1 < changed.size())
            changed.back() = static_cast<int32_t>(random() % 256) * 2;

        FileLayout layout;
        layOutFiles(table, static_cast<int>(lengths.size()), changed.data(), layout);
        EXPECT_EQ(layout.firstChange, static_cast<int>(first));
        uint8_t newTable[tableSize];
        ASSERT_EQ(encodeTable(table, layout, newTable), -1);
        FileEntry files[maxFiles];
        ASSERT_EQ(listFiles(newTable, 'C', files), static_cast<int>(changed.size()));
        for (size_t i = 0; i < changed.size(); ++i) {
            EXPECT_EQ(files[i].length, changed[i]) << "file " << i;
            EXPECT_EQ(positionAt(newTable, static_cast<int>(i)).address(), layout.starts[i]) << "file " << i;
        }
        // Files up to the first change keep their positions byte for byte.
        EXPECT_TRUE(std::equal(table, table + positionSize * (first + 1), newTable));
        EXPECT_EQ(layout.dataEnd, layout.starts[changed.size() - 1] + changed.back());
    }
}

TEST(LayoutTest, AMovedLastPositionEndsTheListThere)
{
    // Two files, then a position that made a negative length (so the list
    // ended), followed by one in the file area: once the last end moves
    // forward, that position must not come to list a third file.
    uint8_t table[tableSize];
    ASSERT_TRUE(tableFor(19 * 256, {100, 100}, table));
    const uint8_t stale[] = {0x00, 18, 0x00, 0x01, 1, 0x00};
    std::copy(std::begin(stale), std::end(stale), table + positionSize * 3);
    FileEntry files[maxFiles];
    ASSERT_EQ(listFiles(table, 'B', files), 2);
    const int32_t longer[] = {100, 400};
    FileLayout layout;
    layOutFiles(table, 2, longer, layout);
    uint8_t newTable[tableSize];
    ASSERT_EQ(encodeTable(table, layout, newTable), -1);
    EXPECT_EQ(listFiles(newTable, 'B', files), 2);
    EXPECT_EQ(files[1].length, 400);
}

TEST(LayoutTest, APositionBeyondTrackIndex79IsNamed)
{
    uint8_t table[tableSize];
    ASSERT_TRUE(tableFor((79 * 18 + 17) * 256, {10, 10}, table));
    const int32_t longer[] = {600, 10};
    FileLayout layout;
    layOutFiles(table, 2, longer, layout);
    uint8_t newTable[tableSize];
    EXPECT_EQ(encodeTable(table, layout, newTable), 1);
}

}  // namespace
