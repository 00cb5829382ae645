// Files that move when an earlier one changes length are written from their
// old runs in the image itself, so no write may land on an old run before
// its file is written. Layouts where the moves overlap their own old runs
// and each other's, forward and back on one disk, each come out byte for
// byte; and a damaged image where a write of another disk lands on a moved
// file's old run still gives that file its own bytes.
#include "D88Builder.h"
#include "D88File.h"
#include "DiskView.h"
#include "Extracted.h"
#include "ExtractedFiles.h"
#include "Plan.h"
#include "Repack.h"
#include "Sharing.h"
#include "TitleDisk.h"
#include "Wording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <utility>

using d88::Bytes;

namespace {

struct Edit {
    size_t file;
    size_t newSize;
};

struct MovesCase {
    const char* name;
    uint8_t idByte;  // 3: data disk 1; 0: the system disk
    std::vector<size_t> sizes;
    std::vector<Edit> edits;
};

std::ostream& operator<<(std::ostream& out, const MovesCase& movesCase)
{
    return out << movesCase.name;
}

class RepackMovesTest : public ::testing::TestWithParam<MovesCase> {};

// Track index 1 on a data disk holds 18 sectors of 256 bytes: 4608 bytes.
std::vector<MovesCase> layouts()
{
    return {
        {"OneByteMoreMovesEveryLaterFileForwardOverItsOwnOldRun", 3, {300, 700, 5000, 40, 1200}, {{0, 301}}},
        {"OneByteLessMovesEveryLaterFileBackOverItsOwnOldRun", 3, {300, 700, 5000, 40, 1200}, {{0, 299}}},
        {"AFileGrownOverTheOldRunsOfAllLaterOnes", 3, {100, 50, 80, 60, 90, 70, 30}, {{0, 2100}}},
        {"AFileShrunkBelowTheNewRunsOfAllLaterOnes", 3, {3000, 50, 80, 60, 90, 70, 30}, {{0, 10}}},
        {"FilesMovedForwardOverTheOldRunsOfSeveralLaterOnes", 3, {1000, 300, 300, 300, 300, 300, 300, 300, 300},
         {{0, 2000}}},
        {"FilesMovedBackOverTheOldRunsOfSeveralEarlierOnes", 3, {3000, 300, 300, 300, 300, 300, 300, 300, 300},
         {{0, 1800}}},
        {"ForwardThenBackOneDisk", 3, {500, 400, 300, 200, 2000, 100, 600, 50}, {{0, 900}, {4, 1000}}},
        {"BackThenForwardOneDisk", 3, {500, 400, 300, 200, 2000, 100, 600, 50}, {{0, 100}, {4, 3000}}},
        {"GrownAndShrunkByTurnsAlongTheDisk", 3, {700, 650, 720, 690, 710, 640, 730, 660, 700, 680, 670, 690},
         {{0, 1000}, {3, 190}, {6, 1300}, {9, 100}}},
        {"FilesLongerThanATrackMovedAFewBytesAcrossTrackEnds", 3, {5000, 9000, 7000, 4700}, {{0, 5003}}},
        {"FilesLongerThanATrackMovedBackAFewBytes", 3, {5000, 9000, 7000, 4700}, {{0, 4997}}},
        {"MovedByWholeSectorsKeepingEachOffset", 3, {1000, 3000, 2000, 256}, {{0, 1512}}},
        {"EmptyFilesAmongTheMovedOnes", 3, {400, 0, 300, 0, 500, 0}, {{0, 1000}}},
        {"ChangedFilesBetweenMovedOnesKeepTheirOrder", 3, {300, 300, 300, 300, 300, 300},
         {{0, 700}, {2, 100}, {3, 900}, {5, 20}}},
        {"SystemDiskFilesMovedForwardAndBack", 0, {2000, 3000, 1500, 800, 4000, 600}, {{0, 2600}, {3, 100}}},
    };
}

TEST_P(RepackMovesTest, EveryFileComesOutAsHandedIn)
{
    const MovesCase& movesCase = GetParam();
    const d88::TitleDisk disk = d88::randomDisk(movesCase.idByte, movesCase.sizes, 11);
    Bytes bytes = d88::build(d88::titleImage(disk));
    repack::HandedFiles handed = extracted(bytes);
    std::mt19937 random(12);
    for (const Edit& edit : movesCase.edits)
        handed.at(disk.fileName(edit.file)) = d88::randomBytes(random, edit.newSize);

    repack::Options options;
    options.grow = true;

    // Planned and checked for shared bytes on a copy: every file that moves
    // is still to be taken from its old run, none had to be taken out first.
    Bytes copy = bytes;
    D88File image;
    image.openWritable(copy.data(), copy.size());
    repack::Plan plan = repack::planRepack(image, handed, options);
    repack::refuseSharedBytes(image, copy.data(), plan);
    ASSERT_TRUE(plan.refusals.empty());
    size_t moves = 0;
    for (const repack::Write& write : plan.writes) {
        const bool edited = std::any_of(movesCase.edits.begin(), movesCase.edits.end(),
                                        [&](const Edit& edit) { return disk.fileName(edit.file) == write.name; });
        if (edited || write.name == "the file table" || write.bytes.size == 0)
            continue;
        EXPECT_TRUE(write.bytes.move) << write.name;
        ++moves;
    }
    EXPECT_GT(moves, 0u);

    const repack::Names names{"in.d88", "FILES", {}};
    const repack::Outcome outcome = repack::repackBytes(bytes.data(), bytes.size(), handed, options, names);
    ASSERT_EQ(outcome.status, repack::Status::written) << repack::errorText(outcome, names);
    EXPECT_EQ(extracted(bytes), handed);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RepackMovesTest, ::testing::ValuesIn(layouts()),
                         [](const ::testing::TestParamInfo<MovesCase>& param) { return param.param.name; });

TEST(RepackMovesDamagedTest, AWriteOfAnotherImageOnAMovedFilesOldRun)
{
    // Image 0, data disk 1: B00's last 28 bytes come from image 1, through
    // a record its track index 3 reaches with a data length running into
    // image 1, where a planted record header in sector 5 of track index 1
    // leads on. There image 1, data disk 2, holds C01 (addresses 1000..1099
    // of its file area; the header at 1024, B00's bytes at 1040..1067).
    const d88::TitleDisk first = d88::randomDisk(3, {9500}, 6);
    const d88::TitleDisk second = d88::randomDisk(4, {1000, 100}, 7);
    Bytes bytes = d88::recordIntoNextImage(d88::titleImageUpTo(first, 3), 3, d88::titleImageUpTo(second, 2), 1, 4);
    repack::HandedFiles handed = extracted(bytes);
    ASSERT_EQ(handed.at("B00").size(), 9500u);
    ASSERT_TRUE(std::equal(handed.at("B00").end() - 28, handed.at("B00").end(), handed.at("C01").begin() + 40));

    // C00 shrunk by 200 bytes moves C01 back to 800..899, where no lookup
    // reads 1040..1067 any more but B00's: a changed byte of B00 there is
    // no shared byte, yet it lands on C01's old run, which B00 is written
    // before.
    handed.at("C00").resize(800);
    handed.at("B00")[9500 - 28 + 5] ^= 0xFF;
    const repack::Names names{"in.d88", "FILES", {}};
    const repack::Outcome outcome = repack::repackBytes(bytes.data(), bytes.size(), handed, {}, names);
    ASSERT_EQ(outcome.status, repack::Status::written) << repack::errorText(outcome, names);
    EXPECT_EQ(extracted(bytes), handed);
}

}  // namespace
