// Reading sectors by their ID, runs of sectors across sides and cylinders,
// and listing the IDs of a track.
#include "D88Builder.h"
#include "D88File.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using d88::Bytes;
using d88::Sector;
using d88::Track;
using testing_support::TempDir;

namespace {

// 256 bytes that tell which track and sector they came from.
Bytes sectorData(int track, int r, size_t size = 256)
{
    // Byte k is track * 40 + r * 3 + k, kept modulo 256: track 1, sector 3 starts 49, 50, 51. The
    // size only ends the loop, so a shorter block equals the start of a longer one for the same
    // sector; the tests of short and cut records compare against such prefixes.
    Bytes data(size);
    for (size_t k = 0; k < size; ++k)
        data[k] = static_cast<uint8_t>(track * 40 + r * 3 + k);
    return data;
}

// Cylinder and side go into the sector IDs, while the track argument only seeds the data. It may
// therefore differ from the slot the track is stored in, which tests with several images use to
// tell equal IDs apart. The list sets both the order of the records and any gaps.
Track numberedTrack(int track, int c, int h, std::vector<int> sectorNumbers)
{
    Track t;
    for (int r : sectorNumbers)
        t.sectors.push_back(Sector::make(c, h, r, 1, sectorData(track, r)));
    return t;
}

// Both ends are included, and a last below first gives an empty list.
std::vector<int> range(int first, int last)
{
    std::vector<int> numbers;
    for (int r = first; r <= last; ++r)
        numbers.push_back(r);
    return numbers;
}

// Builds an image, writes it to a temporary file and opens it through the reader by path, so the
// tests cover real file ends as well as the format. The disk starts closed, and a test must call
// one of the open helpers before it can read anything.
class SectorReadsTest : public ::testing::Test {
protected:
    void openImage(const d88::Image& image) { openBytes(d88::build(image)); }
    // Takes raw bytes so that a test can truncate or patch them first. A failed ASSERT here
    // returns from this helper only, not from the test that called it.
    void openBytes(const Bytes& bytes)
    {
        const std::string path = (dir / "disk.d88").string();
        d88::writeFile(path, bytes);
        ASSERT_TRUE(disk.open(path.c_str()));
        // The last image is selected, so with several images a test that wants another one must
        // select it itself.
        ASSERT_TRUE(disk.selectImage(disk.imageCount() - 1));
    }

    // Declared before the disk, so it is destroyed after it: members go in reverse order, and the
    // reader is gone before the directory holding its file.
    TempDir dir;
    D88File disk;
};

// The geometry the runs below step through.
d88::Image runImage()
{
    // Track index is cylinder * 2 + side. Track 0 has four sectors more than the 16 at which a run
    // normally moves on, so the cases can tell the end of the range from the end of the records.
    d88::Image image;
    image.tracks[0] = numberedTrack(0, 0, 0, range(1, 20));
    image.tracks[1] = numberedTrack(1, 0, 1, range(1, 16));
    image.tracks[2] = numberedTrack(2, 1, 0, range(1, 16));
    image.tracks[3] = numberedTrack(3, 1, 2, range(1, 16));  // side number 2
    image.tracks[4] = numberedTrack(4, 2, 0, range(1, 16));
    image.tracks[5] = numberedTrack(5, 2, 1, range(1, 16));
    image.tracks[6] = numberedTrack(6, 3, 0, range(1, 16));
    image.tracks[7] = numberedTrack(7, 3, 1, {1, 2, 4});     // sector 3 missing
    return image;
}

// One call of readSectors and its result. The first five numbers are the start, length is what is
// asked for and expected is what the call must return, which is lower when the run ends early.
struct RunCase {
    const char* what;
    int track, c, h, r, n;
    int32_t length;
    // Whole sectors are listed even if only part of the last is delivered; the test cuts the
    // joined data to the expected length.
    std::vector<std::pair<int, int>> sectors;  // (track, r) whose data the run delivers, in order
    int32_t expected;
};

// gtest finds this overload by the argument's type and prints the description instead of the raw
// bytes of the struct.
void PrintTo(const RunCase& run, std::ostream* out)
{
    *out << run.what;
}

// Combines the fixture's open helpers with a parameter, which TestWithParam could not do here,
// since it would bring in a second Test base.
class RunTest : public SectorReadsTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunTest, DeliversTheSectorsInOrder)
{
    const RunCase& run = GetParam();
    openImage(runImage());
    Bytes expected;
    for (const auto& [track, r] : run.sectors) {
        const Bytes data = sectorData(track, r);
        expected.insert(expected.end(), data.begin(), data.end());
    }
    // For length 300 the two listed sectors join to 512 bytes, and this keeps the first 300.
    expected.resize(static_cast<size_t>(run.expected));

