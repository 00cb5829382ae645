// The check d88repack makes before it renames its output into place: the
// written file read back must give every disk's files as intended.
#include "D88Builder.h"
#include "D88File.h"
#include "Repack.h"
#include "TestSupport.h"
#include "TitleDisk.h"

#include <gtest/gtest.h>

using testing_support::TempDir;

namespace {

TEST(RepackCheckTest, FindsAByteThatDidNotLandWhereIntended)
{
    TempDir dir;
    d88::TitleDisk disk;
    disk.idByte = 5;
    std::mt19937 random(4);
    for (size_t size : {400, 300, 200})
        disk.files.push_back(d88::randomBytes(random, size));
    const d88::Image image = d88::titleImage(disk);
    const d88::Bytes original = d88::build(image);
    const std::string inPath = (dir / "in.d88").string();
    d88::writeFile(inPath, original);
    D88File in;
    ASSERT_TRUE(in.open(inPath.c_str()));

    repack::HandedFiles handed;
    handed["D01"] = d88::Bytes(250, 0x77);
    repack::Plan plan = repack::planRepack(in, original, handed, {});
    ASSERT_TRUE(plan.refusals.empty());
    const auto check = [&](const d88::Bytes& bytes) {
        const std::string outPath = (dir / "out.d88").string();
        d88::writeFile(outPath, bytes);
        D88File out;
        EXPECT_TRUE(out.open(outPath.c_str()));
        return repack::verifyRepack(out, in, plan);
    };
    EXPECT_EQ(check(plan.image), "");

    // D01 now starts at offset 0x90 of sector 2 of track index 1.
    d88::Bytes tampered = plan.image;
    const size_t sector2 = d88::sectorDataOffset(image, 1, 1);
    ASSERT_EQ(tampered[sector2 + 0x90], 0x77);
    tampered[sector2 + 0x90] = 0x78;
    EXPECT_EQ(check(tampered), "image 0, D01: its bytes differ from those intended");
    // A file the table no longer lists.
    tampered = plan.image;
    tampered[d88::sectorDataOffset(image, 0, 0) + 9] = 0xFF;
    EXPECT_EQ(check(tampered), "image 0: the file table lists 2 files, not 3");
}

}  // namespace
