// d88info end to end: its report on healthy and damaged images, checked
// against what d88extract really writes for the same image.
#include "D88Builder.h"
#include "ExpectedSums.h"
#include "JsonDocument.h"
#include "TestSupport.h"
#include "TitleDisk.h"

#include <gtest/gtest.h>

using d88::Bytes;
using d88::Image;
using d88::TitleDisk;
using testing_support::Json;
using testing_support::parseJson;
using testing_support::Program;
using testing_support::RunResult;
using testing_support::TempDir;
using d88::filesIn;
using testing_support::isLineWithReason;
using testing_support::runProcess;

namespace fs = std::filesystem;

namespace {

// The sizes put files B00 to B03 at bytes 0, 300, 2300 and 2340 of the file area. B01 therefore
// starts at 300 = 256 + 0x2C, which is sector 2, offset 2C. The damage tests below work out their
// expected losses from these positions, so changing a size or the order here changes their numbers
// too. ID byte 3 gives a data disk whose files carry the letter B; 0 gives a system disk.
TitleDisk dataDisk(uint8_t idByte = 3)
{
    // A fixed seed keeps the contents the same from run to run, so a failure can be repeated.
    std::mt19937 random(11);
    TitleDisk disk;
    disk.idByte = idByte;
    for (size_t size : {300, 2000, 40, 5000})
        disk.files.push_back(d88::randomBytes(random, size));
    return disk;
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own temporary
// folder. A test builds an image in memory, saves it with write(), runs d88info through info() or
// json(), and for damaged images hands the parsed report to expectExtractorAgrees(), which holds
// it against the files d88extract writes.
class D88InfoTest : public ::testing::Test {
protected:
    // The path is the same on each call, so a test that needs several images builds them into one
    // file instead of calling this twice.
    std::string write(const Bytes& bytes)
    {
        const std::string path = (dir / "disk.d88").string();
        d88::writeFile(path, bytes);
        return path;
    }
    // What d88info writes, with the line ends of its platform (CR LF on
    // Windows, each one checked) turned into \n.
    RunResult info(const std::vector<std::string>& args)
    {
        // The program runs inside the test's folder: a relative name is looked up there, and a
        // file it made by a relative name would show up there too.
        RunResult result = d88info.run(args, dir.path());
        result.out = lines(result.out);
        result.err = lines(result.err);
        return result;
    }
    std::string lines(const std::string& console)
    {
        const std::string text = d88info.fromConsole(console);
        // Converting back must give the original bytes. On Windows a bare \n among CR LF ends
        // would come back as CR LF and so differ from the input, which the first conversion alone
        // would hide.
        EXPECT_EQ(d88info.console(text), console) << "a line that does not end as the platform's lines do";
        return text;
    }
    // Standard error must be empty here, so a run that reports an error as well as a document has
    // to call info() and parse the output itself. The expected status is 0 when the files are
    // complete and 2 when the report finds damage.
    Json json(const std::string& path, int expectedStatus)
    {
        const RunResult result = info({"--json", path});
        EXPECT_EQ(result.status, expectedStatus);
        EXPECT_EQ(result.err, "");
        return parseJson(result.out);
    }

    // d88extract on the same file: every file d88info calls readable comes
    // out at the length it gives, with the disk's bytes up to what it calls
    // missing and zeros after; every file it calls unreadable is not made.
    void expectExtractorAgrees(const std::string& path, const Json& report, const TitleDisk& disk)
    {
        // A folder of its own keeps the disk image out of the listing; with -d the extractor
        // writes straight into it.
        TempDir out;
        Program::get().run({path, "-d"}, out.path());
        const auto written = filesIn(out.path());
        std::map<std::string, Bytes> originals;
        for (auto& [name, bytes] : d88::expectedFiles(disk))
            originals[name] = bytes;
        // Only image 0 is compared, so the path must hold a single image built from the given
        // disk.
        const Json& files = report.at("images").at(0).at("titleDisk").at("files");
        for (const Json& file : files) {
            const std::string name = file.at("name").get<std::string>();
            SCOPED_TRACE(name);
            const auto found = written.find(name);
            if (file.at("verdict").get<std::string>() == "unreadable") {
                EXPECT_FALSE(file.at("fileMade").get<bool>());
            }
            // A file can be complete and still not be made: an empty one that starts at a sector
            // boundary. The flag, not the verdict, therefore decides whether a file is looked for.
            if (!file.at("fileMade").get<bool>()) {
                EXPECT_EQ(found, written.end());
                continue;
            }
            // An ASSERT leaves only this helper, not the calling test. It is needed here because
            // the next line dereferences the iterator.
            ASSERT_NE(found, written.end());
            const Bytes& bytes = found->second;
            ASSERT_EQ(static_cast<long long>(bytes.size()), file.at("written").get<long long>());
            const long long missing = file.at("missing").get<long long>();
            // The table's size less the missing bytes is the length of the part that came from the
            // disk. For B01 of 2000 bytes with 1276 missing that is 724 bytes, followed by 1276
            // zeros in the file.
            const size_t fromDisk = static_cast<size_t>(file.at("size").get<long long>() - missing);
            // Guards the iterator arithmetic below, which would run past the end of the written
            // file if the report gave too small a missing count.
            ASSERT_LE(fromDisk, bytes.size());
            EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(fromDisk)),
                      Bytes(originals[name].begin(), originals[name].begin() + static_cast<std::ptrdiff_t>(fromDisk)));
            // The rest of the file, which may be empty, must be zeros: the extractor keeps the
            // length given in the table even where the data has run out.
            EXPECT_EQ(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(fromDisk), bytes.end()),
                      Bytes(bytes.size() - fromDisk, 0));
            // A file that was made is either complete or short, and one missing byte is enough to
            // make it short.
            EXPECT_EQ(file.at("verdict").get<std::string>(), missing == 0 ? "complete" : "short");
        }
    }

    const Program& d88info = Program::info();
    TempDir dir;
};

