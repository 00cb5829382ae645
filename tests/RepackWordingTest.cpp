// The words of refusals whose limits are the disk's own values, and of the
// rule about which image carries a disk as each tool says it. The command
// lines and the page print exactly these.
#include "Wording.h"

#include <gtest/gtest.h>

namespace {

using repack::Reason;
using repack::Refusal;
using repack::Teller;

// Starts each refusal from image 1 and disk kind {1, 'B'}, which the words show as "image 1, data
// disk 1 (B)". Callers then set only the field their reason needs: the sector, the byte count or
// nothing more.
Refusal onDiskB(Reason reason, const char* file)
{
    Refusal refusal;
    refusal.reason = reason;
    refusal.image = 1;
    refusal.kind = {1, 'B'};
    refusal.file = file;
    return refusal;
}

TEST(RepackWordingTest, LimitsAreTheDisksValues)
{
    Refusal shortSector = onDiskB(Reason::badSector, "B01");
    // The values are track index, cylinder, side, sector number and size code. The words take the
    // 2 and the 3 from here, and size code 1 gives the 256 bytes.
    shortSector.sector = {3, 1, 1, 2, 1};
    Refusal driver = onDiskB(Reason::soundDriverSize, "PROG");
    // Number 0 with letter A must come out as "system disk (A)", not as data disk 0.
    driver.kind = {0, 'A'};
    driver.bytes = 16000;
    Refusal longFile = onDiskB(Reason::longerThanADisk, "B02");
    // One byte over the 368,640 the message gives as a whole disk.
    longFile.bytes = 368641;
    const std::pair<Refusal, const char*> cases[] = {
        {shortSector, "image 1, data disk 1 (B): B01: sector 2 of track index 3 is shorter than 256 bytes"},
        {driver, "image 1, system disk (A): PROG: 16,000 bytes; the sound driver area holds exactly 16,384"},
        {longFile, "image 1, data disk 1 (B): B02: 368,641 bytes, more than a whole disk (368,640)"},
        {onDiskB(Reason::positionOffTheDisk, "B40"),
         "image 1, data disk 1 (B): B40: no room: a file table position would fall on track index 80 or beyond"},
    };
    for (const auto& [refusal, words] : cases)
        EXPECT_EQ(repack::describe(refusal), words);
}

TEST(RepackWordingTest, EachToolSaysWhichImagesCarryADisk)
{
    // Three consecutive names shorten to "E00..E02", while B02 and B05 below, which are not
    // neighbours, are listed one by one.
    const repack::NoCarrier none{{"E00", "E01", "E02"}, {4, 'E'}};
    EXPECT_EQ(repack::describe(none, Teller::repack), "E00..E02: no data disk 4 among the images d88extract reaches");
    EXPECT_EQ(repack::describe(none, Teller::make),
              "E00..E02: no D88 file given holds data disk 4 (E); hand a folder with the files of the disks given "
              "only");
    EXPECT_EQ(repack::describe(none, Teller::apply),
              "the patch changes E00..E02, but no D88 file given holds data disk 4 (E)");
    EXPECT_EQ(repack::describe(none, Teller::page), "E00..E02: no chosen D88 file holds data disk 4 (E)");

    // Both carriers lie in one D88 file, so the words give only image numbers.
    const repack::SeveralCarriers inOne{{"B02"}, {1, 'B'}, {{"", 0}, {"", 2}}};
    EXPECT_EQ(repack::describe(inOne, Teller::repack), "B02: images 0, 2 all carry data disk 1 (B), so which one it "
                                                       "belongs to is unknown; repack them one D88 file at a time");
    // Two files turn "it belongs" into "they belong".
    const repack::SeveralCarriers inFiles{{"B02", "B05"}, {1, 'B'}, {{"a.d88", 1}, {"b.d88", 0}}};
    EXPECT_EQ(repack::describe(inFiles, Teller::apply),
              "B02, B05: a.d88's image 1, b.d88's image 0 all carry data disk 1 (B), so which one they belong to is "
              "unknown; give one D88 file of each disk");
    // With -1 as image index, the page's words name the D88 files alone and put "and" before the
    // last.
    const repack::SeveralCarriers chosen{{"B02"}, {1, 'B'}, {{"a.d88", -1}, {"b.d88", -1}, {"c.d88", -1}}};
    EXPECT_EQ(repack::describe(chosen, Teller::page),
              "B02: a.d88, b.d88 and c.d88 all hold data disk 1 (B), so which one it belongs to is unknown; choose "
              "only one of them");
}

}  // namespace
