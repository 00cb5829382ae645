// The built executable, run in a temporary folder: console output byte for
// byte, exit status, and every file it writes.
#include "D88Builder.h"
#include "ExpectedConsole.h"
#include "TestSupport.h"
#include "TitleDisk.h"

#include <gtest/gtest.h>

#include <cstdio>

using d88::Bytes;
using d88::TitleDisk;
using testing_support::Extractor;
using testing_support::RunResult;
using testing_support::TempDir;
using d88::filesIn;

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, Bytes>;

// What the extractor prints for a disk laid out by the title-disk builder.
std::string consoleFor(const TitleDisk& disk)
{
    // A system disk has its heading and the sound driver's line ahead of its files, a data disk
    // only a heading with its number.
    std::string text = disk.isSystem() ? expected::systemDisk + expected::soundDriver : expected::dataDisk(disk.number());
    const d88::TitleLayout layout = d88::layOut(disk);
    for (size_t i = 0; i < disk.files.size(); ++i) {
        const d88::Position& p = layout.starts[i];
        // A file of length 0 gets its line as well, even where the extractor writes no file for
        // it.
        text += expected::fileLine(disk.fileName(i), p.track, p.sector, p.offset, static_cast<int>(disk.files[i].size()));
    }
    return text;
}

// Disks are taken in order and a later one takes over a name already used, as happens when the
// extractor writes them one after the other into the same folder.
Files filesFor(const std::vector<TitleDisk>& disks)
{
    Files files;
    for (const TitleDisk& disk : disks)
        for (auto& [name, bytes] : d88::expectedFiles(disk))
            files[name] = bytes;
    return files;
}

// The image goes into one temporary folder and the program runs in another, so a listing of the
// second shows only what the run made. Expected console text is written with \n and passes through
// console() before it is compared with the program's raw output.
class EndToEndTest : public ::testing::Test {
protected:
    // Tests that run the extractor twice give each image its own name.
    std::string writeD88(const Bytes& bytes, const std::string& name = "disk.d88")
    {
        const std::string path = (input / name).string();
        d88::writeFile(path, bytes);
        return path;
    }
    RunResult run(const std::vector<std::string>& args) { return extractor.run(args, work.path()); }
    std::string console(const std::string& text) const { return extractor.console(text); }
    std::string header() const { return console("\n[] -> FILES\n"); }

    const Extractor& extractor = Extractor::get();
    TempDir input;
    TempDir work;
};

TEST_F(EndToEndTest, NoArgumentsPrintsUsage)
{
    const RunResult result = run({});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, console("Usage: " + extractor.invocationName() + " [d88file] [-d]\n"));
    // The arguments are checked before the folder FILES is made, so a run without any leaves no
    // trace.
    EXPECT_TRUE(fs::is_empty(work.path()));
}

TEST_F(EndToEndTest, MissingFileCannotBeOpened)
{
    const RunResult result = run({(input / "absent.d88").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, console(expected::openFailed));
    // The same order holds for the input: if it cannot be opened, neither the heading nor the
    // folder appears.
    EXPECT_FALSE(fs::exists(work / "FILES"));
}

// A folder, or a pipe that cannot be seeked, is no D88 file: it cannot be
// opened, rather than being taken for a file without images.
TEST_F(EndToEndTest, InputThatIsNoSeekableFileCannotBeOpened)
{
    if (extractor.windows)
        GTEST_SKIP() << "pipes given as /dev/stdin are a POSIX facility";
    const std::string d88 = writeD88(d88::build(d88::titleImage(d88::randomDisk(3, {100}))));
    const std::string exe = extractor.program;
    // The last argument of each command is the folder or the image, which tells the two cases
    // apart in a failure message. In the second the shell binds $0 to the program and $1 to the
    // image.
    for (const std::vector<std::string>& argv :
         {std::vector<std::string>{exe, input.path().string()},
          {"/bin/sh", "-c", "cat \"$1\" | \"$0\" /dev/stdin", exe, d88}}) {
        const RunResult result = testing_support::runProcess(argv, work.path());
        EXPECT_EQ(result.status, 1) << argv.back();
        EXPECT_EQ(result.out, "") << argv.back();
        EXPECT_EQ(result.err, console(expected::openFailed)) << argv.back();
        EXPECT_FALSE(fs::exists(work / "FILES")) << argv.back();
    }
}

// No image holds a disk of the title: the header, then that said at the end.
TEST_F(EndToEndTest, FileWithNoImagesSaysItHoldsNoDisk)
{
    const std::string path = writeD88({});
    // The message is expected in Shift-JIS, so the text of this source is converted before it is
    // compared.
    const std::string said = console(testing_support::sjis(path + "にはこのタイトルのディスクがありません.\n"));
    RunResult result = run({path});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, header());
    EXPECT_EQ(result.err, said);
    // Unlike a file that cannot be opened, one without images gets as far as the heading and the
    // folder, which then stays empty.
    EXPECT_TRUE(fs::is_directory(work / "FILES"));
    EXPECT_TRUE(fs::is_empty(work / "FILES"));

    result = run({path, "-d"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, console("\n[]\n"));
    EXPECT_EQ(result.err, said);
}

// The option is "-d" exactly, in second place; later arguments are ignored.
TEST_F(EndToEndTest, OnlyAnExactDashDWritesIntoTheWorkingDirectory)
{
    const TitleDisk disk = d88::randomDisk(3, {300, 40});
    const std::string path = writeD88(d88::build(d88::titleImage(disk)));
    const Files expected = filesFor({disk});
    const struct {
        std::vector<std::string> extra;
        bool folderMode;
    } cases[] = {{{}, true}, {{"-D"}, true}, {{"-dx"}, true}, {{"x", "-d"}, true}, {{"-d"}, false}, {{"-d", "x"}, false}};
    for (const auto& c : cases) {
        // A new folder for each case, since files left by an earlier one would make the comparison
        // meaningless.
        TempDir dir;
        std::vector<std::string> args = {path};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const RunResult result = extractor.run(args, dir.path());
        const std::string head = c.folderMode ? "\n[] -> FILES\n" : "\n[]\n";
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, console(head + consoleFor(disk)));
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(fs::exists(dir / "FILES"), c.folderMode);
        EXPECT_EQ(filesIn(c.folderMode ? dir / "FILES" : dir.path()), expected);
    }
}