TEST_F(D88InfoTest, HealthyFiveDiskSet)
{
    const std::vector<TitleDisk> disks = d88::sampleSet(3, 0.2);
    const std::string path = write(d88::build(d88::titleImages(disks)));
    const Json report = json(path, 0);
    ASSERT_EQ(report.at("imageCount").get<long long>(), 5);
    EXPECT_EQ(report.at("status").get<long long>(), 0);
    // Null means that no image stops the extractor; otherwise this is the index of the image where
    // it does.
    EXPECT_TRUE(report.at("extractorStopsAt").is_null());
    for (size_t i = 0; i < disks.size(); ++i) {
        SCOPED_TRACE(i);
        const Json& image = report.at("images").at(i);
        const Json& title = image.at("titleDisk");
        EXPECT_EQ(image.at("name").get<std::string>(), disks[i].name);
        EXPECT_EQ(image.at("mediaType").get<std::string>(), "2D");
        // The disk size of each image but the last must lead exactly to the next header, and that
        // of the last to the end of the file.
        EXPECT_EQ(image.at("diskSizeCheck").get<std::string>(), i + 1 < disks.size() ? "next image" : "end of file");
        EXPECT_TRUE(title.at("tableRead").get<bool>());
        EXPECT_EQ(title.at("kind").get<std::string>(), i == 0 ? "system" : "data");
        EXPECT_EQ(title.at("diskNumber").get<long long>(), static_cast<long long>(i));
        // The sound driver is reported for the system disk alone, so on data disks the key is
        // absent rather than null.
        EXPECT_EQ(title.contains("soundDriver"), i == 0);
        // The expected positions come from the builder's own layout, not from anything d88info or
        // d88extract computes.
        const d88::TitleLayout layout = d88::layOut(disks[i]);
        ASSERT_EQ(title.at("files").size(), disks[i].files.size());
        for (size_t f = 0; f < disks[i].files.size(); ++f) {
            const Json& file = title.at("files").at(f);
            EXPECT_EQ(file.at("track").get<long long>(), layout.starts[f].track);
            EXPECT_EQ(file.at("sector").get<long long>(), layout.starts[f].sector);
            EXPECT_EQ(file.at("offset").get<long long>(), layout.starts[f].offset);
            EXPECT_EQ(file.at("size").get<long long>(), static_cast<long long>(disks[i].files[f].size()));
            EXPECT_EQ(file.at("verdict").get<std::string>(), "complete");
        }
    }
    const RunResult text = info({path});
    EXPECT_EQ(text.status, 0);
    // The line break in front pins the sentence to the start of a line, so it cannot match inside
    // a longer one.
    EXPECT_NE(text.out.find("\nall file tables read, every file complete\n"), std::string::npos);
}

