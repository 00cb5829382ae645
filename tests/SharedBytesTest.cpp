// Damaged images whose sector records lie inside other records: a repack
// that would change bytes another lookup reads is refused, naming both
// sides, instead of writing a file whose other files change with it.
#include "D88Builder.h"
#include "D88File.h"
#include "DiskView.h"
#include "Extracted.h"
#include "ExtractedFiles.h"
#include "Repack.h"
#include "TitleDisk.h"
#include "Wording.h"

#include <gtest/gtest.h>

#include <utility>

using d88::Bytes;

namespace {

// The outcome, d88repack's standard error for it, and the bytes as the
// repack leaves them.
struct Repacked {
    repack::Outcome outcome;
    std::string err;
    Bytes image;
};

Repacked repackWith(Bytes bytes, const repack::HandedFiles& handed)
{
    const repack::Names names{"in.d88", "FILES", {}};
    repack::Outcome outcome = repack::repackBytes(bytes.data(), bytes.size(), handed, {}, names);
    std::string err = repack::errorText(outcome, names);
    return {std::move(outcome), std::move(err), std::move(bytes)};
}

TEST(SharedBytesTest, ATrackThatStartsInsideAFileOfTheSameDisk)
{
    // B00 fills track index 1 and sectors 1..6 of track index 2; B01 goes on
    // from there over track index 3.
    const d88::TitleDisk disk = d88::randomDisk(3, {6000, 6000}, 5);
    d88::Image image = d88::titleImageUpTo(disk, 4);
    const Bytes sane = d88::build(image);
    // Track index 3 is made to start inside the data of sector 5 of track
    // index 2, where B00's bytes hold a record header of sector 1 of
    // cylinder 1, side 1 and its data: B01 reads it there.
    Bytes& sector5 = image.tracks[2].sectors[4].data;
    const Bytes planted = d88::recordHeader(d88::Sector::make(1, 1, 1, 1, Bytes(200)), 1);
    std::copy(planted.begin(), planted.end(), sector5.begin());
    image.trackOffsets[3] = static_cast<uint32_t>(d88::sectorDataOffset(image, 2, 4));
    const Bytes damaged = d88::build(image);

    // B00 with a byte changed that B01 reads as the data of its sector.
    const auto edited = [](const Bytes& bytes) {
        repack::HandedFiles handed = extracted(bytes);
        handed.at("B00")[(2 * 18 + 5 - (1 * 18 + 1)) * 256 + 16 + 5] ^= 0xFF;
        return handed;
    };
    EXPECT_EQ(repackWith(sane, edited(sane)).outcome.status, repack::Status::written);
    const Repacked repacked = repackWith(damaged, edited(damaged));
    EXPECT_EQ(repacked.outcome.status, repack::Status::refused);
    EXPECT_EQ(repacked.err, "d88repack: image 0, data disk 1 (B): B00 would change bytes that image 0's B01 "
                                    "reads: the sector records of this disk overlap\nd88repack: nothing written\n");
    // Refused, the bytes are left as they were.
    EXPECT_EQ(repacked.image, damaged);
}

TEST(SharedBytesTest, OnlyBytesTheOtherLookupReadsCount)
{
    // As above: B01's walk reads the planted record header in B00's sector 5
    // of track index 2 and the 200 bytes of data after it; B00's write
    // covers the whole sector. A byte changed there is refused where B01
    // reads it, and written where only B00 does.
    const d88::TitleDisk disk = d88::randomDisk(3, {6000, 6000}, 5);
    d88::Image image = d88::titleImageUpTo(disk, 4);
    Bytes& sector5 = image.tracks[2].sectors[4].data;
    const Bytes planted = d88::recordHeader(d88::Sector::make(1, 1, 1, 1, Bytes(200)), 1);
    std::copy(planted.begin(), planted.end(), sector5.begin());
    image.trackOffsets[3] = static_cast<uint32_t>(d88::sectorDataOffset(image, 2, 4));
    const Bytes damaged = d88::build(image);
    const size_t sector5InB00 = (2 * 18 + 5 - (1 * 18 + 1)) * 256;
    const struct {
        size_t inSector;
        bool refused;
    } cases[] = {{0, true}, {15, true}, {16, true}, {16 + 199, true}, {16 + 200, false}, {255, false}, {256, false}};
    for (const auto& edit : cases) {
        repack::HandedFiles handed = extracted(damaged);
        handed.at("B00")[sector5InB00 + edit.inSector] ^= 0xFF;
        const Repacked repacked = repackWith(damaged, handed);
        EXPECT_EQ(repacked.outcome.status, edit.refused ? repack::Status::refused : repack::Status::written)
            << edit.inSector;
        if (edit.refused) {
            EXPECT_EQ(repacked.err, "d88repack: image 0, data disk 1 (B): B00 would change bytes that image 0's B01 "
                                    "reads: the sector records of this disk overlap\nd88repack: nothing written\n")
                << edit.inSector;
            EXPECT_EQ(repacked.image, damaged) << edit.inSector;
        } else {
            EXPECT_EQ(extracted(repacked.image), handed) << edit.inSector;
        }
    }
}

TEST(SharedBytesTest, ARecordLengthThatRunsIntoTheNextImage)
{
    // Image 0, data disk 1: B00 ends in sector 2 of track index 3. Image 1,
    // data disk 2: C00 from sector 1 of track index 1.
    const d88::TitleDisk first = d88::randomDisk(3, {9500}, 6);
    const d88::TitleDisk second = d88::randomDisk(4, {3000}, 7);
    // In C00's bytes, sector 3 of track index 1 starts with a record header
    // of sector 2 of cylinder 1, side 1, which image 0's track index 3
    // reaches: its sector 1 claims two records in the track and a data
    // length that ends right there.
    const Bytes bytes =
        d88::recordIntoNextImage(d88::titleImageUpTo(first, 3), 3, d88::titleImageUpTo(second, 2), 1, 2);

    // A byte of C00 that B00 takes as its last bytes, and one of the record
    // header B00's read walks through to find them. Refused, the bytes are
    // left as they were.
    for (const size_t inC00 : {2 * 256 + 16 + 3, 2 * 256 + 14}) {
        repack::HandedFiles handed = extracted(bytes);
        ASSERT_EQ(handed.at("B00").size(), 9500u);
        handed["C00"][inC00] ^= 0xFF;
        const Repacked repacked = repackWith(bytes, handed);
        EXPECT_EQ(repacked.outcome.status, repack::Status::refused) << inC00;
        EXPECT_EQ(repacked.err, "d88repack: image 1, data disk 2 (C): C00 would change bytes that image 0's "
                                        "B00 reads: the images of this D88 file overlap\nd88repack: nothing written\n")
            << inC00;
        EXPECT_EQ(repacked.image, bytes) << inC00;
    }
}

TEST(SharedBytesTest, FilesHandedBackAsTheyAreWriteNothing)
{
    // Every file handed back as it is: nothing is written, and the output is
    // IN byte for byte, also where records overlap.
    const d88::TitleDisk disk = d88::randomDisk(3, {6000, 6000}, 5);
    d88::Image image = d88::titleImageUpTo(disk, 4);
    image.trackOffsets[3] = static_cast<uint32_t>(d88::sectorDataOffset(image, 2, 4));
    const Bytes bytes = d88::build(image);
    const Repacked repacked = repackWith(bytes, extracted(bytes));
    EXPECT_EQ(repacked.outcome.status, repack::Status::written);
    EXPECT_EQ(repacked.image, bytes);
}

}  // namespace