TEST_F(EndToEndTest, SecondRunOverwritesFilesOfTheSameName)
{
    // Both disks have ID byte 4 and so use the letter C. C00 shrinks from 500 to 50 bytes and C01
    // from 600 to 60, so old bytes left at the end would show. The second disk has no C02, and the
    // one from the first run must survive.
    const TitleDisk first = d88::randomDisk(4, {500, 600, 700}, 1);
    const TitleDisk second = d88::randomDisk(4, {50, 60}, 2);
    ASSERT_EQ(run({writeD88(d88::build(d88::titleImage(first)), "first.d88")}).status, 0);
    const RunResult result = run({writeD88(d88::build(d88::titleImage(second)), "second.d88")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, console("\n[] -> FILES\n" + consoleFor(second)));
    Files expected = filesFor({second});
    expected["C02"] = first.files[2];
    EXPECT_EQ(filesIn(work / "FILES"), expected);
}

// A file named FILES in the way: the folder can be neither made nor
// entered, so the files go into the working folder, under the same header;
// the file FILES stays as it was.
TEST_F(EndToEndTest, FileNamedFILESSendsTheFilesIntoTheWorkingFolder)
{
    const TitleDisk disk = d88::randomDisk(3, {300, 40});
    const std::string path = writeD88(d88::build(d88::titleImage(disk)));
    const Bytes inTheWay = {'k', 'e', 'p', 't'};
    d88::writeFile((work / "FILES").string(), inTheWay);
    const RunResult result = run({path});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, console("\n[] -> FILES\n" + consoleFor(disk)));
    EXPECT_EQ(result.err, "");
    Files expected = filesFor({disk});
    expected["FILES"] = inTheWay;
    EXPECT_EQ(filesIn(work.path()), expected);
}

// One disk per ID byte, with the output mode varied along the way rather than each byte being run
// in both modes.
struct RecognitionCase {
    uint8_t idByte;
    bool folderMode;
};

// GoogleTest calls this to describe the parameter in its messages. The conversion to int makes the
// byte print as a number and not as a character.
void PrintTo(const RecognitionCase& c, std::ostream* out)
{
    *out << "ID byte " << int{c.idByte} << (c.folderMode ? ", into FILES" : ", with -d");
}

class RecognitionTest : public EndToEndTest, public ::testing::WithParamInterface<RecognitionCase> {};

TEST_P(RecognitionTest, IdByteDecidesTextAndLetter)
{
    // The sizes cover the sector edges: two whole sectors, one whole sector, an empty file at a
    // boundary, and two sectors plus one byte, which makes the last file start at offset 1.
    const TitleDisk disk = d88::randomDisk(GetParam().idByte, {512, 256, 0, 513, 20});
    const std::string path = writeD88(d88::build(d88::titleImage(disk)));
    std::vector<std::string> args = {path};
    if (!GetParam().folderMode)
        args.push_back("-d");
    const RunResult result = run(args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, console((GetParam().folderMode ? "\n[] -> FILES\n" : "\n[]\n") + consoleFor(disk)));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(filesIn(GetParam().folderMode ? work / "FILES" : work.path()), filesFor({disk}));
}

// The values take in 2 to 7, so both ends of the data disks' range have a neighbour outside it,
// and the two extremes of a byte, 0 and 255.
INSTANTIATE_TEST_SUITE_P(IdBytes, RecognitionTest,
                         ::testing::Values(RecognitionCase{3, true}, RecognitionCase{4, false}, RecognitionCase{5, true},
                                           RecognitionCase{6, false}, RecognitionCase{2, true}, RecognitionCase{7, false},
                                           RecognitionCase{0, true}, RecognitionCase{255, false}),
                         [](const ::testing::TestParamInfo<RecognitionCase>& param) {
                             // GoogleTest wants unique names made of letters, digits and
                             // underscores, such as Id3Folder.
                             return "Id" + std::to_string(param.param.idByte) + (param.param.folderMode ? "Folder" : "Here");
                         });

