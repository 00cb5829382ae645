// d88patch's refusals: exit status 2 with the file or disk named, and
// nothing written. A damaged patch is refused by show and apply alike.
#include "PatchFixture.h"
#include "TitleDisk.h"

#include <gtest/gtest.h>

#include <functional>

using testing_support::Program;
using testing_support::RunResult;

namespace patch_testing {

namespace {

// d88patch run with args refuses with err, then "nothing written", prints
// nothing on standard output and leaves the working folder as it was.
void expectRefused(PatchFixture& fixture, const std::vector<std::string>& args, const std::string& err)
{
    const std::string expectedErr = fixture.console(err + "d88patch: nothing written\n");
    // Taken after the case's preparations, so what those made does not count as written by the
    // run.
    const std::set<std::string> before = fixture.names();
    const RunResult result = fixture.patch(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, expectedErr);
    EXPECT_EQ(fixture.names(), before);
}

struct MakeRefusal {
    std::string what;
    // Prepares the working folder; returns make's arguments before "-o patch".
    std::function<std::vector<std::string>(PatchFixture&)> setUp;
    // A function, called after setUp, because some lines depend on what is then in the folder or
    // on the fixture's bytes.
    std::function<std::string(PatchFixture&)> err;  // on standard error, before "d88patch: nothing written"
};

class MakeRefusalTest : public PatchFixture, public ::testing::WithParamInterface<MakeRefusal> {};

std::vector<MakeRefusal> makeRefusals()
{
    // One line for each disk that is missing, listing the files of FILES that belong to it.
    const auto noDisk = [](const std::string& names, const std::string& disk) {
        return "d88patch: " + names + ": no D88 file given holds " + disk +
               "; hand a folder with the files of the disks given only\n";
    };
    return {
        {"a file of a disk no original holds",
         [](PatchFixture& f) { return std::vector<std::string>{f.dumps[1], f.dumps[2], "FILES"}; },
         [=](PatchFixture&) {
             // Only disks B and C are given, so the files of A, D and E have no disk to go to.
             // Unchanged files count too: none of D00..D49 is edited.
             return noDisk("A00..A35, PROG", "system disk (A)") + noDisk("D00..D49", "data disk 3 (D)") +
                    noDisk("E00..E83", "data disk 4 (E)");
         }},
        {"a changed file of a disk two images hold",
         [](PatchFixture& f) { return std::vector<std::string>{"set.d88", f.dumps[1], "FILES"}; },
         [](PatchFixture&) {
             // Images are counted from 0, so set.d88's image 1 is its second, disk B, which
             // dumps[1] holds again. Of that disk's files only the changed ones are named.
             return std::string("d88patch: B02..B03: set.d88's image 1, dumps/diskB.d88's image 0 all carry data "
                                "disk 1 (B), so which one they belong to is unknown; give one D88 file of each "
                                "disk\n");
         }},
        {"a short file on a disk the patch changes",
         [](PatchFixture& f) {
             // The second sector of B07 ends after 10 bytes.
             std::vector<d88::Image> images = f.images;
             // layOut tells where each file begins on the disk; index 7 is B07, as the files are
             // counted from B00.
             const d88::Position start = d88::layOut(d88::bundledSampleSet()[1]).starts[7];
             // Sectors are counted from 1 and there are 18 to a track, so track * 18 + sector,
             // read as a count from 0, is the next sector. Track 2, sector 18 gives 54, which is
             // index 0 of track 3; track 2, sector 5 gives 41, which is index 5 of track 2.
             const int sector = start.track * 18 + start.sector;  // the next one, counted from 0
             images[1].tracks[sector / 18].sectors[static_cast<size_t>(sector % 18)].data.resize(10);
             // Replaces the set.d88 that SetUp wrote; the dumps stay whole.
             f.writeImages("set.d88", images);
             return std::vector<std::string>{"set.d88", "FILES"};
         },
         [](PatchFixture&) {
             // B07 is not edited itself; it is refused because B02 and B03 lie on the same disk.
             return std::string("d88patch: set.d88: image 1, data disk 1 (B): B07: short on the disk, which the "
                                "patch changes; make the patch on a dump without damage\n");
         }},
        {"an unreadable file on a disk the patch changes",
         [](PatchFixture& f) {
             // The first sector of B05 is missing.
             std::vector<d88::Image> images = f.images;
             const d88::Position start = d88::layOut(d88::bundledSampleSet()[1]).starts[5];
             std::vector<d88::Sector>& sectors = images[1].tracks[start.track].sectors;
             // start.sector counts from 1, the vector from 0. The sector is taken out altogether,
             // where the case above only shortens one.
             sectors.erase(sectors.begin() + start.sector - 1);
             f.writeImages("set.d88", images);
             return std::vector<std::string>{"set.d88", "FILES"};
         },
         [](PatchFixture&) {
             // B04 ends in that sector, unless B05 starts at its beginning.
             const std::string where = "d88patch: set.d88: image 1, data disk 1 (B): ";
             const std::string advice = " on the disk, which the patch changes; make the patch on a dump without "
                                        "damage\n";
             // Files may follow each other within a sector. A start offset other than 0 means that
             // B04's last bytes lie in the missing sector, so B04 is reported too, and its line
             // comes before B05's.
             const bool shared = d88::layOut(d88::bundledSampleSet()[1]).starts[5].offset != 0;
             return (shared ? where + "B04: short" + advice : "") + where + "B05: unreadable" + advice;
         }},
        {"what d88repack refuses",
         [](PatchFixture& f) {
             // More than the disk has room for. edited is changed first and then written over
             // FILES, since make reads the folder.
             f.edited["C05"].resize(f.edited["C05"].size() + 5000, 1);
             f.writeFolder("FILES", f.edited);
             return std::vector<std::string>{"set.d88", "FILES"};
         },
         [](PatchFixture& f) {
             std::string err;
             // The expected lines come from the repack library run on the same folder, so the test
             // checks that make passes them on, not how they are worded. Only the "no room" lines
             // are wanted.
             for (const std::string& line : f.repackLines("set.d88", "FILES"))
                 if (line.find(" no room: ") != std::string::npos)
                     err += "d88patch: set.d88: " + line + "\n";
             return err;
         }},
        {"nothing changed",
         [](PatchFixture& f) {
             // Puts the original bytes back over the four edited files.
             f.writeFolder("FILES", f.original);
             return std::vector<std::string>{"set.d88", "FILES"};
         },
         [](PatchFixture&) {
             return std::string("d88patch: nothing to patch: every file of FILES is as d88extract writes it from "
                                "the D88 files given\n");
         }},
        {"an original that holds no disk of the title",
         [](PatchFixture& f) {
             d88::TitleDisk blank;
             // The only member set; the rest of the disk is as TitleDisk makes it by default.
             // set.d88 beside it is complete, so blank.d88 is the sole reason to refuse.
             blank.idByte = 4;
             f.writeImages("blank.d88", {d88::titleImage(blank)});
             return std::vector<std::string>{"set.d88", "blank.d88", "FILES"};
         },
         [](PatchFixture&) { return std::string("d88patch: blank.d88 holds no disk of this title\n"); }},
    };
}

void PrintTo(const MakeRefusal& refusal, std::ostream* out)
{
    *out << refusal.what;
}

TEST_P(MakeRefusalTest, NamesItAndWritesNothing)
{
    const MakeRefusal& refusal = GetParam();
    // setUp returns just the inputs; the command goes before them and the output after. err is
    // asked for last, when setUp has finished with the folder.
    std::vector<std::string> args = refusal.setUp(*this);
    args.insert(args.begin(), "make");
    args.insert(args.end(), {"-o", "patch"});
    expectRefused(*this, args, refusal.err(*this));
}

INSTANTIATE_TEST_SUITE_P(Refused, MakeRefusalTest, ::testing::ValuesIn(makeRefusals()),
                         [](const ::testing::TestParamInfo<MakeRefusal>& param) {
                             // Google Test wants names that are unique and made of letters, digits
                             // and underscores, so each case's what must stay distinct.
                             return testing_support::testName(param.param.what);
                         });

struct ApplyRefusal {
    std::string what;
    // Prepares the working folder; returns apply's D88 files.
    std::function<std::vector<std::string>(PatchFixture&)> setUp;
    std::function<std::string(PatchFixture&)> err;  // before "d88patch: nothing written"
};

class ApplyRefusalTest : public PatchFixture, public ::testing::WithParamInterface<ApplyRefusal> {};

std::vector<ApplyRefusal> applyRefusals()
{
    // The dumps are disks A to E in order, and the patch changes files on A, B and C, so those
    // three are what apply needs.
    return {
        {"a changed file whose disk no dump holds",
         [](PatchFixture& f) { return std::vector<std::string>{f.dumps[0], f.dumps[1], f.dumps[3]}; },
         [](PatchFixture&) {
             return std::string("d88patch: the patch changes C05, but no D88 file given holds data disk 2 (C)\n");
         }},
        {"a changed file whose disk two images hold",
         [](PatchFixture& f) {
             // The copy gets another file name, or the clash of names would be the reason to
             // refuse, as in a case below.
             fs::copy_file(f.dir / f.dumps[1], f.dir / "dumps" / "diskB-copy.d88");
             return std::vector<std::string>{f.dumps[0], f.dumps[1], f.dumps[2], "dumps/diskB-copy.d88"};
         },
         [](PatchFixture&) {
             return std::string("d88patch: B02..B03: dumps/diskB.d88's image 0, dumps/diskB-copy.d88's image 0 all "
                                "carry data disk 1 (B), so which one they belong to is unknown; give one D88 file "
                                "of each disk\n");
         }},
        {"a file that holds neither the original nor the patched bytes",
         [](PatchFixture& f) {
             std::vector<d88::TitleDisk> disks = d88::bundledSampleSet();
             // One byte shorter than the original C05, 3,720 instead of 3,721, so it matches
             // neither digest the patch lists.
             disks[2].files[5].pop_back();
             // The whole set is dumped again and one image taken, so that it gets the name redump
             // gives the third disk, as in the file it replaces.
             f.writeImages(f.dumps[2], {redump(d88::titleImages(disks))[2]});
             return std::vector<std::string>{f.dumps[0], f.dumps[1], f.dumps[2]};
         },
         [](PatchFixture& f) {
             Bytes other = f.original["C05"];
             other.pop_back();
             return "d88patch: dumps/diskC.d88: C05 is " + digestWords(other) +
                    ", neither the original the patch replaces, " + digestWords(f.original["C05"]) +
                    ", nor the patched file, " + digestWords(f.changed["C05"]) + "\n";
         }},
        {"a partly applied patch",
         [](PatchFixture& f) {
             // The patch is applied for real, then the patched A and B are given together with the
             // C that still holds the original.
             EXPECT_EQ(f.patch({"apply", "patch", f.dumps[0], f.dumps[1], f.dumps[2], "-o", "out"}).status, 0);
             return std::vector<std::string>{"out/diskA.d88", "out/diskB.d88", f.dumps[2]};
         },
         [](PatchFixture&) {
             return std::string("d88patch: the patch is partly applied: B02..B03, PROG hold the patched bytes, "
                                "C05 holds the original ones\n");
         }},
        {"dumps of the same file name",
         [](PatchFixture& f) {
             fs::create_directory(f.dir / "other");
             fs::copy_file(f.dir / f.dumps[2], f.dir / "other" / "diskC.d88");
             return std::vector<std::string>{f.dumps[0], f.dumps[1], f.dumps[2], "other/diskC.d88"};
         },
         [](PatchFixture&) {
             return std::string("d88patch: dumps/diskC.d88 and other/diskC.d88 have the same file name, which "
                                "their copies would both take\n");
         }},
        {"a dump that holds no disk of the title",
         [](PatchFixture& f) {
             d88::TitleDisk blank;
             blank.idByte = 4;
             f.writeImages("blank.d88", {d88::titleImage(blank)});
             return std::vector<std::string>{f.dumps[0], f.dumps[1], f.dumps[2], "blank.d88"};
         },
         [](PatchFixture&) { return std::string("d88patch: blank.d88 holds no disk of this title\n"); }},
    };
}

void PrintTo(const ApplyRefusal& refusal, std::ostream* out)
{
    *out << refusal.what;
}

TEST_P(ApplyRefusalTest, NamesItAndWritesNothing)
{
    const ApplyRefusal& refusal = GetParam();
    // Comes before setUp, since one case applies the patch there.
    makePatch();
    std::vector<std::string> args = refusal.setUp(*this);
    args.insert(args.begin(), {"apply", "patch"});
    // Not out, which the partly applied case has already filled.
    args.insert(args.end(), {"-o", "patched"});
    expectRefused(*this, args, refusal.err(*this));
}

INSTANTIATE_TEST_SUITE_P(Refused, ApplyRefusalTest, ::testing::ValuesIn(applyRefusals()),
                         [](const ::testing::TestParamInfo<ApplyRefusal>& param) {
                             return testing_support::testName(param.param.what);
                         });

// A version-1 patch folder that is not what it claims: show and apply
// refuse it before anything else. (A patch file's damage: PatchFileTest.cpp.)
struct Damage {
    std::string what;
    std::function<void(PatchFixture&)> spoil;  // on the folder "patch"
    // Empty where the line needs digests that only a running test has.
    std::string damage;                         // after "d88patch: the patch is damaged: "
};

// Damage, damages and PrintTo have namesakes in PatchFileTest.cpp; the unnamed namespace of each
// file keeps the two sets apart.
class DamagedPatchTest : public PatchFixture, public ::testing::WithParamInterface<Damage> {};

// Replaces the first from in patch.json with to.
std::function<void(PatchFixture&)> edit(const std::string& from, const std::string& to)
{
    return [=](PatchFixture& f) {
        const fs::path json = f.dir / "patch" / "patch.json";
        std::string text = testing_support::readText(json);
        // The first match counts: the sha256 edit reaches files[0].original, as its expected line
        // says, since that member comes before all others with a hash.
        const size_t at = text.find(from);
        // Text that is no longer in patch.json fails the test, where otherwise an undamaged patch
        // would be run.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        d88::writeFile(json.string(), Bytes(text.begin(), text.end()));
    };
}

std::function<void(PatchFixture&)> writeIn(const std::string& name, const Bytes& bytes)
{
    return [=](PatchFixture& f) { d88::writeFile((f.dir / "patch" / name).string(), bytes); };
}

std::vector<Damage> damages()
{
    // Valid in every member, so that the empty list of files is the only thing wrong.
    const std::string none = "{\"format\": \"d88patch\", \"version\": 1, \"title\": \"\", \"grow\": false, "
                             "\"files\": [], \"unchanged\": []}";
    return {
        {"no patch.json", [](PatchFixture& f) { fs::remove(f.dir / "patch" / "patch.json"); },
         "it holds no patch.json"},
        {"JSON that does not parse", edit("\"grow\": false,", "\"grow\": false"), "patch.json is not JSON"},
        {"another format", edit("\"d88patch\"", "\"xdelta\""),
         "patch.json is not a d88patch patch (its format is not \"d88patch\")"},
        {"an unknown version", edit("\"version\": 1", "\"version\": 2"),
         "patch.json is of a version this d88patch does not know (it knows version 1)"},
        {"a member of another type", edit("\"grow\": false", "\"grow\": \"no\""),
         "in patch.json, grow is not true or false"},
        {"a missing member", edit("\"title\": \"\",", ""), "in patch.json, title is missing"},
        {"a size that is no whole number", edit("\"size\": 14562", "\"size\": -1"),
         "in patch.json, files[0].original.size is not a whole number of bytes"},
        {"a hash that is not lowercase hex", edit("\"sha256\": \"", "\"sha256\": \"X"),
         "in patch.json, files[0].original.sha256 is not a SHA-256 in lowercase hex"},
        {"a name d88extract never gives", edit("\"name\": \"A00\"", "\"name\": \"A\\u0007\""),
         "\"A\\x07\" in patch.json is not a name d88extract gives a file"},
        {"a name listed twice", edit("\"name\": \"A00\"", "\"name\": \"C05\""), "C05 is listed twice in patch.json"},
        {"no changed file", writeIn("patch.json", Bytes(none.begin(), none.end())),
         "patch.json lists no file that it changes"},
        {"a listed file missing from FILES/", [](PatchFixture& f) { fs::remove(f.dir / "patch" / "FILES" / "C05"); },
         "FILES/C05 is missing"},
        {"a file that is not the patched one",
         [](PatchFixture& f) {
             Bytes bytes = f.changed["C05"];
             bytes.push_back(0);
             d88::writeFile((f.dir / "patch" / "FILES" / "C05").string(), bytes);
         },
         ""},
        {"a file FILES/ holds that is not listed", writeIn("FILES/D00", Bytes{1}),
         "FILES/D00 is not a file patch.json lists"},
        {"a folder in FILES/", [](PatchFixture& f) { fs::create_directory(f.dir / "patch" / "FILES" / "D00"); },
         "FILES/D00 is not a file"},
    };
}

void PrintTo(const Damage& damage, std::ostream* out)
{
    *out << damage.what;
}

TEST_P(DamagedPatchTest, IsRefusedByShowAndApply)
{
    const Damage& damage = GetParam();
    writeFolderPatch();
    damage.spoil(*this);
    std::string words = damage.damage;
    // Only the case of the lengthened C05 leaves its words empty; its sizes and hashes are worked
    // out here from the fixture.
    if (words.empty()) {
        Bytes longer = changed["C05"];
        longer.push_back(0);
        words = "FILES/C05 is " + digestWords(longer) + ", not the patched file patch.json lists, " +
                digestWords(changed["C05"]);
    }
    // The whole of standard error: unlike the refusals above, it has no "nothing written" line.
    const std::string expectedErr = console("d88patch: the patch is damaged: " + words + "\n");
    // show sees all of this damage without a dump, so both commands must print the same line.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"show", "patch"}, {"apply", "patch", dumps[0], dumps[1], dumps[2], "-o", "out"}}) {
        SCOPED_TRACE(args[0]);
        const RunResult result = patch(args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, expectedErr);
    }
    EXPECT_FALSE(fs::exists(dir / "out"));
}

INSTANTIATE_TEST_SUITE_P(Damaged, DamagedPatchTest, ::testing::ValuesIn(damages()),
                         [](const ::testing::TestParamInfo<Damage>& param) {
                             return testing_support::testName(param.param.what);
                         });

// What a shared ZIP brings along beside a version-1 patch is not looked at.
TEST_F(PatchFixture, NamesBesideThePatchAreIgnored)
{
    writeFolderPatch();
    // Taken before the extra files are there, to compare with.
    const RunResult clean = patch({"show", "patch"});
    ASSERT_EQ(clean.status, 0) << clean.err;
    fs::create_directories(dir / "patch" / "__MACOSX" / "FILES");
    d88::writeFile((dir / "patch" / "__MACOSX" / "FILES" / "._B02").string(), Bytes{0});
    d88::writeFile((dir / "patch" / "README.txt").string(), Bytes{'h', 'i'});
    // This one lies within FILES/, where an unlisted D00 is refused; a name such as .DS_Store is
    // passed over.
    d88::writeFile((dir / "patch" / "FILES" / ".DS_Store").string(), Bytes{0});
    const RunResult result = patch({"show", "patch"});
    EXPECT_EQ(result.status, 0) << result.err;
    // The extra files may not change the output, nor give a warning.
    EXPECT_EQ(result.out, clean.out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(patch({"apply", "patch", dumps[0], dumps[1], dumps[2], "-o", "out"}).status, 0);
}

}  // namespace

}  // namespace patch_testing
