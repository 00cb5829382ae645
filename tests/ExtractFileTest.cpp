// Turning a run of sectors into an output file.
#include "D88Builder.h"
#include "D88File.h"
#include "DiskStep.h"
#include "ExpectedConsole.h"
#include "FileTable.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

using d88::Bytes;
using d88::Sector;
using testing_support::TempDir;
using d88::filesIn;

namespace {

// Multiplying by 7 gives 256 different byte values within each 256-byte block, and k / 256 shifts
// the next block by one, so data taken from a neighbouring sector does not compare equal. With
// seed 1, byte 0 is 1 and byte 256 is 1 + 1792 + 1, which the cast cuts to 2.
Bytes pattern(size_t size, uint8_t seed)
{
    Bytes bytes(size);
    for (size_t k = 0; k < size; ++k)
        bytes[k] = static_cast<uint8_t>(seed + k * 7 + k / 256);
    return bytes;
}

// A whole file area: track indexes 0..79 of 18 sectors of 256 bytes whose
// bytes, read as one run, are pattern(titledisk::extractionBufferSize, 1).
d88::Image fullArea()
{
    // The loops below take 80 * 18 * 256 = 368640 bytes from this run, so extractionBufferSize
    // must not be smaller.
    const Bytes bytes = pattern(titledisk::extractionBufferSize, 1);
    d88::Image image;
    for (int t = 0; t < 80; ++t)
        for (int r = 1; r <= 18; ++r) {
            // Sector numbers start at 1, hence r - 1: track index 3, sector 18 starts at (54 + 17)
            // * 256 = 18176.
            const auto from = bytes.begin() + (t * 18 + r - 1) * 256;
            // An even track index is side 0 and an odd one side 1 of cylinder t / 2, so index 3 is
            // cylinder 1, side 1.
            image.tracks[t].sectors.push_back(Sector::make(t / 2, t % 2, r, 1, Bytes(from, from + 256)));
        }
    return image;
}

// What extractFile returned, and what it said on standard error.
struct Outcome {
    Extraction extraction;
    std::string err;
    bool operator==(const Outcome& other) const { return extraction == other.extraction && err == other.err; }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Outcome.
void PrintTo(const Outcome& outcome, std::ostream* out)
{
    *out << "extraction " << static_cast<int>(outcome.extraction) << ", standard error \"" << outcome.err << "\"";
}

const Outcome written{Extraction::written, ""};
const Outcome nothingToRead{Extraction::nothingToRead, ""};
// A short file still exists on disk, unlike after notRead, and the message names it.
Outcome writtenShort(const std::string& name) { return {Extraction::writtenShort, expected::filePartNotRead(name)}; }
Outcome notRead(const std::string& name) { return {Extraction::notRead, expected::fileNotRead(name)}; }
Outcome notWritten(const std::string& name) { return {Extraction::notWritten, expected::fileNotWritten(name)}; }

class ExtractFileTest : public ::testing::Test {
protected:
    // The image is written to and opened from input, while the working directory moves to output,
    // because extractFile gets a bare file name. Keeping the two apart lets filesIn(output.path())
    // show extracted files without disk.d88 among them.
    void SetUp() override
    {
        image = fullArea();
        // Track index 80 holds a short sector 2 and no sector 3.
        image.tracks[80].sectors = {Sector::make(40, 0, 1, 1, pattern(256, 0x50)),
                                    Sector::make(40, 0, 2, 1, pattern(100, 0x60))};
        image.tracks[81].sectors = {Sector::make(40, 1, 1, 1, pattern(10, 0x70))};
        d88::writeFile((input / "disk.d88").string(), d88::build(image));
        ASSERT_TRUE(disk.open((input / "disk.d88").c_str()));
        ASSERT_TRUE(disk.selectImage(0));
        // getcwd returns the buffer it was given, or null on failure, so this compares pointers.
        // It has to run before chdir, or TearDown would have no directory to go back to.
        ASSERT_EQ(getcwd(previous, sizeof previous), previous);
        ASSERT_EQ(chdir(output.path().c_str()), 0);
    }
    // Runs before the members are destroyed, so the process has left output by the time its
    // TempDir goes away.
    void TearDown() override { ASSERT_EQ(chdir(previous), 0); }

    Outcome extract(const char* name, int track, int r, int32_t offset, int32_t size)
    {
        ::testing::internal::CaptureStderr();
        // The result is stored first so that the capture is read after extractFile has finished
        // printing.
        const Extraction extraction =
            extractFile(disk, name, {titledisk::fileAreaSector(track, r), titledisk::fileArea, offset, size});
        return {extraction, ::testing::internal::GetCapturedStderr()};
    }
    // The bytes from..to - 1 of the run that fullArea lays out; area(16, 116) is 100 bytes.
    Bytes area(size_t from, size_t to) const
    {
        const Bytes bytes = pattern(titledisk::extractionBufferSize, 1);
        return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
    }

