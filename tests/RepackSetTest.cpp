// d88repack on a title kept as one D88 file per disk: every disk is
// extracted into one FILES folder, and each D88 file is repacked with the
// whole folder, taking the files of the disks it holds.
#include "D88Builder.h"
#include "Folders.h"
#include "TestSupport.h"
#include "TitleDisk.h"

#include <gtest/gtest.h>

using d88::Bytes;
using d88::Image;
using d88::filesIn;
using testing_support::Program;
using testing_support::RunResult;
using testing_support::TempDir;

namespace fs = std::filesystem;

namespace {

using testing_support::Files;

class RepackSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sample set's five disks, each in a D88 file of its own, all
        // extracted into one FILES folder, one after the other.
        const std::vector<Image> images = d88::titleImages(d88::bundledSampleSet());
        for (size_t i = 0; i < images.size(); ++i) {
            const fs::path path = dir / ("disk" + std::to_string(i + 1) + ".d88");
            d88::writeFile(path.string(), d88::build(images[i]));
            disks.push_back(path);
            const RunResult extracted = Program::get().run({path.string()}, dir.path());
            ASSERT_EQ(extracted.status, 0) << extracted.err;
        }
        files = filesIn(dir / "FILES");
    }
    RunResult repack(const std::string& in, const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> args = {in, "FILES", "-o", "out.d88"};
        args.insert(args.end(), extra.begin(), extra.end());
        return Program::repacker().run(args, dir.path());
    }
    void hand(const Files& handed)
    {
        for (const auto& [name, bytes] : handed)
            d88::writeFile((dir / "FILES" / name).string(), bytes);
    }
    Files extract(const std::string& d88) const { return testing_support::extractedFiles({dir / d88}); }
    std::string console(const std::string& text) const { return Program::repacker().console(text); }

    TempDir dir;
    std::vector<fs::path> disks;
    Files files;
};

TEST_F(RepackSetTest, EachDiskTakesItsFilesFromTheWholeFolder)
{
    ASSERT_EQ(files.size(), 210u);
    Files edited = files;
    edited["B02"].resize(edited["B02"].size() - 100);
    hand(edited);
    const RunResult result = repack("disk2.d88", {"--dry-run"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              console("image 0, data disk 1 (B): B02 -100 bytes, B03..B11 moved; 100 bytes of room left\n"
                      "passed over 198 files of disks that disk2.d88 does not hold: PROG, A00..A35, C00..C26, "
                      "D00..D49, E00..E83\n"
                      "12 files of FILES read, 198 passed over\n"
                      "dry run: out.d88 not written\n"));

    ASSERT_EQ(repack("disk2.d88").status, 0);
    Files disk2;
    for (const auto& [name, bytes] : edited)
        if (name[0] == 'B')
            disk2[name] = bytes;
    EXPECT_EQ(extract("out.d88"), disk2);
}

TEST_F(RepackSetTest, ADiskThatListsNoFilesHoldsNone)
{
    // A blank disk (its table lists no files) and an empty file.
    d88::TitleDisk blank;
    blank.idByte = 4;
    d88::writeFile((dir / "blank.d88").string(), d88::build(d88::titleImage(blank)));
    d88::writeFile((dir / "empty.d88").string(), {});
    const struct {
        const char* in;
        int status;
        std::string err;
    } cases[] = {
        {"blank.d88", 2, "d88repack: blank.d88 holds no disk of this title\nd88repack: nothing written\n"},
        {"empty.d88", 1, "d88repack: empty.d88 holds no D88 image\n"},
    };
    for (const auto& c : cases) {
        const RunResult result = repack(c.in);
        EXPECT_EQ(result.status, c.status) << c.in;
        EXPECT_EQ(result.out, "") << c.in;
        EXPECT_EQ(result.err, console(c.err)) << c.in;
        EXPECT_FALSE(fs::exists(dir / "out.d88")) << c.in;
    }
}

TEST_F(RepackSetTest, NothingIsWrittenIntoADiskThatListsNoFiles)
{
    // Another program's system disk (a table listing no files) before disk B:
    // the edited PROG is passed over, and that disk is copied as it was.
    d88::TitleDisk foreign;
    foreign.idByte = 0;
    const Image foreignImage = d88::titleImage(foreign);
    const Bytes foreignBytes = d88::build(foreignImage);
    d88::writeFile((dir / "mixed.d88").string(),
                   d88::build({foreignImage, d88::titleImages(d88::bundledSampleSet())[1]}));
    Files edited = files;
    edited["PROG"][0] ^= 1;
    edited["B00"][0] ^= 1;
    hand(edited);
    const RunResult result = repack("mixed.d88");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("passed over 198 files of disks that mixed.d88 does not hold: PROG, A00..A35, "),
              std::string::npos)
        << result.out;
    const Bytes written = d88::readFile((dir / "out.d88").string());
    EXPECT_EQ(Bytes(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(foreignBytes.size())), foreignBytes);
    EXPECT_EQ(extract("out.d88")["B00"], edited["B00"]);
}

TEST_F(RepackSetTest, NamesItsDisksDoNotListAreStillRefused)
{
    // Disk B lists B00..B11.
    hand({{"B12", Bytes(10, 1)}, {"B14", Bytes(10, 2)}});
    const RunResult result = repack("disk2.d88");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, console("d88repack: image 0, data disk 1 (B): B12, B14: not in its file table (it lists "
                                  "B00..B11)\nd88repack: nothing written\n"));
    EXPECT_FALSE(fs::exists(dir / "out.d88"));
}

// A file longer than any disk is refused at once, whichever disk it belongs
// to, and is never read whole.
TEST_F(RepackSetTest, AFileLongerThanADiskIsRefusedAtOnce)
{
    hand({{"C05", Bytes(368641, 3)}, {"B12", Bytes(10, 1)}});
    const RunResult result = repack("disk2.d88");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              console("d88repack: C05: 368,641 bytes, more than a whole disk (368,640)\nd88repack: nothing written\n"));
    EXPECT_FALSE(fs::exists(dir / "out.d88"));
}

}  // namespace
