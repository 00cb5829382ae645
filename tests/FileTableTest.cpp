// The title's file table: disk recognition and the decoding of positions
// into files.
#include "DiskView.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using titledisk::FileEntry;

// A copy of a FileEntry that compares the name as text and that GoogleTest can print.
struct Listed {
    std::string name;
    int track, sector, offset, length;
    bool operator==(const Listed& other) const
    {
        return name == other.name && track == other.track && sector == other.sector &&
               offset == other.offset && length == other.length;
    }
};

std::ostream& operator<<(std::ostream& out, const Listed& f)
{
    return out << f.name << " trk " << f.track << " sec " << f.sector << " ofs " << f.offset << " size " << f.length;
}

// A position is a byte with the cylinder in the low seven bits and the side in bit 7, then the
// sector, then the offset. A file runs from one position to the next, so n positions describe at
// most n - 1 files.
struct WalkCase {
    const char* what;
    std::vector<uint8_t> positions;  // 3 bytes each; the rest of the table is 0xFF
    std::vector<Listed> expected;
};

void PrintTo(const WalkCase& walk, std::ostream* out)
{
    *out << walk.what;
}

class WalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkTest, ListsTheFilesOfTheTable)
{
    uint8_t table[titledisk::tableSize];
    // 0xFF as a first byte decodes to track index 127 * 2 + 1 = 255, beyond the file area, so the
    // walk ends after the positions given.
    std::fill(std::begin(table), std::end(table), 0xFF);
    std::copy(GetParam().positions.begin(), GetParam().positions.end(), table);
    FileEntry files[titledisk::maxFiles];
    const int count = titledisk::listFiles(table, 'B', files);
    std::vector<Listed> listed;
    for (int i = 0; i < count; ++i)
        listed.push_back({files[i].name, files[i].track, files[i].sector, files[i].offset, files[i].length});
    EXPECT_EQ(listed, GetParam().expected);
}

// The length is the distance in linear sectors (track index * 18 + sector) times 256, plus end
// offset minus start offset, less 256 when the end offset is 0. From sector 1 offset 0x10 to
// sector 4 offset 0 that is 768 - 16 - 256 = 496. A negative result stops the walk, which is why
// equal positions at offset 0 (-256) list nothing while at offset 16 (0) they list an empty file.
INSTANTIATE_TEST_SUITE_P(
    Positions, WalkTest,
    ::testing::Values(
        WalkCase{"whole sectors and part of the next", {0x01, 1, 0x00, 0x01, 3, 0x80}, {{"B00", 2, 1, 0x00, 640}}},
        WalkCase{"an end at offset 0 is one sector shorter", {0x01, 1, 0x10, 0x01, 4, 0x00}, {{"B00", 2, 1, 0x10, 496}}},
        WalkCase{"side 1 to the next cylinder", {0x81, 18, 0xF0, 0x02, 2, 0x20}, {{"B00", 3, 18, 0xF0, 304}}},
        WalkCase{"equal positions at offset 16 give an empty file", {0x01, 5, 0x10, 0x01, 5, 0x10}, {{"B00", 2, 5, 0x10, 0}}},
        WalkCase{"equal positions at offset 0 stop the walk", {0x01, 5, 0x00, 0x01, 5, 0x00}, {}},
        WalkCase{"a start after its end stops the walk", {0x01, 5, 0x80, 0x01, 5, 0x40}, {}},
        WalkCase{"a negative length hides the files after it",
                 {0x01, 1, 0x00, 0x03, 6, 0x80, 0x03, 7, 0x00, 0x04, 1, 0x00},
                 {{"B00", 2, 1, 0x00, (6 * 18 + 6 - (2 * 18 + 1)) * 256 + 0x80}}},
        WalkCase{"a first position at track index 80 lists nothing", {0x28, 1, 0x00, 0x28, 2, 0x00}, {}},
        WalkCase{"an end at track index 80 or more ends the list",
                 {0x01, 1, 0x00, 0x01, 2, 0x10, 0x28, 1, 0x00},
                 {{"B00", 2, 1, 0x00, 272}}},
        WalkCase{"the highest file ends at track index 79", {0xA7, 17, 0x00, 0xA7, 18, 0x01}, {{"B00", 79, 17, 0x00, 257}}},
        WalkCase{"a cleared table lists nothing", {}, {}}),
    [](const ::testing::TestParamInfo<WalkCase>& param) { return testing_support::testName(param.param.what); });

TEST(WalkTest, FullTableListsEightyFourFilesAndIgnoresTheIdByte)
{
    uint8_t table[titledisk::tableSize];
    // 85 positions of 3 bytes fill bytes 0 to 254 and bound 84 files, leaving byte 255 for the id.
    for (int i = 0; i < 85; ++i) {
        const int track = 1 + i / 18;
        // Track index 5 becomes cylinder 2 with the side bit set, 0x82.
        table[3 * i] = static_cast<uint8_t>((track / 2) | ((track % 2) << 7));
        table[3 * i + 1] = static_cast<uint8_t>(i % 18 + 1);
        // Equal offsets one sector apart make each file 256 bytes long; with offset 0 the rule for
        // such ends would make them 0.
        table[3 * i + 2] = 0x10;
    }
    table[255] = 0x00;
    FileEntry files[titledisk::maxFiles];
    // Stops the test on a wrong count, since the entries read below would then not have been
    // filled in.
    ASSERT_EQ(titledisk::listFiles(table, 'B', files), 84);
    EXPECT_STREQ(files[0].name, "B00");
    EXPECT_STREQ(files[83].name, "B83");
    EXPECT_EQ(files[83].track, 1 + 83 / 18);
    EXPECT_EQ(files[83].length, 256);
}

TEST(WalkTest, FileStartsAtItsCylinderAndSide)
{
    // Track index 7 splits into cylinder 3 and side 1; n = 1 is the size code for 256 bytes.
    FileEntry file = {"A00", 7, 9, 0x20, 100};
    const titledisk::SectorId start = titledisk::fileRun(file).start;
    EXPECT_EQ(start.track, 7);
    EXPECT_EQ(start.c, 3);
    EXPECT_EQ(start.h, 1);
    EXPECT_EQ(start.r, 9);
    EXPECT_EQ(start.n, 1);
}

TEST(RecogniseDiskTest, IdByteNamesTheDisk)
{
    // Id bytes 3 to 6 give the number id - 2 and the letter that many after A; the neighbours 2
    // and 7 and the extremes fall back to 0 and A.
    const struct {
        uint8_t idByte;
        int number;
        char letter;
    } cases[] = {{3, 1, 'B'}, {4, 2, 'C'}, {5, 3, 'D'}, {6, 4, 'E'},
                 {2, 0, 'A'}, {7, 0, 'A'}, {0, 0, 'A'}, {1, 0, 'A'}, {255, 0, 'A'}};
    for (const auto& c : cases) {
        const titledisk::DiskKind kind = titledisk::recogniseDisk(c.idByte);
        // The cast makes a failure message show a number instead of a character.
        EXPECT_EQ(kind.number, c.number) << int(c.idByte);
        EXPECT_EQ(kind.letter, c.letter) << int(c.idByte);
    }
}

}  // namespace