TEST_F(D88InfoTest, MissingSectorInTheMiddleOfAFile)
{
    const TitleDisk disk = dataDisk();
    Image image = d88::titleImage(disk);
    // B01 runs from sector 2 (offset 0x2C) to sector 10; sector 5 is gone.
    image.tracks[1].sectors.erase(image.tracks[1].sectors.begin() + 4);
    const std::string path = write(d88::build(image));
    const Json report = json(path, 2);
    const Json& files = report.at("images").at(0).at("titleDisk").at("files");
    // B00 ends at byte 300, in sector 2, before the gap, so the missing sector must not touch its
    // verdict.
    EXPECT_EQ(files.at(0).at("verdict").get<std::string>(), "complete");
    EXPECT_EQ(files.at(1).at("verdict").get<std::string>(), "short");
    // Sectors 2..4 arrive: 3 * 256 - 0x2C bytes of it.
    EXPECT_EQ(files.at(1).at("missing").get<long long>(), 2000 - (3 * 256 - 0x2C));
    EXPECT_EQ(files.at(1).at("written").get<long long>(), 2000);
    expectExtractorAgrees(path, report, disk);

    const RunResult text = info({path});
    EXPECT_EQ(text.status, 2);
    EXPECT_NE(text.out.find("    B01   trk 01  sec  2  ofs 2C  size   2,000  short: 1,276 of 2,000 bytes not on the disk\n"),
              std::string::npos)
        << text.out;
}

TEST_F(D88InfoTest, ImageCutShortByTheEndOfTheFile)
{
    const TitleDisk disk = dataDisk();
    const Image image = d88::titleImageUpTo(disk, 2);
    // Track 2 keeps 3 sectors and 100 bytes of its fourth.
    const std::string path = write(d88::cutShort(d88::build(image), d88::trackOffset(image, 2) + 3 * 272 + 16 + 100));
    const Json report = json(path, 2);
    const Json& b03 = report.at("images").at(0).at("titleDisk").at("files").at(3);
    EXPECT_EQ(b03.at("verdict").get<std::string>(), "short");
    const long long start = (256 + 0x2C) + 2000 + 40;  // B03's first byte in the file area
    // The file area keeps 18 sectors of track 1, three of track 2 and 100 bytes more: 4608 + 768 +
    // 100 = 5476 bytes. B03 starts at 2340, so 3136 of its bytes are there and 1864 are missing.
    // The 100 bytes of the cut sector count as present.
    EXPECT_EQ(b03.at("missing").get<long long>(), 5000 - (18 * 256 + 3 * 256 + 100 - start));
    expectExtractorAgrees(path, report, disk);
}

