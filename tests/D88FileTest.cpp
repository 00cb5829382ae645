// The container: finding the images of a D88 file and selecting one.
#include "D88Builder.h"
#include "D88File.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using testing_support::TempDir;

namespace {

// Each test gets a fresh folder and a reader with no file open. The images are tiny, one sector on
// one track, since these tests concern finding and selecting images rather than the sectors in
// them.
class D88FileTest : public ::testing::Test {
protected:
    // Writes bytes to a file and opens it.
    void openBytes(const d88::Bytes& bytes)
    {
        d88::writeFile(path(), bytes);
        ASSERT_TRUE(disk.open(path().c_str()));
    }
    std::string path() const { return (dir / "disk.d88").string(); }

    static d88::Image namedImage(const std::string& name, uint8_t mediaType = 0)
    {
        d88::Image image;
        image.name = name;
        image.mediaType = mediaType;
        // One sector with size code 1, which is 256 bytes, filled with 0x11 so that a read shows
        // which image it came from.
        image.tracks[0] = d88::Track::uniform(0, 0, 1, 1, 0x11);
        return image;
    }

    // Declared before disk, so it is destroyed after it: the reader goes before the folder that
    // holds its file.
    TempDir dir;
    D88File disk;
};

TEST_F(D88FileTest, FreshReaderHasNothingSelected)
{
    EXPECT_EQ(disk.imageCount(), 0);
    EXPECT_STREQ(disk.diskName(), "");
    // -1 means no image is selected; 0 would not do, as it is a valid media type.
    EXPECT_EQ(disk.mediaType(), -1);
    EXPECT_FALSE(disk.selectImage(0));
}

TEST_F(D88FileTest, EmptyFileOpensWithNoImages)
{
    // The ASSERT in openBytes also counts here: open succeeds on a file without images, so its
    // result says nothing about imageCount.
    openBytes({});
    EXPECT_EQ(disk.imageCount(), 0);
    EXPECT_FALSE(disk.selectImage(0));
}

TEST_F(D88FileTest, FileShorterThanAHeaderHasNoImages)
{
    d88::Bytes bytes = d88::build(namedImage("A"));
    // A header takes 688 bytes, so this leaves it one byte short.
    bytes.resize(687);
    openBytes(bytes);
    EXPECT_EQ(disk.imageCount(), 0);
}

TEST_F(D88FileTest, MissingFileDoesNotOpen)
{
    EXPECT_FALSE(disk.open((dir / "absent.d88").c_str()));
    EXPECT_EQ(disk.imageCount(), 0);
}

TEST_F(D88FileTest, TwoImagesBackToBack)
{
    const d88::Image first = namedImage("FIRST", 0x00);
    d88::Image second = namedImage("SECOND", 0x20);
    // Differs from the first image's 0x11, so a track offset counted from the start of the file
    // would show in the data read.
    second.tracks[0].sectors[0].data.assign(256, 0x22);
    openBytes(d88::build({first, second}));
    ASSERT_EQ(disk.imageCount(), 2);

    ASSERT_TRUE(disk.selectImage(1));
    EXPECT_STREQ(disk.diskName(), "SECOND");
    EXPECT_EQ(disk.mediaType(), 0x20);
    uint8_t data[256] = {};
    // The second image's track offsets count from its own start.
    ASSERT_EQ(disk.readSector(0, 0, 0, 1, 1, data, 256), 256);
    EXPECT_EQ(data[0], 0x22);

    ASSERT_TRUE(disk.selectImage(0));
    EXPECT_STREQ(disk.diskName(), "FIRST");
    EXPECT_EQ(disk.mediaType(), 0x00);
    ASSERT_EQ(disk.readSector(0, 0, 0, 1, 1, data, 256), 256);
    EXPECT_EQ(data[0], 0x11);
}

TEST_F(D88FileTest, HeaderCutShortEndsTheScan)
{
    d88::Bytes bytes = d88::build({namedImage("ONE"), namedImage("TWO")});
    // Takes off the whole second image, then gives 100 bytes of it back: too few for its 688-byte
    // header.
    bytes.resize(bytes.size() - d88::build(namedImage("TWO")).size() + 100);
    openBytes(bytes);
    EXPECT_EQ(disk.imageCount(), 1);
    ASSERT_TRUE(disk.selectImage(0));
    EXPECT_STREQ(disk.diskName(), "ONE");
}

TEST_F(D88FileTest, OnlyTheFirst64ImagesAreFound)
{
    std::vector<d88::Image> images;
    for (int i = 0; i < 65; ++i)
        images.push_back(namedImage("IMG" + std::to_string(i)));
    openBytes(d88::build(images));
    EXPECT_EQ(disk.imageCount(), 64);
    ASSERT_TRUE(disk.selectImage(63));
    EXPECT_STREQ(disk.diskName(), "IMG63");
    EXPECT_FALSE(disk.selectImage(64));
}

TEST_F(D88FileTest, DiskSizeZeroRepeatsTheSameImage)
{
    d88::Image image = namedImage("LOOP");
    // The next image is looked for at this one's offset plus its disk size, so 0 finds the same
    // header again until the limit of 64 stops the scan.
    image.diskSize = 0;
    openBytes(d88::build(image));
    EXPECT_EQ(disk.imageCount(), 64);
    ASSERT_TRUE(disk.selectImage(63));
    EXPECT_STREQ(disk.diskName(), "LOOP");
}

TEST_F(D88FileTest, NameTakesAtMostSixteenBytes)
{
    // Seventeen letters: the Q must be dropped, and the name must still end after the P.
    openBytes(d88::build(namedImage("ABCDEFGHIJKLMNOPQ")));
    ASSERT_TRUE(disk.selectImage(0));
    EXPECT_STREQ(disk.diskName(), "ABCDEFGHIJKLMNOP");
}

TEST_F(D88FileTest, SelectionOutOfRangeClearsTheCurrentImage)
{
    openBytes(d88::build(namedImage("DISK", 0x10)));
    for (int index : {1, -1}) {
        // Selected anew in each round; otherwise -1 would be tried on a reader that index 1 had
        // already cleared.
        ASSERT_TRUE(disk.selectImage(0));
        EXPECT_FALSE(disk.selectImage(index)) << index;
        EXPECT_STREQ(disk.diskName(), "") << index;
        EXPECT_EQ(disk.mediaType(), -1) << index;
        uint8_t data[256];
        // The stale track table is no longer readable.
        EXPECT_EQ(disk.readSector(0, 0, 0, 1, 1, data, 256), 0) << index;
    }
}

TEST_F(D88FileTest, SelectionWithNoFileOpenChangesNothing)
{
    openBytes(d88::build(namedImage("KEPT")));
    ASSERT_TRUE(disk.selectImage(0));
    disk.close();
    EXPECT_EQ(disk.imageCount(), 0);
    EXPECT_EQ(disk.mediaType(), -1);
    EXPECT_FALSE(disk.selectImage(0));
    // Unlike an index out of range in an open file, a selection without a file leaves the old name
    // standing, although closing has already reset the media type.
    EXPECT_STREQ(disk.diskName(), "KEPT");
}

TEST_F(D88FileTest, OpenWithNoPathCloses)
{
    openBytes(d88::build(namedImage("X")));
    // True although no file is open afterwards: without a path, success means that the old file
    // was closed.
    EXPECT_TRUE(disk.open(nullptr));
    EXPECT_EQ(disk.imageCount(), 0);
    EXPECT_FALSE(disk.selectImage(0));
}

TEST_F(D88FileTest, SecondOpenReplacesTheFirstFile)
{
    openBytes(d88::build({namedImage("A"), namedImage("B")}));
    const std::string other = (dir / "other.d88").string();
    d88::writeFile(other, d88::build(namedImage("OTHER")));
    ASSERT_TRUE(disk.open(other.c_str()));
    EXPECT_EQ(disk.imageCount(), 1);
    ASSERT_TRUE(disk.selectImage(0));
    EXPECT_STREQ(disk.diskName(), "OTHER");
    // A failed open keeps the file that is open.
    EXPECT_FALSE(disk.open((dir / "absent.d88").c_str()));
    EXPECT_EQ(disk.imageCount(), 1);
    EXPECT_TRUE(disk.selectImage(0));
}

// Disk sizes whose next offset a signed 32-bit value cannot hold end the scan
// after the image that carries them.
TEST_F(D88FileTest, DiskSizesThatOverflowEndTheScan)
{
    struct Case {
        uint32_t firstSize;
        uint32_t secondSize;
        int expectedImages;
    };
    const Case cases[] = {
        {0x80000000u, 688, 1},  // negative as a signed value
        {0xFFFFFFFFu, 688, 1},
        {0x7FFFFFFFu, 688, 1},  // next offset fits, but no header is there
        {688, 0x7FFFFFF0u, 2},  // 688 + 0x7FFFFFF0 overflows: scan ends at the second image
        {688, 0xFFFFFD50u, 2},  // -688 would lead back to the first image
    };
    for (const Case& c : cases) {
        d88::Image first = namedImage("1");
        // Without tracks an image is just its header, so the three start at 0, 688 and 1376.
        first.tracks.clear();
        first.diskSize = c.firstSize;
        d88::Image second = first;
        second.diskSize = c.secondSize;
        d88::Image third = first;
        // The true size of a bare header. This image is there to be missed: a scan that got past a
        // bad size by stepping 688 bytes would count 3.
        third.diskSize = 688;
        openBytes(d88::build({first, second, third}));
        EXPECT_EQ(disk.imageCount(), c.expectedImages) << std::hex << c.firstSize << " " << c.secondSize;
    }
}

}  // namespace
