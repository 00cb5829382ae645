// d88patch end to end: a patch made on the builder's five-disk set applies
// to a re-dump of it, and what the real d88extract takes out of the result
// are the translator's files.
#include "PatchFixture.h"
#include "Sha256.h"
#include "TitleDisk.h"
#include "VcdiffLiterals.h"

#include <gtest/gtest.h>

#include <regex>

using testing_support::isLineWithReason;
using testing_support::Program;
using testing_support::RunResult;

namespace patch_testing {

namespace {

// show's lines for a patch with no texts.
const char noTexts[] = "release: (none)\nauthors: (none)\nnotes: (none)\n";

// What xdelta3 rebuilds from original and delta; skipped where it is not installed.
void expectXdelta3Rebuilds(const fs::path& folder, const Bytes& original, const Bytes& delta, const Bytes& patched)
{
    if (std::string(XDELTA3_PROGRAM).empty())
        return;
    d88::writeFile((folder / "x.original").string(), original);
    d88::writeFile((folder / "x.delta").string(), delta);
    const RunResult result = testing_support::runProcess(
        {XDELTA3_PROGRAM, "-d", "-f", "-s", "x.original", "x.delta", "x.patched"}, folder);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(d88::readFile((folder / "x.patched").string()), patched);
    for (const char* name : {"x.original", "x.delta", "x.patched"})
        fs::remove(folder / name);
}

std::string prefixed(const std::string& name, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += name + ": " + line + "\n";
    return text;
}

// The system's own hashing, against the published test vectors.
TEST(Sha256Test, GivesThePublishedDigests)
{
    EXPECT_EQ(patch::sha256Hex({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(patch::sha256Hex({'a', 'b', 'c'}), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(patch::sha256Hex(Bytes(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}


// A hash read from its digits gives the same digits back, and only 64
// lowercase hex digits read as one.
TEST(Sha256Test, ReadsOnlyLowercaseHexDigitsBack)
{
    const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    patch::Sha256 hash{};
    ASSERT_TRUE(patch::fromHex(abc, hash));
    EXPECT_EQ(hash.front(), 0xBA);
    EXPECT_EQ(hash.back(), 0xAD);
    EXPECT_EQ(patch::hexOf(hash), abc);
    EXPECT_EQ(patch::digestOf(Bytes{'a', 'b', 'c'}).sha256, hash);
    patch::Sha256 ones;
    ones.fill(0xFF);
    ASSERT_TRUE(patch::fromHex(std::string(64, 'f'), hash));
    EXPECT_EQ(hash, ones);

    struct NotAHash {
        const char* why;
        std::string text;
    };
    const std::string upper = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    for (const NotAHash& c : std::vector<NotAHash>{
             {"uppercase", upper},
             {"one uppercase digit", abc.substr(0, 63) + "D"},
             {"63 digits", abc.substr(0, 63)},
             {"65 digits", abc + "0"},
             {"none", ""},
             {"a letter past f", "g" + abc.substr(1)},
             {"the character after 9", ":" + abc.substr(1)},
             {"the character before 0", "/" + abc.substr(1)},
             {"the character before a", "`" + abc.substr(1)},
             {"a space", abc.substr(0, 32) + " " + abc.substr(33)},
         })
        EXPECT_FALSE(patch::fromHex(c.text, hash)) << c.why;
}
class PatchTest : public PatchFixture {};

// What the other tests take for granted of the fixture: the re-dump holds
// other bytes than the set, disk by disk, and the same files.
TEST_F(PatchTest, TheRedumpHoldsTheSameFilesInOtherBytes)
{
    for (size_t i = 0; i < dumps.size(); ++i)
        EXPECT_NE(d88::readFile((dir / dumps[i]).string()), d88::build(images[i])) << dumps[i];
    EXPECT_EQ(extract(dumps), original);
}

TEST_F(PatchTest, PatchMadeOnTheSetAppliesToASplitRedump)
{
    // make: only the changed files, and what d88repack would do with them.
    RunResult result = patch({"make", "set.d88", "FILES", "-o", "patch", "--title", "Sample translation"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, console(prefixed("set.d88", repackLines("set.d88", "FILES")) +
                                  "210 files of FILES read\n4 files changed (B02..B03, C05, PROG), 206 unchanged\n"
                                  "wrote patch\n"));
    // One file, whose deltas xdelta3 reads and which add no run of 32
    // bytes that their originals hold.
    ASSERT_TRUE(fs::is_regular_file(dir / "patch"));
    std::map<std::string, Bytes> deltas;
    EXPECT_EQ(withoutDeltas(contentAt("patch"), &deltas),
              expectedContent({"Sample translation", "", {}, ""}, false, original, changed));
    ASSERT_EQ(deltas.size(), changed.size());
    for (const auto& [name, bytes] : changed) {
        SCOPED_TRACE(name);
        expectXdelta3Rebuilds(dir.path(), original[name], deltas[name], bytes);
        EXPECT_TRUE(vcdiff_pairs::addsNoRunOfTheOriginal(deltas[name], original[name]));
        EXPECT_LT(deltas[name].size(), 100u);
    }

    result = patch({"show", "patch"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    std::string sizes;
    for (const auto& [name, bytes] : changed)
        sizes += name + std::string(5 - name.size(), ' ') + withCommas(original[name].size()) + " -> " +
                 withCommas(bytes.size()) + " bytes\n";
    EXPECT_EQ(result.out, console("title: Sample translation\n" + std::string(noTexts) +
                                  "grow: no\nneeds disks A, B, C\n" + sizes + "206 files unchanged\n"));

    // apply on the player's dump: each D88 file that holds a changed disk
    // comes out as d88repack makes it from that file and the edited folder.
    result = apply({"patch"}, dumps, "out");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    std::string expectedOut;
    for (const std::string& dump : {dumps[0], dumps[1], dumps[2]})
        expectedOut += prefixed(dump, repackLines(dump, "FILES"));
    expectedOut += "dumps/diskD.d88: copied unchanged\ndumps/diskE.d88: copied unchanged\n"
                   "wrote out/diskA.d88\nwrote out/diskB.d88\nwrote out/diskC.d88\nwrote out/diskD.d88\n"
                   "wrote out/diskE.d88\nwrote out/Sample translation.m3u\n";
    EXPECT_EQ(result.out, console(expectedOut));
    // The whole set: the changed disks as d88repack writes them, the others
    // as they were, and the playlist in disk order.
    Files expectedOutputs;
    for (const std::string disk : {"diskA.d88", "diskB.d88", "diskC.d88"}) {
        ASSERT_EQ(Program::repacker().run({"dumps/" + disk, "FILES", "-o", disk}, dir.path()).status, 0);
        expectedOutputs[disk] = d88::readFile((dir / disk).string());
    }
    for (const std::string disk : {"diskD.d88", "diskE.d88"})
        expectedOutputs[disk] = d88::readFile((dir / "dumps" / disk).string());
    const std::string playlist = "diskA.d88\r\ndiskB.d88\r\ndiskC.d88\r\ndiskD.d88\r\ndiskE.d88\r\n";
    expectedOutputs["Sample translation.m3u"] = Bytes(playlist.begin(), playlist.end());
    EXPECT_EQ(tree("out"), expectedOutputs);
    EXPECT_EQ(extract({"out/diskA.d88", "out/diskB.d88", "out/diskC.d88", dumps[3], dumps[4]}), edited);

    // The patched dump is patched already.
    result = patch({"apply", "patch", "out/diskA.d88", "out/diskB.d88", "out/diskC.d88", dumps[3], dumps[4], "-o",
                    "again"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, console("already applied: B02..B03, C05, PROG hold the patched bytes; nothing written\n"));
    EXPECT_FALSE(fs::exists(dir / "again"));
}

// A file of a length d88extract writes as no file (0 bytes from a sector
// boundary) is a file of 0 bytes: handed back empty it is unchanged, and
// given bytes its original is 0 bytes.
TEST_F(PatchTest, AFileD88extractDoesNotWriteCountsAsEmpty)
{
    writeImages("set.d88", {d88::titleImage(d88::randomDisk(3, {256, 0, 100}))});
    Files files = extract({"set.d88"});
    ASSERT_EQ(files.count("B01"), 0u);
    files["B01"] = Bytes();
    writeFolder("FILES", files);
    RunResult result = patch({"make", "set.d88", "FILES", "-o", "patch"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, console("d88patch: nothing to patch: every file of FILES is as d88extract writes it from "
                                  "the D88 files given\nd88patch: nothing written\n"));

    files["B01"] = Bytes(30, 0x41);
    writeFolder("FILES", files);
    result = patch({"make", "set.d88", "FILES", "-o", "patch", "--grow"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::map<std::string, Bytes> deltas;
    EXPECT_EQ(withoutDeltas(contentAt("patch"), &deltas),
              expectedContent({}, true, extract({"set.d88"}), {{"B01", files["B01"]}}));
    // A delta from nothing: the 30 bytes added, as xdelta3 reads it.
    expectXdelta3Rebuilds(dir.path(), Bytes(), deltas["B01"], files["B01"]);
    result = patch({"apply", "patch", "set.d88", "-o", "out"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(extract({"out/set.d88"}), files);
}

// Other names in FOLDER are named in the summary, as d88repack names them;
// one that differs from a title file's only in letter case is refused.
TEST_F(PatchTest, FolderNamesBesideTheTitleFiles)
{
    writeImages("set.d88", {d88::titleImage(d88::randomDisk(3, {300, 200}))});
    Files files = extract({"set.d88"});
    files["B01"][0] ^= 1;
    files["notes.txt"] = Bytes{'x'};
    writeFolder("FILES", files);
    RunResult result = patch({"make", "set.d88", "FILES", "-o", "patch"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(console("2 files of FILES read, 1 other name ignored: notes.txt\n")), std::string::npos)
        << result.out;

    files["b00"] = files["B00"];
    writeFolder("FILES", files);
    result = patch({"make", "set.d88", "FILES", "-o", "patch2"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, console("d88patch: b00: differs from B00 only in letter case, so it would be ignored; "
                                  "rename it B00\nd88patch: nothing written\n"));
    EXPECT_FALSE(fs::exists(dir / "patch2"));
}

// Where the dump's files that the patch leaves alone differ from the
// translator's, or are not listed, one warning names them; the patch is
// applied all the same. Disks not given are named once.
TEST_F(PatchTest, UnchangedFilesThatDifferAreWarnedAbout)
{
    makePatch();
    std::vector<d88::TitleDisk> disks = d88::bundledSampleSet();
    disks[0].files[5][0] ^= 1;        // A05 differs
    disks[2].files[7].push_back(0);   // C07 differs
    disks[1].files.pop_back();        // B11 is not listed
    const std::vector<d88::Image> others = redump(d88::titleImages(disks));
    writeImages("dumps/diskA.d88", {others[0]});
    writeImages("dumps/diskB.d88", {others[1]});
    writeImages("dumps/diskC.d88", {others[2]});
    const RunResult result = patch({"apply", "patch", dumps[0], dumps[1], dumps[2], dumps[4], "-o", "out"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, console("d88patch: warning: A05, C07 differ from the files the patch was made on, and the "
                                  "D88 files given do not list B11: the patched title may not work\n"));
    EXPECT_EQ(result.out.rfind(console("not checked: disk D\n"), 0), 0u) << result.out;
    Files expected = edited;
    expected["A05"] = extract({dumps[0]})["A05"];
    expected["C07"] = extract({dumps[2]})["C07"];
    expected.erase("B11");
    for (const auto& [name, bytes] : original)
        if (name[0] == 'D')
            expected.erase(name);
    EXPECT_EQ(extract({"out/diskA.d88", "out/diskB.d88", "out/diskC.d88", dumps[4]}), expected);
}

// A --grow patch takes the unused sectors after a disk's last file: it
// applies where the dump has them, and is refused where it has not.
TEST_F(PatchTest, GrowPatchNeedsTheRoomOnTheDump)
{
    edited["B11"].resize(edited["B11"].size() + 20000, 0x33);
    writeFolder("FILES", edited);
    RunResult result = patch({"make", "set.d88", "FILES", "-o", "patch"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, console(prefixed("d88patch: set.d88", repackLines("set.d88", "FILES")) +
                                  "d88patch: nothing written\n"));
    ASSERT_EQ(makePatch({"--grow"}).rfind(console(prefixed("set.d88", repackLines("set.d88", "FILES", true))), 0),
              0u);
    EXPECT_EQ(patch({"show", "patch"}).out.rfind(console("title: (none)\n" + std::string(noTexts) + "grow: yes\n"), 0),
              0u);

    result = patch({"apply", "patch", dumps[0], dumps[1], dumps[2], "-o", "out"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(extract({"out/diskA.d88", "out/diskB.d88", "out/diskC.d88"}).at("B11"), edited["B11"]);

    // Another dump of disk B whose tracks after the one of its last file's
    // end are in use.
    const d88::TitleDisk diskB = d88::bundledSampleSet()[1];
    const d88::Position last = d88::layOut(diskB).starts.back();
    const size_t end = static_cast<size_t>(last.track * 18 + last.sector - 1) * 256 +
                       static_cast<size_t>(last.offset) + diskB.files.back().size();
    d88::Image full = redump(images)[1];
    for (auto& [index, track] : full.tracks)
        if (index > static_cast<int>(end / (18 * 256)))
            for (d88::Sector& sector : track.sectors)
                sector.data[0] = static_cast<uint8_t>(index);
    writeImages("full/diskB.d88", {full});
    result = patch({"apply", "patch", dumps[0], "full/diskB.d88", dumps[2], "-o", "out2"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    const std::vector<std::string> refused = repackLines("full/diskB.d88", "FILES", true);
    EXPECT_EQ(result.err, console(prefixed("d88patch: full/diskB.d88", refused) + "d88patch: nothing written\n"));
    EXPECT_FALSE(fs::exists(dir / "out2"));
}

// The patched copy takes the dump's own file name, byte for byte, in the
// command line's encoding (on Windows the ANSI code page, which has "é" but
// for 932).
TEST_F(PatchTest, OutputTakesTheDumpsOwnFileName)
{
    makePatch();
    const std::string name = "caf\xc3\xa9 (disk B).d88";
    fs::copy_file(dir / dumps[1], dir / "dumps" / name);
    const RunResult result = patch({"apply", "patch", dumps[0], "dumps/" + name, dumps[2], "-o", "out"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(dir / "out"))
        written.insert(entry.path().filename().string());
    EXPECT_EQ(written, (std::set<std::string>{"diskA.d88", name, "diskC.d88", "set.m3u"}));
}

// A write that fails leaves nothing: no temporary file or folder, no
// OUTFOLDER, and none of the other outputs, though they were written.
TEST_F(PatchTest, FailedWritesLeaveNothing)
{
    if (Program::patcher().windows)
        GTEST_SKIP() << "file size limits are a POSIX facility";
    testing_support::RunLimits limits;
    limits.fileSize = 2000;  // the patch file is larger
    RunResult result = Program::patcher().run({"make", "set.d88", "FILES", "-o", "patch"}, dir.path(), limits);
    EXPECT_EQ(result.status, 1);
    const std::string prefix = "d88patch: cannot write .patch.";
    EXPECT_EQ(result.err.rfind(prefix, 0), 0u) << result.err;
    EXPECT_TRUE(std::regex_match(result.err.substr(prefix.size()), std::regex("[0-9]+\\.0\\.tmp: [ -~]+\n")))
        << result.err;
    EXPECT_EQ(names(), (std::set<std::string>{"set.d88", "FILES", "dumps"}));

    // Disk C dumped without the tracks after its files is the smaller D88
    // file: it is written before the one of disk B fails.
    makePatch();
    const d88::TitleDisk diskC = d88::bundledSampleSet()[2];
    writeImages("small/diskC.d88", {redump({d88::titleImageUpTo(diskC, 40)})[0]});
    const size_t small = d88::readFile((dir / "small" / "diskC.d88").string()).size();
    limits.fileSize = static_cast<long long>(small);
    ASSERT_LT(small, d88::readFile((dir / dumps[1]).string()).size());
    result = Program::patcher().run({"apply", "patch", "small/diskC.d88", dumps[1], dumps[0], "-o", "out"}, dir.path(),
                                    limits);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind("d88patch: cannot write out/.diskB.d88.", 0), 0u) << result.err;
    EXPECT_EQ(names(), (std::set<std::string>{"set.d88", "FILES", "dumps", "patch", "small"}));
}

TEST_F(PatchTest, DryRunPrintsWhatWouldBeDoneAndWritesNothing)
{
    makePatch();
    const RunResult result = patch({"apply", "patch", dumps[0], dumps[1], dumps[2], "-o", "out", "--dry-run"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, console("not checked: disks D, E\n" + prefixed(dumps[0], repackLines(dumps[0], "FILES")) +
                                  prefixed(dumps[1], repackLines(dumps[1], "FILES")) +
                                  prefixed(dumps[2], repackLines(dumps[2], "FILES")) +
                                  "dry run: out/diskA.d88 not written\ndry run: out/diskB.d88 not written\n"
                                  "dry run: out/diskC.d88 not written\ndry run: out/set.m3u not written\n"));
    EXPECT_FALSE(fs::exists(dir / "out"));
}

// An existing output needs --force, and is never a dump itself.
TEST_F(PatchTest, ExistingOutputsNeedForceAndAreNeverADump)
{
    makePatch();
    const std::vector<std::string> someDumps = {dumps[0], dumps[1], dumps[2]};
    fs::create_directory(dir / "out");
    d88::writeFile((dir / "out" / "diskB.d88").string(), Bytes{'o', 'l', 'd'});
    std::vector<std::string> args = {"apply", "patch", dumps[0], dumps[1], dumps[2], "-o", "out"};
    RunResult result = patch(args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, console("d88patch: out/diskB.d88 exists (--force replaces it)\n"));
    EXPECT_EQ(tree("out"), (Files{{"diskB.d88", Bytes{'o', 'l', 'd'}}}));

    args.push_back("--force");
    result = patch(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(extract({"out/diskA.d88", "out/diskB.d88", "out/diskC.d88"}).at("B02"), edited["B02"]);

    const Bytes before = d88::readFile((dir / dumps[1]).string());
    result = patch({"apply", "patch", dumps[0], dumps[1], dumps[2], "-o", "dumps", "--force"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, console("d88patch: dumps/diskA.d88 is the same file as dumps/diskA.d88; a DUMP is never "
                                  "changed\n"));
    EXPECT_EQ(d88::readFile((dir / dumps[1]).string()), before);
    EXPECT_EQ(names(), (std::set<std::string>{"set.d88", "FILES", "dumps", "patch", "out"}));
}

// An existing PATCH is replaced only with --force, and only if it is a
// patch file: never an original, a folder (a version-1 patch too) or a
// file of other bytes.
TEST_F(PatchTest, ExistingPatchIsReplacedOnlyWhenItIsOne)
{
    makePatch();
    const Bytes first = d88::readFile((dir / "patch").string());
    RunResult result = patch({"make", "set.d88", "FILES", "-o", "patch", "--title", "Second"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, console("d88patch: patch exists (--force replaces it)\n"));
    EXPECT_EQ(d88::readFile((dir / "patch").string()), first);

    result = patch({"make", "set.d88", "FILES", "-o", "patch", "--title", "Second", "--force"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(contentAt("patch")["title"], "Second");
    EXPECT_EQ(names(), (std::set<std::string>{"set.d88", "FILES", "dumps", "patch"}));

    d88::writeFile((dir / "notes.txt").string(), Bytes{'h', 'i'});
    const auto contents = [&](const std::string& target) {
        return fs::is_directory(dir / target) ? tree(target) : Files{{"", d88::readFile((dir / target).string())}};
    };
    for (const std::string target : {"set.d88", "dumps", "notes.txt"}) {
        SCOPED_TRACE(target);
        const Files before = contents(target);
        result = patch({"make", "set.d88", "FILES", "-o", target, "--force"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err,
                  console("d88patch: " + target + " is not a d88patch file, so --force does not replace it\n"));
        EXPECT_EQ(contents(target), before);
    }
    EXPECT_EQ(names(), (std::set<std::string>{"set.d88", "FILES", "dumps", "patch", "notes.txt"}));
}

TEST_F(PatchTest, BadCommandLinesPrintUsage)
{
    makePatch();
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"fix", "patch"},
        {"make", "set.d88", "-o", "p2"},
        {"make", "set.d88", "FILES"},
        {"make", "set.d88", "FILES", "-o", "p2", "--dry-run"},
        {"make", "set.d88", "FILES", "-o", "p2", "--title"},
        {"apply", "patch", "-o", "out"},
        {"apply", "patch", dumps[1], "-o", "out", "--grow"},
        {"apply", "patch", dumps[1], "-o", "out", "-o", "out2"},
        {"show"},
        {"show", "patch", "--force"},
        {"show", "patch", "-x"},
        {"show", "patch", "--release", "1"},
        {"apply", "patch", dumps[1], "-o", "out", "--author", "A"},
        {"make", "set.d88", "FILES", "-o", "p2", "--json"},
        {"make", "set.d88", "FILES", "-o", "p2", "--notes"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const RunResult result = patch(args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        // The problem on its first line, the usage after it.
        const std::string err = Program::patcher().fromConsole(result.err);
        EXPECT_EQ(err.rfind("d88patch: ", 0), 0u) << err;
        EXPECT_EQ(err.find("\nUsage: d88patch make ORIGINAL.d88... FOLDER -o PATCH"), err.find('\n')) << err;
    }
    EXPECT_EQ(names(), (std::set<std::string>{"set.d88", "FILES", "dumps", "patch"}));
}

// Options stand anywhere (--help and --version: HelpVersionTest).
TEST_F(PatchTest, OptionsStandAnywhere)
{
    const RunResult made = patch({"-o", "patch", "make", "--title", "T", "set.d88", "FILES"});
    EXPECT_EQ(made.status, 0) << made.err;
    const RunResult shown = patch({"show", "patch"});
    EXPECT_EQ(shown.out.rfind(console("title: T\n"), 0), 0u) << shown.out;
}

// The title is stored as UTF-8; a command line that is not is refused.
TEST_F(PatchTest, TitleIsStoredAsUtf8)
{
    if (Program::patcher().windows)
        GTEST_SKIP() << "on Windows the title comes in the ANSI code page, which the test cannot choose";
    RunResult result = patch({"make", "set.d88", "FILES", "-o", "patch", "--title", "\xff title"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "d88patch: the --title text is not valid text of the command line's encoding (UTF-8)\n");
    EXPECT_FALSE(fs::exists(dir / "patch"));

    const std::string title = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \"v1\"";  // 日本語 "v1"
    result = patch({"make", "set.d88", "FILES", "-o", "patch", "--title", title});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(contentAt("patch")["title"], title);
    EXPECT_EQ(patch({"show", "patch"}).out.rfind("title: " + title + "\n", 0), 0u);
}

// The release, the authors and the notes are stored, and show prints them
// first; show --json prints the whole patch, each delta as its size.
TEST_F(PatchTest, TextsAreStoredAndShownFirst)
{
    d88::writeFile((dir / "readme.txt").string(), Bytes{'L', 'i', 'n', 'e', ' ', '1', '\r', '\n', '\n', 'E', 'n', 'd'});
    makePatch({"--title", "T", "--release", "1.0", "--author", "Ann", "--author", "Bob", "--notes", "readme.txt"});
    const nlohmann::ordered_json content = contentAt("patch");
    EXPECT_EQ(withoutDeltas(content), expectedContent({"T", "1.0", {"Ann", "Bob"}, "Line 1\r\n\nEnd"}, false, original,
                                                      changed));
    RunResult result = patch({"show", "patch"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.rfind(console("title: T\nrelease: 1.0\nauthors: Ann, Bob\nnotes:\n  Line 1\n\n  End\n"
                                       "grow: no\nneeds disks A, B, C\n"),
                               0),
              0u)
        << result.out;

    result = patch({"show", "patch", "--json"});
    EXPECT_EQ(result.status, 0) << result.err;
    nlohmann::ordered_json expected = withoutDeltas(content);
    for (size_t i = 0; i < expected["files"].size(); ++i)
        expected["files"][i]["delta"] = content["files"][i]["delta"].get_binary().size();
    nlohmann::ordered_json shown = {{"format", "d88patch"}, {"version", 2}};
    for (const auto& item : expected.items())
        shown[item.key()] = item.value();
    EXPECT_EQ(result.out, console(shown.dump(2) + "\n"));
}

// Texts that apply would refuse are refused by make as command-line
// errors, with the same figures, before anything is written.
TEST_F(PatchTest, TextsBeyondTheLimitsAreCommandLineErrors)
{
    d88::writeFile((dir / "latin1.txt").string(), Bytes{'c', 'a', 'f', 0xE9});
    d88::writeFile((dir / "long.txt").string(), Bytes(65537, 'x'));
    d88::writeFile((dir / "full.txt").string(), Bytes(65536, 'x'));
    std::vector<std::string> manyAuthors;
    for (int i = 0; i < 65; ++i)
        manyAuthors.insert(manyAuthors.end(), {"--author", "A"});
    const struct {
        std::vector<std::string> options;
        std::string err;
    } cases[] = {
        {{"--notes", "latin1.txt"}, "d88patch: the notes are not UTF-8 text\n"},
        {{"--notes", "long.txt"}, "d88patch: the notes are longer than 65,536 bytes\n"},
        {{"--title", std::string(1025, 't')}, "d88patch: the title is longer than 1,024 bytes\n"},
        {{"--release", std::string(1025, 'r')}, "d88patch: the release is longer than 1,024 bytes\n"},
        {{"--author", std::string(1025, 'a')}, "d88patch: an author is longer than 1,024 bytes\n"},
        {manyAuthors, "d88patch: more than 64 authors\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        std::vector<std::string> args = {"make", "set.d88", "FILES", "-o", "patch"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const RunResult result = patch(args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, console(c.err));
        EXPECT_FALSE(fs::exists(dir / "patch"));
    }
    const RunResult missing = patch({"make", "set.d88", "FILES", "-o", "patch", "--notes", "none.txt"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(isLineWithReason(missing.err, "d88patch: cannot read none.txt"));
    // At every limit at once, a patch is made, and show and apply read it.
    std::vector<std::string> atTheLimits = {"--notes", "full.txt", "--release", std::string(1024, 'r'), "--title",
                                            std::string(1024, 't')};
    // (The most authors, one of them the longest: a Windows command line
    // holds at most 32,767 characters.)
    atTheLimits.insert(atTheLimits.end(), {"--author", std::string(1024, 'a')});
    for (int i = 1; i < 64; ++i)
        atTheLimits.insert(atTheLimits.end(), {"--author", "A" + std::to_string(i)});
    makePatch(atTheLimits);
    const RunResult shown = patch({"show", "patch"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    const RunResult applied = apply({"patch"}, dumps, "out");
    EXPECT_EQ(applied.status, 0) << applied.err;
    EXPECT_EQ(applied.err, "");
    EXPECT_EQ(extract({"out/diskA.d88", "out/diskB.d88", "out/diskC.d88", dumps[3], dumps[4]}), edited);
}

// A version-1 patch folder, as an earlier d88patch made it, still shows and
// applies.
TEST_F(PatchTest, VersionOneFolderStillApplies)
{
    writeFolderPatch();
    RunResult result = patch({"show", "patch"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.rfind(console("title: (none)\n" + std::string(noTexts) + "grow: no\nneeds disks A, B, C\n"), 0),
              0u)
        << result.out;
    result = apply({"patch"}, dumps, "out");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(extract({"out/diskA.d88", "out/diskB.d88", "out/diskC.d88", dumps[3], dumps[4]}), edited);
    EXPECT_EQ(nlohmann::json::parse(patch({"show", "patch", "--json"}).out).value("version", 0), 1);
}

// A patch is known by its bytes: a version-1 patch.zip must be unzipped
// first; a patch that cannot be read is named with the system's reason.
TEST_F(PatchTest, PatchThatIsNoPatchIsNamed)
{
    d88::writeFile((dir / "patch.zip").string(), Bytes{'P', 'K', 3, 4});
    for (const std::string command : {"show", "apply"}) {
        std::vector<std::string> args = {command, "patch.zip"};
        if (command == "apply")
            args.insert(args.end(), {dumps[1], "-o", "out"});
        RunResult result = patch(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, console("d88patch: the patch is damaged: it is a ZIP file, not a d88patch file (a "
                                      "version-1 patch.zip holds the folder patch/: unzip it and give the folder)\n"));
        args[1] = "missing";
        result = patch(args);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(isLineWithReason(result.err, "d88patch: cannot read missing"));
    }
    EXPECT_FALSE(fs::exists(dir / "out"));
}

}  // namespace

}  // namespace patch_testing