// The sums of the whole file and of each image's bytes, the last image's cut
// at the end of the file, as zlib and nettle give them.
TEST_F(D88InfoTest, SumsOfTheFileAndOfEachImage)
{
    const std::vector<Image> images = d88::titleImages(d88::sampleSet(3, 0.2));
    Bytes bytes = d88::build(images);
    bytes = d88::cutShort(bytes, bytes.size() - 5000);
    const std::string path = write(bytes);
    // Serves the whole report and a single image alike, since both carry the three sums under the
    // same keys.
    const auto expectSums = [](const Json& sums, const Bytes& of) {
        const testing_support::ExpectedSums expected = testing_support::expectedSums(of);
        EXPECT_EQ(sums.at("crc32").get<std::string>(), expected.crc32);
        EXPECT_EQ(sums.at("sha1").get<std::string>(), expected.sha1);
        EXPECT_EQ(sums.at("sha256").get<std::string>(), expected.sha256);
    };
    const Json report = json(path, 0);  // only the filler after the last file is cut
    // The size check and the damage verdict are separate: this image runs past the end of the
    // file, yet the status stays 0 because no file loses a byte.
    EXPECT_EQ(report.at("images").at(4).at("diskSizeCheck").get<std::string>(), "past end of file");
    expectSums(report, bytes);
    const std::string text = info({path}).out;
    // The file's sums right below its first line.
    const std::string fileSums = testing_support::sumsLines(bytes) + "\nimage 0 ";
    EXPECT_EQ(text.substr(text.find('\n') + 1, fileSums.size()), fileSums) << text;
    for (size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        const Json& image = report.at("images").at(i);
        const size_t offset = static_cast<size_t>(image.at("offset").get<long long>());
        // The last image claims more bytes than the file has left. Its sums cover only those
        // present, and without the limit the range below would run past the end of the buffer.
        const size_t end = std::min(offset + static_cast<size_t>(image.at("diskSize").get<long long>()), bytes.size());
        const Bytes imageBytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                               bytes.begin() + static_cast<std::ptrdiff_t>(end));
        expectSums(image, imageBytes);
        // Below the image's disk size.
        EXPECT_NE(text.find("\n" + testing_support::sumsLines(imageBytes) + "  title disk "), std::string::npos);
    }
}