TEST_F(EndToEndTest, SystemDiskWithoutItsSecondTableStops)
{
    const TitleDisk disk = d88::randomDisk(0, {100, 200});
    d88::Image image = d88::titleImage(disk);
    // Removes sector 1 of track 48 and leaves the track itself in place.
    image.tracks[48].sectors.erase(image.tracks[48].sectors.begin());
    const RunResult result = run({writeD88(d88::build(image))});
    EXPECT_EQ(result.status, 1);
    // The heading for a system disk is already out when the second table fails, but the sound
    // driver's line and the file lines are not.
    EXPECT_EQ(result.out, console("\n[] -> FILES\n" + expected::systemDisk));
    EXPECT_EQ(result.err, console(expected::directoryFailed));
    EXPECT_TRUE(filesIn(work / "FILES").empty());
}

TEST_F(EndToEndTest, FailedDiskStopsTheRunAndKeepsEarlierFiles)
{
    const TitleDisk first = d88::randomDisk(3, {100, 200});
    const TitleDisk third = d88::randomDisk(5, {300});
    d88::Image broken = d88::titleImage(d88::randomDisk(4, {10}));
    // Without track 0 the second disk has no table, so not even a heading is printed for it, and
    // the third, though intact, is not reached.
    broken.tracks.erase(0);
    const RunResult result =
        run({writeD88(d88::build({d88::titleImage(first), broken, d88::titleImage(third)})), "-d"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, console("\n[]\n" + consoleFor(first)));
    EXPECT_EQ(result.err, console(expected::directoryFailed));
    EXPECT_EQ(filesIn(work.path()), filesFor({first}));
}

TEST_F(EndToEndTest, SecondSystemDiskReplacesTheFirstOnesFiles)
{
    // ID bytes 0 and 2 both give a system disk, so the two share the names PROG, A00 and A01. The
    // second lists only two files, which leaves A02 from the first.
    const TitleDisk first = d88::randomDisk(0, {100, 200, 300}, 1);
    const TitleDisk second = d88::randomDisk(2, {400, 500}, 2);
    const RunResult result = run({writeD88(d88::build(d88::titleImages({first, second})))});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, console("\n[] -> FILES\n" + consoleFor(first) + consoleFor(second)));
    Files expected = filesFor({second});
    expected["A02"] = first.files[2];
    EXPECT_EQ(filesIn(work / "FILES"), expected);
}

// A write that fails partway (here: a file size limit of 10,000 bytes) names
// the file, leaves none of it behind, goes on with the next file, and the run
// ends with status 1.
TEST_F(EndToEndTest, FileCutShortByAFailedWriteIsRemovedAndReported)
{
    if (extractor.windows)
        GTEST_SKIP() << "file size limits are a POSIX facility";
    const TitleDisk disk = d88::randomDisk(0, {100, 20000, 300});
    testing_support::RunLimits limits;
    // PROG and the 20,000 bytes of A01 go over this limit, while A00 and A02 fit.
    limits.fileSize = 10000;
    const RunResult result = extractor.run({writeD88(d88::build(d88::titleImage(disk)))}, work.path(), limits);
    EXPECT_EQ(result.status, 1);
    // The line of a file is printed whether or not writing it succeeds, so standard output is the
    // same as for a good run. The failures show only on standard error, in the order of the files,
    // and in the status.
    EXPECT_EQ(result.out, console(header() + consoleFor(disk)));
    EXPECT_EQ(result.err, console(expected::fileNotWritten("PROG") + expected::fileNotWritten("A01")));
    Files expected = filesFor({disk});
    // Neither name may exist afterwards, not even as a file cut off at the limit.
    expected.erase("PROG");
    expected.erase("A01");
    EXPECT_EQ(filesIn(work / "FILES"), expected);
}

TEST_F(EndToEndTest, FiveDiskSetComesOutByteForByte)
{
    const std::vector<TitleDisk> disks = d88::sampleSet(20261222, 0.5);
    std::string console_text = "\n[] -> FILES\n";
    for (const TitleDisk& disk : disks)
        console_text += consoleFor(disk);
    const RunResult result = run({writeD88(d88::build(d88::titleImages(disks)))});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, console(console_text));
    EXPECT_EQ(result.err, "");
    const Files written = filesIn(work / "FILES");
    // PROG and the listed files of the five disks, 210 in all. The listing is keyed by name, so
    // the count also shows that no two disks share one.
    EXPECT_EQ(written.size(), 1 + 36 + 12 + 27 + 50 + 84u);
    EXPECT_EQ(written, filesFor(disks));
}

}  // namespace
