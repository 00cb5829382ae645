// The names d88repack is handed besides the title's files, over bytes in
// memory as the page hands them: which are refused for their letter case,
// and how the rest are named in the summary.
#include "D88Builder.h"
#include "HandedFiles.h"
#include "Repack.h"
#include "TitleDisk.h"
#include "Wording.h"

#include <gtest/gtest.h>

namespace {

// An empty expected string covers two situations: the name already is a title name (C03, PROG), or
// it matches none in any letter case. So e83 gives E83, while a84 gives nothing, just as c3 and
// c03.bin do.
TEST(RepackNamesTest, OnlyLetterCaseSetsANameApartFromATitleFile)
{
    const std::pair<const char*, const char*> cases[] = {
        {"c03", "C03"}, {"Prog", "PROG"}, {"prog", "PROG"}, {"pROG", "PROG"}, {"e83", "E83"},
        {"C03", ""},    {"PROG", ""},     {"a84", ""},      {"f00", ""},      {"c03.bin", ""},
        {"c3", ""},     {"", ""},
    };
    for (const auto& [name, titleName] : cases)
        EXPECT_EQ(repack::titleNameInOtherCase(name), titleName) << name;
}

class RepackBytesTest : public ::testing::Test {
protected:
    // The outcome, and what d88repack prints for it; the bytes the repack
    // patched in place are left in out.
    struct Said {
        repack::Outcome outcome;
        std::string out, err;
    };
    // Hands over one real edit, C00 cut from 300 to 150 bytes, so what a test sees change from run
    // to run comes from the ignored names alone.
    Said run(const std::vector<std::string>& ignored)
    {
        repack::HandedFiles handed;
        handed["C00"] = d88::Bytes(150, 0x55);
        // Start each run from the untouched image: a second run over patched bytes would find C00
        // already 150 bytes long and report a different plan.
        out = in;
        const repack::Names names{"in.d88", "FILES", ignored};
        repack::Outcome outcome = repack::repackBytes(out.data(), out.size(), handed, {}, names);
        return {outcome, repack::summaryText(outcome, names), repack::errorText(outcome, names)};
    }
    const d88::Bytes in = d88::build(d88::titleImage(d88::randomDisk(4, {300, 200})));
    d88::Bytes out;
};

TEST_F(RepackBytesTest, NameInTheWrongCaseIsRefused)
{
    const Said said = run({"notes.txt", "c01"});
    EXPECT_EQ(said.outcome.status, repack::Status::refused);
    // Only c01 counts as a refusal; notes.txt beside it does not.
    ASSERT_EQ(said.outcome.refusals.size(), 1u);
    EXPECT_EQ(said.outcome.refusals[0].reason, repack::Reason::letterCase);
    EXPECT_EQ(said.outcome.refusals[0].file, "c01");
    EXPECT_EQ(said.outcome.refusals[0].titleName, "C01");
    EXPECT_EQ(said.out, "");
    EXPECT_EQ(said.err, "d88repack: c01: differs from C01 only in letter case, so it would be ignored; rename it "
                           "C01\nd88repack: nothing written\n");
    // The valid C00 edit is not applied either: one refused name leaves the whole buffer as it
    // was.
    EXPECT_EQ(out, in);
}

TEST_F(RepackBytesTest, IgnoredNamesAreListedSortedUpToTen)
{
    const std::string change = "image 0, data disk 2 (C): C00 -150 bytes, C01 moved; 150 bytes of room left\n1 file of FILES read";
    EXPECT_EQ(run({}).out, change + "\n");
    EXPECT_EQ(run({"x.bak"}).out, change + ", 1 other name ignored: x.bak\n");
    // Handed in descending order, so the sorted list cannot come from the input order; ten names
    // still fit without a count.
    const std::vector<std::string> ten = {"j", "i", "h", "g", "f", "e", "d", "c", "b", "a"};
    EXPECT_EQ(run(ten).out, change + ", 10 other names ignored: a, b, c, d, e, f, g, h, i, j\n");
    std::vector<std::string> eleven = ten;
    // Sorts between a and b, which pushes j out of the ten shown and into "1 more"; its tab and
    // DEL are printed as \x09 and \x7F.
    eleven.push_back("a\t1\x7f");
    const Said said = run(eleven);
    EXPECT_EQ(said.outcome.status, repack::Status::written);
    EXPECT_EQ(said.out, change + ", 11 other names ignored: a, a\\x091\\x7F, b, c, d, e, f, g, h, i, and 1 more\n");
}

}  // namespace