// Files of length 0 lose nothing: complete, whether d88extract writes an
// empty file (inside a sector) or none (at a sector boundary).
TEST_F(D88InfoTest, EmptyFilesAreComplete)
{
    TitleDisk disk = dataDisk();
    // B00 fills one sector exactly, so the empty B01 starts at sector 2, offset 0. B02 starts at
    // the same place and its 300 bytes end 44 into sector 3, so the empty B03 starts at offset 2C.
    // The two assertions on the layout keep both cases in the test should it change.
    disk.files = {Bytes(256, 1), {}, Bytes(300, 2), {}};
    const d88::TitleLayout layout = d88::layOut(disk);
    ASSERT_EQ(layout.starts[1].offset, 0);
    ASSERT_NE(layout.starts[3].offset, 0);
    const std::string path = write(d88::build(layout.image));
    const Json report = json(path, 0);
    const Json& files = report.at("images").at(0).at("titleDisk").at("files");
    for (int f : {1, 3}) {
        EXPECT_EQ(files.at(f).at("verdict").get<std::string>(), "complete");
        EXPECT_EQ(files.at(f).at("written").get<long long>(), 0);
        EXPECT_EQ(files.at(f).at("missing").get<long long>(), 0);
        // At a sector boundary d88extract writes no file; inside a sector an empty one.
        EXPECT_EQ(files.at(f).at("fileMade").get<bool>(), f == 3);
    }
    EXPECT_EQ(report.at("damagedImages").get<long long>(), 0);
    expectExtractorAgrees(path, report, disk);

    const RunResult text = info({path});
    EXPECT_EQ(text.status, 0);
    // Rebuilds a report line from the layout: track and sector in decimal, offset in hexadecimal.
    // B03 gives "trk 01  sec  3  ofs 2C". The closing line break matters, because without it the
    // search for "complete" would also accept "complete (no file)".
    const auto lineOf = [&](int f, const char* verdict) {
        char line[100];
        std::snprintf(line, sizeof line, "    B%02d   trk %02d  sec %2d  ofs %02X  size       0  %s\n", f,
                      layout.starts[f].track, layout.starts[f].sector, layout.starts[f].offset, verdict);
        return std::string(line);
    };
    EXPECT_NE(text.out.find(lineOf(1, "complete (no file)")), std::string::npos) << text.out;
    EXPECT_NE(text.out.find(lineOf(3, "complete")), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\nall file tables read, every file complete\n"), std::string::npos);
}

// Any disk whose sector 1 of track index 0 holds 256 bytes has a table that
// reads: a blank formatted disk (its 0xE5 makes it a system disk) or a data
// disk with no files. Neither passes for a complete disk of the title.
TEST_F(D88InfoTest, TableThatListsNoFilesIsSaid)
{
    Image blank;
    // The index gives the cylinder and the side, t / 2 and t % 2: index 48 is cylinder 24, side 0.
    // All 80 tracks are filled because a system disk has a second table at index 48, and without
    // it this image would fail as unreadable instead of listing no files.
    for (int t = 0; t < 80; ++t)
        blank.tracks[t] = d88::Track::uniform(t / 2, t % 2, 16, 1, 0xE5);
    TitleDisk empty;
    empty.idByte = 4;
    // The ordinary disk comes first to show that only the other two are marked, and that the text
    // about them starts after its section.
    const std::string path = write(d88::build({d88::titleImage(dataDisk()), blank, d88::titleImage(empty)}));
    const Json report = json(path, 2);
    EXPECT_FALSE(report.at("images").at(0).at("titleDisk").at("listsNoFiles").get<bool>());
    for (int i : {1, 2}) {
        const Json& title = report.at("images").at(i).at("titleDisk");
        EXPECT_TRUE(title.at("tableRead").get<bool>());
        EXPECT_TRUE(title.at("listsNoFiles").get<bool>());
        EXPECT_EQ(title.at("files"), Json::array());
    }
    EXPECT_EQ(report.at("images").at(1).at("titleDisk").at("kind").get<std::string>(), "system");
    // A sound driver that reads in full does not save the image: it still counts as damaged below
    // because its table lists no files.
    EXPECT_EQ(report.at("images").at(1).at("titleDisk").at("soundDriver").at("verdict").get<std::string>(), "complete");
    EXPECT_EQ(report.at("images").at(2).at("titleDisk").at("diskNumber").get<long long>(), 2);
    EXPECT_EQ(report.at("damagedImages").get<long long>(), 2);
    // A table without files does not stop the extractor; only one that cannot be read does.
    EXPECT_TRUE(report.at("extractorStopsAt").is_null());

    const RunResult text = info({path});
    EXPECT_EQ(text.status, 2);
    // Headed as what it is, with no PROG called complete and no room offered.
    const std::string said = "  not a disk of this title, or a blank one: its file table lists no files\n";
    // The first match must come after the heading of image 1, so image 0 has none, and a second
    // match must follow for image 2.
    const size_t first = text.out.find(said);
    ASSERT_NE(first, std::string::npos) << text.out;
    EXPECT_NE(text.out.find(said, first + 1), std::string::npos) << text.out;
    EXPECT_LT(text.out.find("image 1 at"), first);
    // Image 0 is a real title disk and may carry these words, so they are looked for only from
    // image 1 on.
    const std::string afterImage0 = text.out.substr(text.out.find("image 1 at"));
    EXPECT_EQ(afterImage0.find("PROG"), std::string::npos) << text.out;
    EXPECT_EQ(afterImage0.find("room for d88repack --grow"), std::string::npos) << text.out;
    EXPECT_EQ(afterImage0.find("title disk"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\n2 images with unreadable tables, incomplete files or tables that list no files\n"),
              std::string::npos)
        << text.out;
}

TEST_F(D88InfoTest, SystemDiskWithoutItsSecondTable)
{
    TitleDisk disk = dataDisk(0);
    Image image = d88::titleImage(disk);
    // Only the second table goes. The first still reads, which is why the kind is known to be
    // "system" although the table as a whole counts as unread.
    image.tracks.erase(48);
    const std::string path = write(d88::build(image));
    const Json report = json(path, 2);
    const Json& title = report.at("images").at(0).at("titleDisk");
    EXPECT_FALSE(title.at("tableRead").get<bool>());
    EXPECT_EQ(title.at("failedTrack").get<long long>(), 48);
    EXPECT_EQ(title.at("problem").get<std::string>(), "track absent");
    EXPECT_EQ(title.at("kind").get<std::string>(), "system");
    EXPECT_EQ(report.at("extractorStopsAt").get<long long>(), 0);
    TempDir out;
    // The extractor must bear out the report: it fails on image 0 and leaves no file behind.
    EXPECT_EQ(Program::get().run({path, "-d"}, out.path()).status, 1);
    EXPECT_TRUE(filesIn(out.path()).empty());
}

// The table's reasons: a 2HD disk with 1024-byte sectors has no 256-byte
// sector 1, and a table sector can be short.
TEST_F(D88InfoTest, UnreadableTablesSayWhy)
{
    Image foreign;
    foreign.mediaType = 0x20;
    // Size code 3 stands for 1024-byte sectors, eight to a track. A sector with number 1 is there,
    // but not one of 256 bytes, so the reason is "sector missing" and not "track absent".
    for (int t = 0; t < 4; ++t)
        foreign.tracks[t] = d88::Track::uniform(t / 2, t % 2, 8, 3, 0x00);
    Image shortTable = d88::titleImage(dataDisk());
    // The sector keeps its place in the track but holds 200 bytes where the table needs 256, which
    // gives a reason of its own.
    shortTable.tracks[0].sectors[0].data.resize(200);
    const std::string path = write(d88::build({foreign, shortTable}));
    const Json report = json(path, 2);
    EXPECT_EQ(report.at("images").at(0).at("mediaType").get<std::string>(), "2HD");
    EXPECT_EQ(report.at("images").at(0).at("titleDisk").at("problem").get<std::string>(), "sector missing");
    EXPECT_EQ(report.at("images").at(1).at("titleDisk").at("problem").get<std::string>(), "data cut short");
    // Image 1 is not extracted in any case, because the extractor has already stopped at image 0.
    // Its own table is still examined and counted as damaged.
    EXPECT_FALSE(report.at("images").at(1).at("extracted").get<bool>());
    EXPECT_EQ(report.at("extractorStopsAt").get<long long>(), 0);
    EXPECT_EQ(report.at("damagedImages").get<long long>(), 2);

    const RunResult text = info({path});
    EXPECT_NE(text.out.find("  file table unreadable at track index 0 (sector missing): d88extract stops here\n"),
              std::string::npos);
    EXPECT_NE(text.out.find("  not extracted: d88extract stops at image 0\n"), std::string::npos);
}

TEST_F(D88InfoTest, NameBytesCannotDriveTheTerminal)
{
    Image image = d88::titleImage(dataDisk());
    // The name mixes control codes, a backslash, a byte above 0x7F and a quotation mark. The
    // backslash must itself come out as \x5C, or a name that spells out an escape could not be
    // told from an escaped byte.
    image.name = "\x1b[2J\x07OK\\\x8e\"";
    image.mediaType = 0x55;
    image.writeProtect = 0x10;
    const std::string path = write(d88::build(image));
    const RunResult text = info({path});
    EXPECT_NE(text.out.find("  name       \"\\x1B[2J\\x07OK\\x5C\\x8E\"\"\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("  media      unknown (0x55), write-protect on (0x10)\n"), std::string::npos);
    // The check covers the whole report, not just the name: line breaks and printable ASCII are
    // the only bytes let through.
    for (char c : text.out)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);
    // The odd media and write-protect bytes do not make the image damaged. The parsed name equals
    // the text report's form, so the quotation mark was escaped for JSON while the \x sequences
    // stayed plain text.
    const Json report = json(path, 0);
    EXPECT_EQ(report.at("images").at(0).at("name").get<std::string>(), "\\x1B[2J\\x07OK\\x5C\\x8E\"");
    EXPECT_TRUE(report.at("images").at(0).at("mediaType").is_null());
    EXPECT_TRUE(report.at("images").at(0).at("writeProtected").get<bool>());
}

TEST_F(D88InfoTest, TracksListTheirSectorIds)
{
    Image image;
    // IDs of one, two and three digits in decimal.
    image.tracks[0].sectors = {d88::Sector::make(0, 0, 1, 1, Bytes(256)), d88::Sector::make(0, 0, 9, 2, Bytes(512)),
                               d88::Sector::make(200, 10, 245, 1, Bytes(256))};
    image.tracks[3] = d88::Track::uniform(1, 1, 10, 1, 0);
    // A declared size far beyond the data, so that the report must give the distance to the end of
    // the file.
    image.diskSize = 100000;
    const std::string path = write(d88::build(image));
    const RunResult text = info({"--tracks", path});
    EXPECT_EQ(text.status, 2);
    const std::string past = std::to_string(100000 - d88::build(image).size());
    // The comma is put in by hand after two digits, which is right only for a five-digit number:
    // 95520 would become 95,520.
    ASSERT_EQ(past.size(), 5u);
    EXPECT_NE(text.out.find("  disk size  100,000: ends " + past.substr(0, 2) + "," + past.substr(2) +
                            " bytes past the end of the file\n"),
              std::string::npos)
        << text.out;
    // Eight IDs go on a line, so ten sectors take a line of eight and one of two. The text shows
    // the parts in hexadecimal, 200, 10 and 245 as C8, 0A and F5, and tracks 1 and 2, which the
    // image lacks, are left out.
    EXPECT_NE(text.out.find("  tracks\n"
                            "      0    3 sectors\n"
                            "         00.00.01.01 00.00.09.02 C8.0A.F5.01\n"
                            "      3   10 sectors\n"
                            "         01.01.01.01 01.01.02.01 01.01.03.01 01.01.04.01 01.01.05.01 01.01.06.01 "
                            "01.01.07.01 01.01.08.01\n"
                            "         01.01.09.01 01.01.0A.01\n"),
              std::string::npos)
        << text.out;

    const RunResult result = info({"--json", "--tracks", path});
    const Json report = parseJson(result.out);
    const Json& tracks = report.at("images").at(0).at("tracks");
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks.at(1).at("track").get<long long>(), 3);
    EXPECT_EQ(tracks.at(1).at("sectors").get<long long>(), 10);
    EXPECT_EQ(tracks.at(0).at("ids").at(1).at(2).get<long long>(), 9);
    EXPECT_EQ(tracks.at(0).at("ids").at(1).at(3).get<long long>(), 2);
    // Parsing loses the layout, so the raw text is searched: the IDs of a track stand on one line,
    // in decimal, as the last member of its object.
    EXPECT_NE(result.out.find("\"ids\": [[0, 0, 1, 1], [0, 0, 9, 2], [200, 10, 245, 1]]}"), std::string::npos)
        << result.out;
}

TEST_F(D88InfoTest, CommandLineErrors)
{
    // No argument, an unknown option, and an option without a file.
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--bogus", "x.d88"}, {"--json"}}) {
        const RunResult result = info(args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        // The first line break must be the one before "Usage:", so exactly one line of explanation
        // comes ahead of it.
        EXPECT_EQ(result.err.find("\nUsage: d88info"), result.err.find('\n')) << result.err;
    }
    const RunResult missing = info({"absent.d88"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    // The reason after the name comes from the system and varies between platforms, so only its
    // presence is checked.
    EXPECT_TRUE(isLineWithReason(missing.err, "d88info: cannot open absent.d88"));
}

// A folder or a pipe is no D88 file; a report that cannot be written in
// full (a full disk) is an error, not a report.
TEST_F(D88InfoTest, UnreadableInputAndUnwritableOutput)
{
    if (d88info.windows)
        GTEST_SKIP() << "pipes and /dev/full are POSIX facilities";
    const std::string path = write(d88::build(d88::titleImage(dataDisk())));
    const std::string exe = d88info.program;
    // After -c and the script the shell takes its arguments as $0 and $1, here the program and the
    // image, so the paths need no quoting inside the script. A pipeline's status is that of its
    // last command, and exec replaces the shell, so in each case the status is d88info's own.
    const struct {
        std::vector<std::string> argv;
        std::string message;  // on standard error, before the reason
    } cases[] = {
        {{exe, dir.path().string()}, "d88info: cannot open " + dir.path().string()},
        {{"/bin/sh", "-c", "cat \"$1\" | \"$0\" /dev/stdin", exe, path}, "d88info: cannot open /dev/stdin"},
        {{"/bin/sh", "-c", "exec \"$0\" \"$1\" > /dev/full", exe, path}, "d88info: cannot write the report"},
        {{"/bin/sh", "-c", "exec \"$0\" --json \"$1\" > /dev/full", exe, path}, "d88info: cannot write the report"},
    };
    for (const auto& c : cases) {
        const RunResult result = runProcess(c.argv, dir.path());
        EXPECT_EQ(result.status, 1) << c.message;
        EXPECT_EQ(result.out, "") << c.message;
        EXPECT_TRUE(isLineWithReason(result.err, c.message)) << result.err;
    }
}

TEST_F(D88InfoTest, WritesNothing)
{
    // The results of both runs are left aside; what counts is the state of the folder afterwards.
    const std::string path = write(d88::build(d88::titleImage(dataDisk())));
    info({"--tracks", path});
    info({"--json", path});
    // The one file is the disk image itself. FILES, the folder d88extract makes when run without
    // -d, is looked for by name.
    EXPECT_EQ(filesIn(dir.path()).size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "FILES"));
}

}  // namespace

namespace {

TEST_F(D88InfoTest, EmptyFileWithAnOddPath)
{
    if (d88info.windows)
        GTEST_SKIP() << "a Windows file name holds no double quote and no tab";
    // The quotation marks and the tab have to be escaped in the JSON document, and parsing must
    // give the same path back.
    const std::string path = (dir / "a \"quoted\"\tname.d88").string();
    d88::writeFile(path, {});
    // No image is an error, but the document is still written.
    const std::string error = "d88info: " + path + " holds no D88 disk image (0 bytes, less than one image header of 688)\n";
    // json() would fail here, since it wants standard error to be empty.
    const RunResult result = info({"--json", path});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, error);
    const Json report = parseJson(result.out);
    EXPECT_EQ(report.at("file").get<std::string>(), path);
    EXPECT_EQ(report.at("imageCount").get<long long>(), 0);
    EXPECT_EQ(report.at("images"), Json::array());
    EXPECT_EQ(report.at("damagedImages").get<long long>(), 0);
    EXPECT_EQ(report.at("status").get<long long>(), 1);
    // The CRC-32 of no bytes at all is 0, written with all eight digits.
    EXPECT_EQ(report.at("crc32").get<std::string>(), "00000000");
    EXPECT_EQ(report.at("sha256").get<std::string>(), testing_support::expectedSums({}).sha256);
    EXPECT_TRUE(report.at("fingerprint").is_null());
    const RunResult text = info({path});
    EXPECT_EQ(text.status, 1);
    // The whole output is compared, so the text report still names the file and gives its sums
    // before the error goes to standard error.
    EXPECT_EQ(text.out, path + ": 0 bytes, 0 images\n" + testing_support::sumsLines({}) +
                            "title fingerprint  none: d88extract writes no file of the title\n");
    EXPECT_EQ(text.err, error);
}

}  // namespace
