// Writing runs of sectors into bytes in memory: the bytes land where a run
// read finds them, and a run that cannot be written whole is not written.
#include "D88Builder.h"
#include "D88File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using d88::Bytes;

namespace {

// Track indexes 0..3, sectors 1..4 of 256 bytes; track index 2 lacks
// sector 3 and track index 3's sector 2 holds only 100 bytes.
d88::Image smallDisk()
{
    d88::Image image;
    for (int t = 0; t < 4; ++t)
        image.tracks[t] = d88::Track::uniform(t / 2, t % 2, 4, 1, static_cast<uint8_t>(0x10 * (t + 1)));
    image.tracks[2].sectors.erase(image.tracks[2].sectors.begin() + 2);
    image.tracks[3].sectors[1].data.resize(100);
    return image;
}

Bytes pattern(size_t size)
{
    Bytes bytes(size);
    for (size_t k = 0; k < size; ++k)
        bytes[k] = static_cast<uint8_t>(k * 7 + 1);
    return bytes;
}

class SectorWritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bytes = d88::build(smallDisk());
        original = bytes;
        disk.openWritable(bytes.data(), bytes.size());
        ASSERT_TRUE(disk.selectImage(0));
        disk.setSectorRange(1, 4);
    }

    Bytes readBack(D88File::SectorId at, int32_t length)
    {
        Bytes got(static_cast<size_t>(length));
        EXPECT_EQ(disk.readSectors(at.track, at.c, at.h, at.r, at.n, got.data(), length), length);
        return got;
    }

    Bytes bytes;
    Bytes original;
    D88File disk;
    D88File::WriteFault fault{};
};

TEST_F(SectorWritesTest, RunAcrossTracksReadsBackAsWritten)
{
    // From offset 0x30 of sector 3 of track index 0 into track index 1.
    const Bytes data = pattern(700);
    ASSERT_TRUE(disk.writeSectors({0, 0, 0, 3, 1}, 0x30, data.data(), 700, fault));
    const Bytes got = readBack({0, 0, 0, 3, 1}, 0x30 + 700);
    EXPECT_EQ(Bytes(got.begin() + 0x30, got.end()), data);
    // The bytes before the offset keep their value.
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 0x30), Bytes(0x30, 0x10));
    // Nothing outside the run changed: sector 2 of track index 1 is the end.
    size_t changed = 0;
    for (size_t k = 0; k < bytes.size(); ++k)
        changed += bytes[k] != original[k];
    EXPECT_LE(changed, 700u);
    EXPECT_EQ(readBack({1, 0, 1, 3, 1}, 256), Bytes(256, 0x20));
}

struct FaultCase {
    const char* name;
    D88File::SectorId start;
    int32_t offset;
    int32_t length;
    int sectorsBefore;
    D88File::SectorId at;
    bool missing;
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

class SectorWriteFaultTest : public SectorWritesTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SectorWriteFaultTest, NothingIsWrittenAndTheSectorIsNamed)
{
    const FaultCase& c = GetParam();
    const Bytes data = pattern(static_cast<size_t>(c.length));
    EXPECT_FALSE(disk.writeSectors(c.start, c.offset, data.data(), c.length, fault));
    EXPECT_EQ(bytes, original);
    EXPECT_EQ(fault.sectorsBefore, c.sectorsBefore);
    EXPECT_EQ(fault.id.track, c.at.track);
    EXPECT_EQ(fault.id.c, c.at.c);
    EXPECT_EQ(fault.id.h, c.at.h);
    EXPECT_EQ(fault.id.r, c.at.r);
    EXPECT_EQ(fault.missing, c.missing);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SectorWriteFaultTest,
    ::testing::Values(
        FaultCase{"MissingSectorInTheMiddle", {1, 0, 1, 4, 1}, 0, 4 * 256, 3, {2, 1, 0, 3, 1}, true},
        FaultCase{"ShortSector", {3, 1, 1, 1, 1}, 10, 300, 1, {3, 1, 1, 2, 1}, false},
        FaultCase{"EmptyRunInsideAMissingSector", {2, 1, 0, 3, 1}, 5, 0, 0, {2, 1, 0, 3, 1}, true},
        FaultCase{"RunBeyondTheLastTrack", {3, 1, 1, 3, 1}, 0, 3 * 256, 2, {4, 2, 0, 1, 1}, true}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

TEST_F(SectorWritesTest, EmptyRunFromASectorBoundaryNeedsNoSector)
{
    EXPECT_TRUE(disk.writeSectors({2, 1, 0, 3, 1}, 0, nullptr, 0, fault));
    EXPECT_EQ(bytes, original);
}

TEST_F(SectorWritesTest, DataCutShortByTheEndOfTheBytesIsShort)
{
    // The last sector of the last track ends 56 bytes early.
    bytes.resize(bytes.size() - 56);
    original = bytes;
    disk.openWritable(bytes.data(), bytes.size());
    ASSERT_TRUE(disk.selectImage(0));
    const Bytes data = pattern(10);
    EXPECT_FALSE(disk.writeSectors({3, 1, 1, 4, 1}, 0, data.data(), 10, fault));
    EXPECT_FALSE(fault.missing);
    EXPECT_EQ(bytes, original);
}

// A damaged image whose track table points track index 0 into the image's
// own header: a record header over the name's last bytes and the reserved
// ones (0x08), its 256 bytes of data from 0x18 over the disk size and the
// track table's first entries. A write there rewrites the table, and the
// image selected again reads the new one.
TEST(SectorWritesHeaderTest, ATableRewrittenByAWriteIsReadWhenTheImageIsSelectedAgain)
{
    Bytes bytes = d88::build(smallDisk());
    const uint8_t planted[16] = {0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x01};
    std::copy(std::begin(planted), std::end(planted), bytes.begin() + 0x08);
    const uint8_t toTheHeader[4] = {0x08, 0, 0, 0};
    std::copy(std::begin(toTheHeader), std::end(toTheHeader), bytes.begin() + 0x20);
    D88File disk;
    disk.openWritable(bytes.data(), bytes.size());
    ASSERT_TRUE(disk.selectImage(0));
    ASSERT_EQ(disk.trackOffset(0), 0x08);
    ASSERT_NE(disk.trackOffset(3), 0);

    // The same bytes but for track index 3's entry (data bytes 20 to 23),
    // which now says there is no such track.
    Bytes data(bytes.begin() + 0x18, bytes.begin() + 0x118);
    std::fill(data.begin() + 20, data.begin() + 24, 0);
    D88File::WriteFault fault{};
    ASSERT_TRUE(disk.writeSectors({0, 0, 0, 1, 1}, 0, data.data(), 256, fault));
    ASSERT_TRUE(disk.selectImage(0));
    EXPECT_EQ(disk.trackOffset(3), 0);
    D88File::SectorPlace place{};
    EXPECT_FALSE(disk.findSector(3, 1, 1, 1, 1, place));
}

TEST(SectorWritesReadOnlyTest, OnlyWritableBytesAreWritten)
{
    const Bytes bytes = d88::build(smallDisk());
    D88File disk;
    disk.openBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(disk.selectImage(0));
    D88File::WriteFault fault{};
    const uint8_t data[1] = {0};
    EXPECT_FALSE(disk.writeSectors({0, 0, 0, 1, 1}, 0, data, 1, fault));
    D88File::SectorPlace place{};
    EXPECT_TRUE(disk.findSector(0, 0, 0, 1, 1, place));
}

}  // namespace
