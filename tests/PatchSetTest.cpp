// d88patch apply with several patches: a translation and a fix made on its
// output chain, in the order given and over a dump at any link of the
// chain; patches that change one file differently are refused; a patch of
// other files goes beside. Every D88 file given comes out, with a playlist.
#include "PatchFixture.h"
#include "Playlist.h"

#include <gtest/gtest.h>

using testing_support::Program;
using testing_support::RunResult;

namespace patch_testing {

namespace {

// Each name ends in CR LF, the last one too, so {"a", "b"} gives "a\r\nb\r\n" and no names give
// empty text.
std::string crlfLines(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += name + "\r\n";
    return text;
}

// Takes the characters alone, with no terminating zero, so that expected text compares equal to a
// file's bytes.
Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// The playlist takes the first patch's title as a file name takes it.
TEST(PlaylistNameTest, IsTheTitleInAFormEverySystemTakes)
{
    // Characters that file names cannot hold turn into one underscore each: v1/2: "best"? becomes
    // v1_2_ _best__, while UTF-8 letters stay. Dots and spaces go from both ends, and where
    // nothing is left, or the name is a Windows device (con), it is set. In the last row 98 + 3 =
    // 101 bytes are too many, and the three-byte character goes whole rather than being cut
    // inside.
    const struct {
        std::string title, name;
    } cases[] = {
        {"Sample translation", "Sample translation.m3u"},
        {"\xe7\xbf\xbb\xe8\xa8\xb3 v1/2: \"best\"?", "\xe7\xbf\xbb\xe8\xa8\xb3 v1_2_ _best__.m3u"},
        {" ..dots and spaces.. ", "dots and spaces.m3u"},
        {"", "set.m3u"},
        {"...", "set.m3u"},
        {"con", "set.m3u"},
        {"Tab\there", "Tab_here.m3u"},
        {std::string(98, 'a') + "\xe7\xbf\xbb", std::string(98, 'a') + ".m3u"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(patch::playlistName(c.title), c.name) << c.title;
}

// Adds a second link to the chain of the base fixture: B02 goes from original to edited by the
// translation, and from edited to fixed by the fix. Every test starts with both patches made.
class PatchSetTest : public PatchFixture {
protected:
    // "patch": the translation, on set.d88; "fix": B02 changed again, made
    // on the translated set; FIXED is the translator's folder after it.
    void SetUp() override
    {
        PatchFixture::SetUp();
        makePatch({"--title", "Translation"});
        // The fix has to be made on this output, not on set.d88: its original of B02 is then what
        // the translation gives, which is what links the two patches. A failed ASSERT here keeps
        // the test body from running.
        ASSERT_EQ(patch({"apply", "patch", "set.d88", "-o", "translated"}).status, 0);
        fixed = edited;
        // XOR with a nonzero value is sure to change the byte and keeps the length, so the fix
        // needs no --grow. B02 is the one file in which FIXED differs from the translated set.
        fixed["B02"][5] ^= 0x55;
        writeFolder("FIXED", fixed);
        const RunResult made = patch({"make", "translated/set.d88", "FIXED", "-o", "fix", "--title", "Fix"});
        ASSERT_EQ(made.status, 0) << made.err;
    }

    // What d88repack writes from in with folder's files.
    Bytes repacked(const std::string& in, const std::string& folder)
    {
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(Program::repacker().run({in, folder, "-o", "repacked.d88"}, dir.path()).status, 0);
        const Bytes bytes = d88::readFile((dir / "repacked.d88").string());
        // Frees the name for the next call in the same test and keeps the file out of the folder's
        // listing.
        fs::remove(dir / "repacked.d88");
        return bytes;
    }

    Bytes dumpBytes(size_t disk) { return d88::readFile((dir / dumps[disk]).string()); }

    // The edited files with the second change to B02: what a set holds once both patches are
    // applied.
    Files fixed;
};

TEST_F(PatchSetTest, TranslationAndFixApplyTogetherToACleanSet)
{
    const RunResult result = apply({"patch", "fix"}, dumps, "out");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string playlist = "Translation.m3u";
    // Disks A to C must equal a single repack of the dump with FIXED, so the step between the two
    // patches leaves no trace. D and E hold no changed file and come out byte for byte. Comparing
    // the whole tree also catches an output too many.
    EXPECT_EQ(tree("out"), (Files{{"diskA.d88", repacked(dumps[0], "FIXED")},
                                  {"diskB.d88", repacked(dumps[1], "FIXED")},
                                  {"diskC.d88", repacked(dumps[2], "FIXED")},
                                  {"diskD.d88", dumpBytes(3)},
                                  {"diskE.d88", dumpBytes(4)},
                                  {playlist, bytesOf(crlfLines(
                                                 {"diskA.d88", "diskB.d88", "diskC.d88", "diskD.d88", "diskE.d88"}))}}));
    EXPECT_EQ(extract({"out/diskA.d88", "out/diskB.d88", "out/diskC.d88", "out/diskD.d88", "out/diskE.d88"}), fixed);

    // The set at the fix has both applied.
    std::vector<std::string> done;
    for (const char* disk : {"diskA.d88", "diskB.d88", "diskC.d88", "diskD.d88", "diskE.d88"})
        done.push_back(std::string("out/") + disk);
    const RunResult again = apply({"patch", "fix"}, done, "again");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "");
    // B02 is in both patches but is named once, and it counts as applied though it holds the fix's
    // bytes, no longer the translation's.
    EXPECT_EQ(again.out, console("already applied: B02..B03, C05, PROG hold the patched bytes; nothing written\n"));
    EXPECT_FALSE(fs::exists(dir / "again"));
}

// A set at the translation takes the fix alone, whichever order they are
// given in; a clean one refuses the fix before its base.
TEST_F(PatchSetTest, SetAtTheTranslationTakesTheFix)
{
    ASSERT_EQ(apply({"patch"}, dumps, "v1").status, 0);
    const std::vector<std::string> v1 = {"v1/diskA.d88", "v1/diskB.d88", "v1/diskC.d88", "v1/diskD.d88",
                                         "v1/diskE.d88"};
    for (const std::vector<std::string>& order : {std::vector<std::string>{"patch", "fix"},
                                                  std::vector<std::string>{"fix", "patch"}}) {
        SCOPED_TRACE(order.front());
        // The second order writes the same names, and apply refuses an existing output without
        // --force.
        fs::remove_all(dir / "out");
        const RunResult result = apply(order, v1, "out");
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const Files out = tree("out");
        // Of the five disks only B holds a file that still changes; the others are at their last
        // link already and are copied.
        EXPECT_EQ(out.at("diskB.d88"), repacked("v1/diskB.d88", "FIXED"));
        for (const char* copied : {"diskA.d88", "diskC.d88", "diskD.d88", "diskE.d88"})
            EXPECT_EQ(out.at(copied), d88::readFile((dir / "v1" / copied).string())) << copied;
        // The playlist is named after the patch given first, even when that patch has nothing left
        // to do: fix, patch gives Fix.m3u.
        EXPECT_EQ(out.count((order.front() == "patch" ? "Translation" : "Fix") + std::string(".m3u")), 1u);
    }
}

TEST_F(PatchSetTest, FixBeforeItsBaseIsRefusedWithTheOrderThatWorks)
{
    const RunResult result = apply({"fix", "patch"}, dumps, "out");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    // The message names the patches as the command line gave them, not by title, so the order can
    // be typed as printed.
    EXPECT_EQ(result.err, console("d88patch: the patches of B02 are made one on the other in the order patch, fix: "
                                  "give them in that order\nd88patch: nothing written\n"));
    EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST_F(PatchSetTest, PatchesThatDoNotChainAreRefusedNamingBoth)
{
    Files other = original;
    // Another byte than the fix changes, starting from the untouched B02: this patch shares its
    // original with the translation but gives other bytes.
    other["B02"][7] ^= 0x01;
    writeFolder("OTHER-FILES", other);
    ASSERT_EQ(patch({"make", "set.d88", "OTHER-FILES", "-o", "other"}).status, 0);
    // In the first pair both patches start from the same B02. In the second, the fix starts from
    // the translated B02, which is neither the other patch's original nor its result. A patch made
    // without a title is named without the brackets.
    const struct {
        std::vector<std::string> patches;
        std::string err;
    } cases[] = {
        {{"patch", "other"},
         "d88patch: patch (\"Translation\") and other both change B02, from the same original to different bytes\n"},
        {{"other", "fix"},
         "d88patch: other and fix (\"Fix\") both change B02, from different originals, neither made on what the "
         "other gives\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const RunResult result = apply(c.patches, dumps, "out");
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, console(c.err + "d88patch: nothing written\n"));
        EXPECT_FALSE(fs::exists(dir / "out"));
    }
}

// An optional patch of files of another disk goes with the translation.
TEST_F(PatchSetTest, PatchOfOtherFilesGoesBeside)
{
    std::string onD;
    // Takes the first file of disk D with more than 8 bytes, so that byte 2, changed below,
    // exists.
    for (const auto& [name, bytes] : original)
        if (name[0] == 'D' && bytes.size() > 8 && onD.empty())
            onD = name;
    ASSERT_FALSE(onD.empty());
    Files names = original;
    names[onD][2] ^= 0x20;
    writeFolder("NAMES", names);
    ASSERT_EQ(patch({"make", "set.d88", "NAMES", "-o", "names.d88patch"}).status, 0);
    // The expected result of both patches: the translator's files with the one changed file of
    // disk D.
    Files both = edited;
    both[onD] = names[onD];
    writeFolder("BOTH", both);

    const RunResult result = apply({"patch", "names.d88patch"}, dumps, "out");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const Files out = tree("out");
    // Each of the first four disks now holds a changed file, so each is repacked; only E is
    // copied.
    for (size_t disk = 0; disk < 4; ++disk)
        EXPECT_EQ(out.at(fs::path(dumps[disk]).filename().string()), repacked(dumps[disk], "BOTH")) << disk;
    EXPECT_EQ(out.at("diskE.d88"), dumpBytes(4));
}

// show tells what each patch finds on the dump, in the order given, and
// writes nothing.
TEST_F(PatchSetTest, ShowTellsWhatEachPatchFindsOnTheDump)
{
    ASSERT_EQ(apply({"patch"}, dumps, "v1").status, 0);
    Files otherC = original;
    // Gives disk C a C05 that is neither the original nor the patched one, which show has to
    // report as differing.
    otherC["C05"][9] ^= 0x11;
    writeFolder("OTHERC", otherC);
    ASSERT_EQ(Program::repacker().run({dumps[2], "OTHERC", "-o", "otherC.d88"}, dir.path()).status, 0);
    const Bytes otherC05 = otherC["C05"];

    const std::string heading = "patch (\"Translation\")\n";
    // B02 and B03 share one argument because both are on disk B and so come from the same D88
    // file.
    const auto lines = [](const std::string& b, const std::string& c, const std::string& prog) {
        return "  B02  " + b + "\n  B03  " + b + "\n  C05  " + c + "\n  PROG " + prog + "\n";
    };
    // The status is 0 when the patches can be applied or already are, and 2 when they cannot. In
    // the chain the fix finds B02 original though the dump is clean, since it is judged on what
    // the translation before it gives. Out of order, both patches get the refusal.
    const struct {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string out;
    } cases[] = {
        {"clean", {"patch", dumps[0], dumps[1], dumps[2]}, 0,
         heading + lines("original", "original", "original") + "can be applied\n"},
        {"patched", {"patch", "v1/diskA.d88", "v1/diskB.d88", "v1/diskC.d88"}, 0,
         heading + lines("patched", "patched", "patched") + "already applied\n"},
        {"partly patched", {"patch", dumps[0], "v1/diskB.d88", dumps[2]}, 2,
         heading + lines("patched", "original", "original") + "cannot be applied: it is partly applied\n"},
        {"a file that differs, a disk not given", {"patch", dumps[1], "otherC.d88"}, 2,
         heading + "  B02  original\n  B03  original\n  C05  differs: otherC.d88 holds " + digestWords(otherC05) +
             ", the patch replaces " + digestWords(original["C05"]) + " with " + digestWords(changed["C05"]) +
             "\n  PROG disk A not given\ncannot be applied: the dump does not hold what it changes\n"},
        {"a chain", {"patch", "fix", dumps[0], dumps[1], dumps[2]}, 0,
         heading + lines("original", "original", "original") + "can be applied\n\nfix (\"Fix\")\n  B02  original\n"
                   "can be applied\n"},
        {"a chain out of order", {"fix", "patch", dumps[0], dumps[1], dumps[2]}, 2,
         "fix (\"Fix\")\n  B02  original\ncannot be applied: the patches of B02 are not given in the order they "
         "are made one on the other\n\n" + heading + lines("original", "original", "original") +
             "cannot be applied: the patches of B02 are not given in the order they are made one on the other\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"show"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult result = patch(args);
        EXPECT_EQ(result.status, c.status) << result.err;
        // Even a verdict of "cannot be applied" is show's result, so it goes to standard output
        // and leaves the error stream empty.
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, console(c.out));
    }
    // Exactly what SetUp and the steps above made: no run of show has added a file.
    EXPECT_EQ(names(), (std::set<std::string>{"set.d88", "FILES", "dumps", "patch", "translated", "FIXED", "fix",
                                              "v1", "OTHERC", "otherC.d88"}));
}

}  // namespace

}  // namespace patch_testing