    // Larger than the longest case, 20 sectors, so a guard byte always follows the delivered data.
    // Where nothing is delivered, the guard is the very first byte.
    Bytes dest(32 * 256, 0xCC);
    ASSERT_EQ(disk.readSectors(run.track, run.c, run.h, run.r, run.n, dest.data(), run.length), run.expected);
    EXPECT_EQ(Bytes(dest.begin(), dest.begin() + run.expected), expected);
    EXPECT_EQ(dest[static_cast<size_t>(run.expected)], 0xCC) << "wrote past what it delivered";
}

std::vector<std::pair<int, int>> sectorsOf(int track, int first, int last)
{
    std::vector<std::pair<int, int>> list;
    for (int r = first; r <= last; ++r)
        list.emplace_back(track, r);
    return list;
}

// The first list is taken by value, so extending it leaves the caller's list alone.
std::vector<std::pair<int, int>> concat(std::vector<std::pair<int, int>> a, const std::vector<std::pair<int, int>>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A run that starts within the range leaves a track after sector 16, but one that starts at 17
// goes on to 20 and ends there: 4 * 256 = 1024 of the 2048 bytes asked for. A sector holds 128 <<
// n bytes, so size code 24 would give 2,147,483,648, one more than a signed 32-bit length can
// hold. The descriptions go through testName because gtest allows only letters, digits and
// underscores in test names.
INSTANTIATE_TEST_SUITE_P(
    Runs, RunTest,
    ::testing::Values(
        RunCase{"side 0 goes on at side 1 of the same cylinder", 0, 0, 0, 1, 1, 20 * 256,
                concat(sectorsOf(0, 1, 16), sectorsOf(1, 1, 4)), 20 * 256},
        RunCase{"side 1 goes on at side 0 of the next cylinder", 5, 2, 1, 16, 1, 2 * 256, {{5, 16}, {6, 1}}, 512},
        RunCase{"any non-zero side counts as side 1", 3, 1, 2, 16, 1, 2 * 256, {{3, 16}, {4, 1}}, 512},
        RunCase{"a start above the last sector stays on its track", 0, 0, 0, 17, 1, 8 * 256, sectorsOf(0, 17, 20), 1024},
        RunCase{"a partial last sector gives its first bytes", 0, 0, 0, 1, 1, 300, {{0, 1}, {0, 2}}, 300},
        RunCase{"a missing sector ends the run", 7, 3, 1, 1, 1, 4 * 256, {{7, 1}, {7, 2}}, 512},
        RunCase{"a missing first sector delivers nothing", 7, 3, 1, 3, 1, 256, {}, 0},
        RunCase{"length 0 reads nothing", 0, 0, 0, 1, 1, 0, {}, 0},
        RunCase{"a negative length reads nothing", 0, 0, 0, 1, 1, -5, {}, 0},
        RunCase{"another size code does not match", 0, 0, 0, 1, 2, 512, {}, 0},
        RunCase{"size code 24 cannot be a length", 0, 0, 0, 1, 24, 512, {}, 0},
        RunCase{"size code 31 cannot be a length", 0, 0, 0, 1, 31, 512, {}, 0},
        RunCase{"a negative size code reads nothing", 0, 0, 0, 1, -1, 512, {}, 0}),
    [](const ::testing::TestParamInfo<RunCase>& param) { return testing_support::testName(param.param.what); });

TEST_F(SectorReadsTest, SectorRangeDecidesWhereATrackEnds)
{
    openImage(runImage());
    // The range sets both the sector that ends a track and the one at which the next track starts.
    // Four sectors are therefore 3 and 4 of track 0, then 3 and 4 of track 1.
    disk.setSectorRange(3, 4);
    Bytes dest(4 * 256);
    // Track 0 sectors 3, 4, then track 1 from sector 3.
    ASSERT_EQ(disk.readSectors(0, 0, 0, 3, 1, dest.data(), 4 * 256), 4 * 256);
    EXPECT_EQ(Bytes(dest.begin() + 512, dest.begin() + 768), sectorData(1, 3));
}

// Sector 2 has 100 of its 256 bytes. They land at 256 to 355, yet the call returns 256, so a
// caller must not take bytes beyond the returned length as delivered. The untouched byte at 356
// shows that the run ended there and did not append sector 3.
TEST_F(SectorReadsTest, ShortSectorIsCopiedButNotCounted)
{
    d88::Image image;
    image.tracks[0].sectors = {Sector::make(0, 0, 1, 1, sectorData(0, 1)),
                               Sector::make(0, 0, 2, 1, sectorData(0, 2, 100)),
                               Sector::make(0, 0, 3, 1, sectorData(0, 3))};
    openImage(image);
    Bytes dest(768, 0xCC);
    ASSERT_EQ(disk.readSectors(0, 0, 0, 1, 1, dest.data(), 768), 256);
    EXPECT_EQ(Bytes(dest.begin() + 256, dest.begin() + 356), sectorData(0, 2, 100));
    EXPECT_EQ(dest[356], 0xCC);
}

// The record holds 300 bytes under a size code for 256. The run must place sector 2 at offset 256,
// while the walk must step over all 300 bytes to find its header.
TEST_F(SectorReadsTest, LongerRecordContributesOnlyItsNominalSize)
{
    d88::Image image;
    image.tracks[0].sectors = {Sector::make(0, 0, 1, 1, sectorData(0, 1, 300)),
                               Sector::make(0, 0, 2, 1, sectorData(0, 2))};
    openImage(image);
    Bytes dest(512);
    ASSERT_EQ(disk.readSectors(0, 0, 0, 1, 1, dest.data(), 512), 512);
    EXPECT_EQ(Bytes(dest.begin() + 256, dest.end()), sectorData(0, 2));
}

// The limit passed by the caller bounds the copy, whatever length the record claims; the byte
// after it must stay untouched.
TEST_F(SectorReadsTest, RecordLongerThanTheMaximumIsCut)
{
    d88::Image image;
    image.tracks[0].sectors = {Sector::make(0, 0, 1, 1, sectorData(0, 1, 300))};
    openImage(image);
    Bytes dest(300, 0xCC);
    EXPECT_EQ(disk.readSector(0, 0, 0, 1, 1, dest.data(), 256), 256);
    EXPECT_EQ(Bytes(dest.begin(), dest.begin() + 256), sectorData(0, 1, 256));
    EXPECT_EQ(dest[256], 0xCC);
}

// Each of the three records before the right one differs from the wanted ID in a single byte: size
// code, cylinder, side. A reader that ignored one of them would return that record's data, as the
// first match wins. The sector number is checked by the last read, which finds no sector 2.
TEST_F(SectorReadsTest, AllFourIdBytesMustMatch)
{
    d88::Image image;
    image.tracks[0].sectors = {Sector::make(0, 0, 1, 2, sectorData(0, 9, 512)),
                               Sector::make(1, 0, 1, 1, sectorData(0, 8)),
                               Sector::make(0, 1, 1, 1, sectorData(0, 7)),
                               Sector::make(0, 0, 1, 1, sectorData(0, 1))};
    openImage(image);
    Bytes dest(256);
    ASSERT_EQ(disk.readSector(0, 0, 0, 1, 1, dest.data(), 256), 256);
    EXPECT_EQ(dest, sectorData(0, 1));
    EXPECT_EQ(disk.readSector(0, 0, 0, 2, 1, dest.data(), 256), 0);
}

TEST_F(SectorReadsTest, FirstOfTwoEqualIdsWins)
{
    d88::Image image;
    image.tracks[0].sectors = {Sector::make(0, 0, 1, 1, Bytes(256, 0xAA)),
                               Sector::make(0, 0, 1, 1, Bytes(256, 0xBB))};
    openImage(image);
    Bytes dest(256);
    ASSERT_EQ(disk.readSector(0, 0, 0, 1, 1, dest.data(), 256), 256);
    EXPECT_EQ(dest, Bytes(256, 0xAA));
}

// The offset table has 164 entries, so 163 is the last valid index and 164, 200 and -1 lie outside
// it. Track 8 was never filled, and 10 to 12 have offsets that cannot be used.
TEST_F(SectorReadsTest, TracksThatDoNotExistReadNothing)
{
    d88::Image image = runImage();
    image.tracks[163] = numberedTrack(163, 81, 1, {1});
    image.trackOffsets[10] = 0xFFFFFF00u;                                  // negative
    image.trackOffsets[11] = 0xFFFFFFF0u;                                  // -16: just before the image
    image.trackOffsets[12] = 0x00100000u;                                  // beyond the disk size
    openImage(image);
    Bytes dest(256);
    uint8_t ids[64];
    // Shows that the image itself reads well, so the zeros below come from the tracks asked for.
    EXPECT_EQ(disk.readSector(163, 81, 1, 1, 1, dest.data(), 256), 256);
    for (int track : {164, 200, -1, 8, 10, 11, 12}) {
        EXPECT_EQ(disk.readSector(track, 0, 0, 1, 1, dest.data(), 256), 0) << track;
        EXPECT_EQ(disk.readTrackIds(track, ids, sizeof ids), 0) << track;
    }
}

TEST_F(SectorReadsTest, TrackPastTheEndOfTheFileReadsNothing)
{
    d88::Image image = runImage();
    // The disk size is raised above the offset so that a check against it passes, and only the
    // real end of the file can stop the read.
    image.diskSize = 0x01000000u;
    image.trackOffsets[9] = 0x00F00000u;  // inside the disk size, past the end of the file
    openImage(image);
    Bytes dest(256);
    uint8_t ids[16];
    EXPECT_EQ(disk.readSector(9, 4, 1, 1, 1, dest.data(), 256), 0);
    EXPECT_EQ(disk.readTrackIds(9, ids, sizeof ids), 0);
}

// The image before it gives the second one a base above 0. Adding that base to an offset of
// 0x7FFFFFFF passes the signed 32-bit maximum, so the sum needs a wider type or a check
// beforehand.
TEST_F(SectorReadsTest, TrackOffsetNearTheLimitDoesNotOverflow)
{
    d88::Image first;
    d88::Image second;
    second.diskSize = 0x7FFFFFFFu;
    second.trackOffsets[0] = 0x7FFFFFFFu;  // imageBase + this would overflow
    openBytes(d88::build({first, second}));
    // The huge disk size must not keep the image from being listed, or the reads below would test
    // the first image instead.
    ASSERT_EQ(disk.imageCount(), 2);
    Bytes dest(256);
    uint8_t ids[16];
    EXPECT_EQ(disk.readSector(0, 0, 0, 1, 1, dest.data(), 256), 0);
    EXPECT_EQ(disk.readTrackIds(0, ids, sizeof ids), 0);
}

// Each record carries its own sector count, and the walk compares against the one it has just
// read. On track 0 the first record says 5, so the walk goes on; the second says 2, and two
// records have been passed, so sector 3 is not found although it is there.
TEST_F(SectorReadsTest, WalkStopsAfterTheRecordCount)
{
    d88::Image image;
    image.tracks[0] = numberedTrack(0, 0, 0, {1, 2, 3});
    image.tracks[0].sectors[0].count = 5;
    image.tracks[0].sectors[1].count = 2;  // the count is read afresh: stop after record 1
    image.tracks[1] = numberedTrack(1, 0, 1, {1, 2, 3});
    image.tracks[1].sectors[0].count = 0;
    openImage(image);
    Bytes dest(256);
    EXPECT_EQ(disk.readSector(0, 0, 0, 2, 1, dest.data(), 256), 256);
    EXPECT_EQ(disk.readSector(0, 0, 0, 3, 1, dest.data(), 256), 0);
    // A sector count of 0 ends the walk, even at a matching record.
    EXPECT_EQ(disk.readSector(1, 0, 1, 1, 1, dest.data(), 256), 0);
}

// Covers the reader before its first open and again after close. Both must give 0 from the read
// calls, with no image left over from the closed file.
TEST_F(SectorReadsTest, ReadingNeedsAnOpenFileAndASelectedImage)
{
    Bytes dest(256);
    uint8_t ids[16];
    EXPECT_EQ(disk.readSector(0, 0, 0, 1, 1, dest.data(), 256), 0);
    EXPECT_EQ(disk.readSectors(0, 0, 0, 1, 1, dest.data(), 256), 0);
    EXPECT_EQ(disk.readTrackIds(0, ids, sizeof ids), 0);
    openImage(runImage());
    disk.close();
    EXPECT_EQ(disk.readSector(0, 0, 0, 1, 1, dest.data(), 256), 0);
}

TEST_F(SectorReadsTest, DataCutShortByTheEndOfTheFile)
{
    d88::Image image;
    image.tracks[0] = numberedTrack(0, 0, 0, {1, 2});
    Bytes bytes = d88::build(image);
    // Sector 2 is the last record in the file, so the cut takes only its data; its header still
    // claims 256 bytes.
    bytes.resize(bytes.size() - 156);  // sector 2 keeps 100 of its 256 bytes
    openBytes(bytes);

    Bytes dest(512, 0xCC);
    // A single read returns the bytes it could get, while a run counts whole sectors: the same
    // data gives 100 here and only sector 1's 256 below.
    EXPECT_EQ(disk.readSector(0, 0, 0, 2, 1, dest.data(), 256), 100);
    EXPECT_EQ(Bytes(dest.begin(), dest.begin() + 100), sectorData(0, 2, 100));
    EXPECT_EQ(disk.readSectors(0, 0, 0, 1, 1, dest.data(), 512), 256);
}

TEST_F(SectorReadsTest, RecordHeaderCutShortByTheEndOfTheFile)
{
    d88::Image image;
    image.tracks[0] = numberedTrack(0, 0, 0, {1, 2});
    Bytes bytes = d88::build(image);
    // Removes the data of sector 2 and the last 6 of its 16 header bytes. Its ID bytes are still
    // in the file, but a record without a whole header must be neither matched nor listed, so the
    // listing has one entry.
    bytes.resize(bytes.size() - 256 - 6);
    openBytes(bytes);
    Bytes dest(256);
    uint8_t ids[16];
    EXPECT_EQ(disk.readSector(0, 0, 0, 2, 1, dest.data(), 256), 0);
    EXPECT_EQ(disk.readSector(0, 0, 0, 1, 1, dest.data(), 256), 256);
    EXPECT_EQ(disk.readTrackIds(0, ids, sizeof ids), 4);
}

// An entry is the four ID bytes: cylinder, side, sector number, size code. The three records
// differ in length, so the listing is right only if each step uses the record's own data length.
// The second track lies behind them to show that the listing ends with the count of 3.
TEST_F(SectorReadsTest, TrackIdsListEveryRecord)
{
    d88::Image image;
    image.tracks[0].sectors = {Sector::make(0, 0, 1, 1, Bytes(256)), Sector::make(0, 0, 9, 3, Bytes(1024)),
                               Sector::make(7, 1, 2, 0, Bytes(50))};
    image.tracks[1] = numberedTrack(1, 0, 1, {1});
    openImage(image);
    uint8_t ids[16] = {};
    ASSERT_EQ(disk.readTrackIds(0, ids, sizeof ids), 12);
    EXPECT_EQ(Bytes(ids, ids + 12), (Bytes{0, 0, 1, 1, 0, 0, 9, 3, 7, 1, 2, 0}));
    // Only whole entries fit.
    EXPECT_EQ(disk.readTrackIds(0, ids, 11), 8);
    // A buffer too small for one entry gives 0, the same result as a track without records.
    EXPECT_EQ(disk.readTrackIds(0, ids, 3), 0);
}

// Listing and reading treat a count of 0 differently: readSector stops at such a record, but
// readTrackIds goes on. Here that gives the three IDs of track 0 and the two of track 1, 5 * 4 =
// 20 bytes.
TEST_F(SectorReadsTest, TrackIdsDoNotStopOnCountZero)
{
    d88::Image image;
    image.tracks[0] = numberedTrack(0, 0, 0, {1, 2, 3});
    for (Sector& sector : image.tracks[0].sectors)
        sector.count = 0;
    image.tracks[1] = numberedTrack(1, 0, 1, {5, 6});
    openImage(image);
    uint8_t ids[64] = {};
    // The listing runs on into the next track until the file ends.
    ASSERT_EQ(disk.readTrackIds(0, ids, sizeof ids), 20);
    EXPECT_EQ(Bytes(ids + 12, ids + 20), (Bytes{0, 1, 5, 1, 0, 1, 6, 1}));
    // The buffer's size ends the listing too, here after two entries.
    EXPECT_EQ(disk.readTrackIds(0, ids, 8), 8);
}

}  // namespace