    TempDir input;
    TempDir output;
    d88::Image image;
    D88File disk;
    char previous[4096];
};

TEST_F(ExtractFileTest, WritesSizeBytesFromTheOffset)
{
    EXPECT_EQ(extract("X", 0, 1, 16, 100), written);
    // Comparing the whole map also shows that no second file was made.
    EXPECT_EQ(filesIn(output.path()), (std::map<std::string, Bytes>{{"X", area(16, 116)}}));
}

TEST_F(ExtractFileTest, RunCrossesSectorsAndTracks)
{
    // From sector 18 of track index 3 into track index 4.
    const size_t start = (3 * 18 + 17) * 256;
    // The run takes the last 16 bytes of sector 18, all 256 of the next track's sector 1 and 32 of
    // its sector 2: 16 + 256 + 32 = 304.
    EXPECT_EQ(extract("X", 3, 18, 0xF0, 304), written);
    EXPECT_EQ(filesIn(output.path())["X"], area(start + 0xF0, start + 0xF0 + 304));
}

// A file of length 0 loses nothing, so only the other one is named.
TEST_F(ExtractFileTest, NothingReadMakesNoFile)
{
    EXPECT_EQ(extract("ZERO", 0, 1, 0, 0), nothingToRead);
    // The tracks end at sector 18, so sector 19 delivers nothing and the 256 bytes asked for are
    // reported as lost.
    EXPECT_EQ(extract("MISSING", 0, 19, 0, 256), notRead("MISSING"));
    EXPECT_TRUE(filesIn(output.path()).empty());
}

TEST_F(ExtractFileTest, EmptyFileNeedsItsOffsetToBeReadable)
{
    // With offset 16 the sector must deliver 16 bytes even though the file has none. This one
    // does, so an empty file appears; at offset 0, as for ZERO above, none does.
    EXPECT_EQ(extract("EMPTY", 0, 1, 16, 0), written);
    // Sector 1 of track index 81 holds only 10 bytes.
    EXPECT_EQ(extract("NONE", 81, 1, 16, 0), nothingToRead);
    EXPECT_EQ(filesIn(output.path()), (std::map<std::string, Bytes>{{"EMPTY", {}}}));
}

TEST_F(ExtractFileTest, FileIsCutAtTheEndOfTheBuffer)
{
    // The offset uses up 16 bytes of the buffer, so the last 16 bytes asked for do not fit and the
    // file counts as short.
    EXPECT_EQ(extract("CUT", 0, 1, 16, titledisk::extractionBufferSize), writtenShort("CUT"));
    EXPECT_EQ(filesIn(output.path())["CUT"], area(16, titledisk::extractionBufferSize));
}

TEST_F(ExtractFileTest, OffsetPastTheBufferMakesNoFile)
{
    EXPECT_EQ(extract("FAR", 0, 1, titledisk::extractionBufferSize, 10), notRead("FAR"));
    EXPECT_EQ(extract("NEG", 0, 1, -1, 10), notRead("NEG"));
    EXPECT_TRUE(filesIn(output.path()).empty());
}

TEST_F(ExtractFileTest, ShortReadFillsWithZerosNotEarlierFiles)
{
    // Has to come first: its 2048 bytes cover more than the 1024 of SHORT, so a buffer reused
    // without clearing would show them in the part that was not read.
    ASSERT_EQ(extract("FIRST", 0, 1, 0, 2048), written);
    // Sector 1 whole, sector 2 only 100 bytes, sector 3 missing.
    ASSERT_EQ(extract("SHORT", 80, 1, 0, 1024), writtenShort("SHORT"));
    Bytes expected = pattern(256, 0x50);
    const Bytes shortSector = pattern(100, 0x60);
    expected.insert(expected.end(), shortSector.begin(), shortSector.end());
    // 256 + 100 bytes were read; the remaining 668 must be zeros.
    expected.resize(1024, 0);
    EXPECT_EQ(filesIn(output.path())["SHORT"], expected);
}

// A file that cannot be written is named for that alone, however much of it
// the disk delivered.
TEST_F(ExtractFileTest, FileThatCannotBeCreatedIsReported)
{
    // A directory of the same name keeps the file from being created, whatever the user's
    // permissions.
    ASSERT_TRUE(std::filesystem::create_directory(output / "TAKEN"));
    ASSERT_TRUE(std::filesystem::create_directory(output / "SHORT"));
    EXPECT_EQ(extract("TAKEN", 0, 1, 0, 256), notWritten("TAKEN"));
    EXPECT_EQ(extract("SHORT", 80, 1, 0, 1024), notWritten("SHORT"));
    EXPECT_TRUE(std::filesystem::is_directory(output / "TAKEN"));
    EXPECT_TRUE(std::filesystem::is_directory(output / "SHORT"));
}

TEST_F(ExtractFileTest, ExistingFileIsReplaced)
{
    // The old file is longer than the new one, so a write without truncation would leave 4990 old
    // bytes behind.
    d88::writeFile((output / "X").string(), Bytes(5000, 0x99));
    EXPECT_EQ(extract("X", 0, 1, 0, 10), written);
    EXPECT_EQ(filesIn(output.path())["X"], area(0, 10));
}

}  // namespace
