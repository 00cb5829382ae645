// The check d88repack makes before it writes anything: the patched bytes,
// walked as d88extract walks them, must give every disk's files as intended.
#include "Check.h"
#include "D88Builder.h"
#include "D88File.h"
#include "Plan.h"
#include "Sharing.h"
#include "TitleDisk.h"
#include "Wording.h"

#include <gtest/gtest.h>

namespace {

TEST(RepackCheckTest, FindsAByteThatDidNotLandWhereIntended)
{
    d88::TitleDisk disk;
    disk.idByte = 5;
    std::mt19937 random(4);
    for (size_t size : {400, 300, 200})
        disk.files.push_back(d88::randomBytes(random, size));
    const d88::Image image = d88::titleImage(disk);
    d88::Bytes patched = d88::build(image);
    D88File in;
    in.openWritable(patched.data(), patched.size());

    repack::HandedFiles handed;
    handed["D01"] = d88::Bytes(250, 0x77);
    repack::Plan plan = repack::planRepack(in, handed, {});
    repack::refuseSharedBytes(in, patched.data(), plan);
    ASSERT_TRUE(plan.refusals.empty());
    ASSERT_TRUE(repack::writePlan(in, plan));
    const auto check = [&](d88::Bytes bytes) {
        D88File out;
        out.openBytes(bytes.data(), bytes.size());
        return repack::describe(repack::checkRepack(out, plan));
    };
    EXPECT_EQ(check(patched), "");

    // D01 now starts at offset 0x90 of sector 2 of track index 1.
    d88::Bytes tampered = patched;
    const size_t sector2 = d88::sectorDataOffset(image, 1, 1);
    ASSERT_EQ(tampered[sector2 + 0x90], 0x77);
    tampered[sector2 + 0x90] = 0x78;
    EXPECT_EQ(check(tampered), "image 0, D01: its bytes differ from those intended");
    // A file the table no longer lists.
    tampered = patched;
    tampered[d88::sectorDataOffset(image, 0, 0) + 9] = 0xFF;
    EXPECT_EQ(check(tampered), "image 0: the file table lists 2 files, not 3");
    // A file before the changed one, which the patch did not touch.
    tampered = patched;
    tampered[d88::sectorDataOffset(image, 1, 0) + 5] ^= 1;
    EXPECT_EQ(check(tampered), "image 0, D00: its bytes differ from those intended");
    // D02, moved back by 50 bytes, is checked by the digest taken before
    // writing (its old run now holds other bytes): it starts at offset 0x8A
    // of sector 3 and ends at offset 0x52 of sector 4.
    tampered = patched;
    tampered[d88::sectorDataOffset(image, 1, 2) + 0x8A] ^= 1;
    EXPECT_EQ(check(tampered), "image 0, D02: its bytes differ from those intended");
    tampered = patched;
    ASSERT_EQ(tampered[d88::sectorDataOffset(image, 0, 0) + 11], 0x52);
    tampered[d88::sectorDataOffset(image, 0, 0) + 11] = 0x53;
    EXPECT_EQ(check(tampered), "image 0, D02: takes out 201 bytes, not the 200 bytes intended");
}

}  // namespace