namespace {

// Records far larger than any track a real disk has.
TEST_F(SectorReadsTest, HugeRecordsAreReadAndSkippedWhole)
{
    // A record's length field has 16 bits. 40,000 and 65,535 would both turn negative if read as
    // signed, and the walk would then miss sector 3, whose header lies 16 + 40,000 + 16 + 65,535 =
    // 105,567 bytes into the track.
    d88::Image image;
    image.tracks[0].sectors = {Sector::make(0, 0, 1, 6, sectorData(0, 1, 40000)),
                               Sector::make(0, 0, 2, 7, sectorData(0, 2, 65535)),
                               Sector::make(0, 0, 3, 1, sectorData(0, 3))};
    image.tracks[1] = numberedTrack(1, 0, 1, {1});
    openImage(image);
    Bytes dest(65535, 0xCC);
    ASSERT_EQ(disk.readSector(0, 0, 0, 3, 1, dest.data(), 256), 256);
    EXPECT_EQ(Bytes(dest.begin(), dest.begin() + 256), sectorData(0, 3));
    ASSERT_EQ(disk.readSector(0, 0, 0, 2, 7, dest.data(), 65535), 65535);
    EXPECT_EQ(dest, sectorData(0, 2, 65535));
    // Size code 6 means 8192 bytes, so a run takes just the first 8192 of the 40,000 the record
    // holds.
    ASSERT_EQ(disk.readSectors(0, 0, 0, 1, 6, dest.data(), 8192), 8192);
    EXPECT_EQ(Bytes(dest.begin(), dest.begin() + 8192), sectorData(0, 1, 8192));
    uint8_t ids[16];
    EXPECT_EQ(disk.readTrackIds(0, ids, sizeof ids), 12);
    // Back to the first track after the second.
    ASSERT_EQ(disk.readSector(1, 0, 1, 1, 1, dest.data(), 256), 256);
    ASSERT_EQ(disk.readSector(0, 0, 0, 3, 1, dest.data(), 256), 256);
    EXPECT_EQ(Bytes(dest.begin(), dest.begin() + 256), sectorData(0, 3));
}

// A sector count larger than the track walks on into what follows it: here
// the next image, whose header is not a record, and then its first track.
TEST_F(SectorReadsTest, WalkRunsOnIntoTheNextImage)
{
    d88::Image first;
    first.tracks[0] = numberedTrack(0, 0, 0, {1, 2});
    // Far more than the two records present, so the count does not end the walk at the end of the
    // track.
    for (Sector& sector : first.tracks[0].sectors)
        sector.count = 200;
    d88::Image second;
    second.name = "SECOND";
    // Stored as track 0 of the second image, but with ID 9, 9, 9 and data seeded with 7, so a
    // match can only come from there.
    second.tracks[0] = numberedTrack(7, 9, 9, {9});
    // Built alone just for its length, which is where the second image's header begins in the
    // joined file.
    const Bytes firstBytes = d88::build(first);
    Bytes bytes = d88::build({first, second});
    // Make the next image's header parse as one record of 688 - 16 bytes.
    bytes[firstBytes.size() + 4] = 200;
    // Offset 14 is the data length in a record header, as offset 4 is the sector count. With 16
    // bytes of header and 672 of data, the next step lands 688 bytes on, exactly at the second
    // image's first track.
    d88::putLe16(bytes, firstBytes.size() + 14, 688 - 16);
    openBytes(bytes);
    // The helper has selected the second image, and the walk must start in the first.
    ASSERT_TRUE(disk.selectImage(0));
    Bytes dest(256);
    ASSERT_EQ(disk.readSector(0, 9, 9, 9, 1, dest.data(), 256), 256);
    EXPECT_EQ(dest, sectorData(7, 9));
    uint8_t ids[64];
    // Four entries: the two sectors, the image header taken as a record, and sector 9.
    ASSERT_EQ(disk.readTrackIds(0, ids, sizeof ids), 16);
    EXPECT_EQ(Bytes(ids + 12, ids + 16), (Bytes{9, 9, 9, 1}));
}

// Reads of several images and tracks in turn see each track's own bytes.
TEST_F(SectorReadsTest, TracksOfSeveralImagesInTurn)
{
    // The seeds 10 * i + t give each of the twelve tracks different data, though the same track
    // has equal IDs in all three images. Data left from another image would therefore show.
    std::vector<d88::Image> images(3);
    for (int i = 0; i < 3; ++i)
        for (int t = 0; t < 4; ++t)
            images[i].tracks[t] = numberedTrack(10 * i + t, t / 2, t % 2, {1, 2});
    openBytes(d88::build(images));
    Bytes dest(256);
    // The second round reads each track again after all the others have been read.
    for (int round = 0; round < 2; ++round)
        for (int t : {3, 0, 2, 1})
            for (int i : {2, 0, 1}) {
                // The image changes with every read while the track index stays for three, so
                // bytes kept by track index alone would be caught.
                ASSERT_TRUE(disk.selectImage(i));
                ASSERT_EQ(disk.readSector(t, t / 2, t % 2, 2, 1, dest.data(), 256), 256);
                EXPECT_EQ(dest, sectorData(10 * i + t, 2)) << i << " " << t;
            }
}

}  // namespace
