// Damaged and hostile D88 files, run through the built executable: what it
// prints, its exit status and the files it writes, case by case.
#include "D88Builder.h"
#include "DamagedInputs.h"
#include "ExpectedConsole.h"
#include "JsonDocument.h"
#include "TestSupport.h"
#include "TitleDisk.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <unistd.h>

namespace d88 {

void PrintTo(const Damage& damage, std::ostream* out)
{
    *out << damage.name;
}

}  // namespace d88

using d88::Bytes;
using d88::Image;
using d88::TitleDisk;
using testing_support::Extractor;
using testing_support::TempDir;
using d88::filesIn;

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, Bytes>;

const std::string header = "\n[] -> FILES\n";
const std::string& directoryFailed = expected::directoryFailed;
// Stands for the line that names the D88 file as holding no disk of the
// title, which the test words with the file's path.
const std::string noTitleDisk = "(holds no disk of this title)";
const auto line = expected::fileLine;
const auto partNotRead = expected::filePartNotRead;
const auto notRead = expected::fileNotRead;

// Data disk 1 with four files in track indexes 1 and 2, and nothing after
// them: B00 (300 bytes, sector 1), B01 (700, from sector 2 at 0x2C),
// B02 (40, sector 4 at 0xE8) and B03 (5000, sector 5 at 0x10 into track 2).
TitleDisk dataDisk()
{
    std::mt19937 random(5);
    TitleDisk disk;
    disk.idByte = 3;
    for (size_t size : {300, 700, 40, 5000})
        disk.files.push_back(d88::randomBytes(random, size));
    return disk;
}

// A system disk whose sound driver fills its 16 KiB, and one file, A00
// (1000 bytes from sector 1 of track index 9).
TitleDisk systemDisk()
{
    TitleDisk system;
    system.idByte = 0;
    std::mt19937 random(9);
    system.soundDriver = d88::randomBytes(random, 16384);
    system.files.push_back(d88::randomBytes(random, 1000));
    return system;
}

// The disk's tables, sound driver and first two file-area tracks only.
Image compactImage(const TitleDisk& disk) { return d88::titleImageUpTo(disk, d88::fileAreaBegin(disk) + 1); }

std::string dataConsole()
{
    return expected::dataDisk(1) + line("B00", 1, 1, 0x00, 300) + line("B01", 1, 2, 0x2C, 700) +
           line("B02", 1, 4, 0xE8, 40) + line("B03", 1, 5, 0x10, 5000);
}

Files dataFiles()
{
    Files files;
    for (auto& [name, bytes] : d88::expectedFiles(dataDisk()))
        files[name] = bytes;
    return files;
}

// B03 as it comes out when only its first `delivered` bytes can be read.
Bytes shortB03(size_t delivered)
{
    Bytes bytes = dataDisk().files[3];
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(delivered), bytes.end(), 0);
    return bytes;
}

std::string repeat(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// The listed damage of that name (d88builder/DamagedInputs.h), made on image.
std::function<Bytes()> listed(const std::string& name, const Image& image)
{
    return [=] { return d88::damaged(name, image); };
}

struct BadInput {
    std::string what;
    std::function<Bytes()> input;
    std::string out;  // after the header line
    std::string err;
    int status;
    Files files;
    std::function<void(const fs::path&)> prepare = [](const fs::path&) {};
    std::string outputFolder = "FILES";  // relative to the working directory
};

std::vector<BadInput> badInputs()
{
    const Image data = compactImage(dataDisk());
    std::vector<BadInput> cases;

    // No image: no table lists a file, which the run says at its end.
    cases.push_back({"a file shorter than a header", listed("a-byte-short-of-a-header", data), "", noTitleDisk, 1, {}});
    cases.push_back({"a header of 300 bytes", listed("no-whole-header", data), "", noTitleDisk, 1, {}});
    cases.push_back({"a header cut short after a valid image", listed("second-header-a-byte-short", data),
                     dataConsole(), "", 0, dataFiles()});
    cases.push_back({"a header of 300 bytes after a valid image", listed("header-cut-short", data), dataConsole(),
                     "", 0, dataFiles()});
    // Every track offset of an image lies beyond a disk size of 0.
    cases.push_back({"disk size 0 makes every track unreadable", listed("disk-size-0", data), "", directoryFailed, 1,
                     {}});
    cases.push_back({"disk size beyond the file", listed("disk-size-past-the-file", data), dataConsole(), "", 0,
                     dataFiles()});
    cases.push_back({"disk size of 0x80000000 makes every track unreadable", listed("disk-size-2-gib", data), "",
                     directoryFailed, 1, {}});

    cases.push_back({"table track offset 0", listed("table-track-offset-0", data), "", directoryFailed, 1, {}});
    cases.push_back({"table track offset negative", listed("table-track-offset-negative", data), "",
                     directoryFailed, 1, {}});
    cases.push_back({"table track offset negative and the next huge", listed("negative-and-huge-track-offsets", data),
                     "", directoryFailed, 1, {}});
    cases.push_back({"table track offset past the disk size", listed("table-track-offset-past-the-disk-size", data),
                     "", directoryFailed, 1, {}});
    cases.push_back({"table track offset past the end of the file", listed("table-track-offset-past-the-file", data),
                     "", directoryFailed, 1, {}});

    // B03 runs from track index 1 into track index 2: 14 sectors of track 1
    // (3584 bytes from offset 16) arrive when track 2 cannot be read.
    Files withoutTrack2 = dataFiles();
    withoutTrack2["B03"] = shortB03(14 * 256 - 16);
    cases.push_back({"file track offset past the end of the file", listed("track-table-points-past-the-file", data),
                     dataConsole(), partNotRead("B03"), 1, withoutTrack2});
    const auto headerCutShort = listed("record-header-cut-short", data);
    cases.push_back({"record header cut short", headerCutShort, dataConsole(), partNotRead("B03"), 1, withoutTrack2});
    // Only the failed write is named, not what the disk failed to deliver.
    BadInput shortAndBlocked{"a short file whose name is taken by a folder", headerCutShort, dataConsole(),
                             expected::fileNotWritten("B03"), 1, dataFiles()};
    shortAndBlocked.files.erase("B03");
    shortAndBlocked.prepare = [](const fs::path& work) { fs::create_directories(work / "FILES" / "B03"); };
    cases.push_back(shortAndBlocked);
    cases.push_back({"sector count 0 in the table track", listed("table-sector-count-0", data), "", directoryFailed, 1,
                     {}});
    cases.push_back({"sector count 0 hides a whole track", listed("sector-count-0", data), dataConsole(),
                     notRead("B00") + notRead("B01") + notRead("B02") + notRead("B03"), 1, {}});
    cases.push_back({"data longer than its size code is cut to it", listed("data-longer-than-its-size-code", data),
                     dataConsole(), "", 0, dataFiles()});
    // Sector 2 of track 1 holds 100 bytes: B00 still gets its 44 bytes of
    // it, B01 starts there and cannot be read.
    Files shortSector2 = dataFiles();
    shortSector2.erase("B01");
    cases.push_back({"data shorter than its size code", listed("data-shorter-than-its-size-code", data),
                     dataConsole(), notRead("B01"), 1, shortSector2});
    cases.push_back({"data cut short by the end of the file in the table sector",
                     listed("cut-in-the-table-sector", data), "", directoryFailed, 1, {}});
    // 100 bytes of sector 2 of track 2 arrive: copied, though not counted.
    Files cutInB03 = dataFiles();
    cutInB03["B03"] = shortB03(14 * 256 - 16 + 256 + 100);
    cases.push_back({"data cut short by the end of the file in a file", listed("cut-in-a-file", data), dataConsole(),
                     partNotRead("B03"), 1, cutInB03});

    {
        // The sound driver area the last thing in the file.
        const TitleDisk system = systemDisk();
        Files files;
        files["A00"] = system.files[0];
        files["PROG"] = system.soundDriver;
        std::fill(files["PROG"].begin() + (32 + 2) * 256 + 10, files["PROG"].end(), 0);
        cases.push_back({"data cut short by the end of the file in PROG",
                         listed("cut-in-the-sound-driver", compactImage(system)),
                         expected::systemDisk + expected::soundDriver + line("A00", 9, 1, 0, 1000),
                         partNotRead("PROG"), 1, files});
    }

    const std::string recognised = expected::dataDisk(1);
    const Files all = dataFiles();
    cases.push_back({"positions running past track index 80",
                     listed("positions-past-track-index-80", data),
                     recognised + line("B00", 1, 1, 0, 300), "", 0, {{"B00", all.at("B00")}}});
    Bytes joined = all.at("B01");
    joined.insert(joined.end(), all.at("B02").begin(), all.at("B02").end());
    cases.push_back({"equal positions give an empty file",
                     listed("equal-positions", data),
                     recognised + line("B00", 1, 1, 0, 300) + line("B01", 1, 2, 0x2C, 0) + line("B02", 1, 2, 0x2C, 740),
                     "", 0, {{"B00", all.at("B00")}, {"B01", {}}, {"B02", joined}}});
    // B01 starts at a sector boundary with length 0: no file, and nothing
    // lost. (An end position at offset 0 ends a file a sector earlier.)
    const std::vector<d88::Sector>& track1 = data.tracks.at(1).sectors;
    Bytes fromSector4 = track1[3].data;
    fromSector4.insert(fromSector4.end(), track1[4].data.begin(), track1[4].data.begin() + 0x10);
    cases.push_back({"an empty file at a sector boundary is no loss",
                     listed("empty-file-at-a-sector-boundary", data),
                     recognised + line("B00", 1, 1, 0, 256) + line("B01", 1, 3, 0, 0) + line("B02", 1, 4, 0, 272), "",
                     0, {{"B00", track1[0].data}, {"B02", fromSector4}}});
    Bytes firstThree = all.at("B00");
    firstThree.insert(firstThree.end(), joined.begin(), joined.end());
    cases.push_back({"reversed positions end the list",
                     listed("reversed-positions", data),
                     recognised + line("B00", 1, 1, 0, 1040), "", 0, {{"B00", firstThree}}});
    {
        // B00 would run to sector 60 of track index 79: it is cut at the
        // extraction buffer's end, and holds the 36 sectors of tracks 1 and 2.
        Bytes area;
        for (int t : {1, 2})
            for (const d88::Sector& sector : data.tracks.at(t).sectors)
                area.insert(area.end(), sector.data.begin(), sector.data.end());
        Bytes b00(area.begin() + 16, area.end());
        b00.resize(368640 - 16, 0);
        cases.push_back({"a length above the extraction buffer", listed("length-above-the-extraction-buffer", data),
                         recognised + line("B00", 1, 1, 0x10, 374640), partNotRead("B00"), 1, {{"B00", b00}}});
    }

    {
        TitleDisk other;
        other.idByte = 6;
        other.files.push_back(Bytes(10, 0x42));
        const Image extra = compactImage(other);
        cases.push_back({"64 images are all read", [=] { return d88::build(std::vector<Image>(64, data)); },
                         repeat(dataConsole(), 64),
                         "", 0, dataFiles()});
        cases.push_back({"a 65th image is ignored", [=] {
                             std::vector<Image> images(64, data);
                             images.push_back(extra);
                             return d88::build(images);
                         },
                         repeat(dataConsole(), 64),
                         "", 0, dataFiles()});
    }

    BadInput taken{"a file named FILES already present", [=] { return d88::build(data); }, dataConsole(), "", 0, dataFiles()};
    taken.files["FILES"] = Bytes{'x'};
    taken.prepare = [](const fs::path& work) { d88::writeFile((work / "FILES").string(), Bytes{'x'}); };
    taken.outputFolder = ".";
    cases.push_back(taken);

    BadInput blocked{"an output name taken by a folder", [=] { return d88::build(data); }, dataConsole(),
                     expected::fileNotWritten("B02"), 1, dataFiles()};
    blocked.files.erase("B02");
    blocked.prepare = [](const fs::path& work) { fs::create_directories(work / "FILES" / "B02"); };
    cases.push_back(blocked);
    return cases;
}

void PrintTo(const BadInput& bad, std::ostream* out)
{
    *out << bad.what;
}

// The files a d88extract run names on standard error as lost ("B03 short",
// "B01 unreadable"), in its order, and those it could not write.
struct NamedFiles {
    std::vector<std::string> lost;
    std::set<std::string> notWritten;
};

NamedFiles namedFiles(const std::string& err)
{
    const std::string prefix = testing_support::sjis("ファイル");
    const std::pair<std::string, std::string> endings[] = {
        {testing_support::sjis("の一部を読み込めませんでした."), " short"},
        {testing_support::sjis("を読み込めませんでした."), " unreadable"},
        {testing_support::sjis("を書き込めませんでした."), ""},
    };
    NamedFiles named;
    std::istringstream lines(err);
    for (std::string text; std::getline(lines, text);) {
        if (text.rfind(prefix, 0) != 0)
            continue;
        for (const auto& [ending, verdict] : endings) {
            if (text.size() < prefix.size() + ending.size() || text.substr(text.size() - ending.size()) != ending)
                continue;
            const std::string name = text.substr(prefix.size(), text.size() - prefix.size() - ending.size());
            if (verdict.empty())
                named.notWritten.insert(name);
            else
                named.lost.push_back(name + verdict);
            break;
        }
    }
    return named;
}

// What d88info foretells for the same file, in the same form: every file of
// the images d88extract reaches that it calls short or unreadable, but for
// those that could not be written at all.
std::vector<std::string> foretoldLosses(const testing_support::Json& report, const std::set<std::string>& notWritten)
{
    std::vector<std::string> lost;
    for (const testing_support::Json& image : report.at("images")) {
        const testing_support::Json& title = image.at("titleDisk");
        if (!image.at("extracted").get<bool>() || !title.at("tableRead").get<bool>())
            continue;
        std::vector<const testing_support::Json*> files;
        if (title.contains("soundDriver"))
            files.push_back(&title.at("soundDriver"));
        for (const testing_support::Json& file : title.at("files"))
            files.push_back(&file);
        for (const testing_support::Json* file : files) {
            const std::string name = file->at("name").get<std::string>();
            const std::string verdict = file->at("verdict").get<std::string>();
            if (verdict != "complete" && notWritten.count(name) == 0)
                lost.push_back(name + " " + verdict);
        }
    }
    return lost;
}

// d88info, run on the D88 file d88extract gave result for, calls exactly
// those files short or unreadable that d88extract names so.
void expectInfoForetells(const std::string& path, const testing_support::RunResult& result)
{
    const testing_support::Program& info = testing_support::Program::info();
    const testing_support::RunResult foretold = info.run({"--json", path}, fs::path(path).parent_path());
    const NamedFiles named = namedFiles(Extractor::get().fromConsole(result.err));
    EXPECT_EQ(foretoldLosses(testing_support::parseJson(info.fromConsole(foretold.out)), named.notWritten),
              named.lost);
}

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, HandledAsDocumented)
{
    const BadInput& bad = GetParam();
    const Extractor& extractor = Extractor::get();
    TempDir input;
    TempDir work;
    const std::string path = (input / "disk.d88").string();
    d88::writeFile(path, bad.input());
    bad.prepare(work.path());

    const testing_support::RunResult result = extractor.run({path}, work.path());
    EXPECT_EQ(result.status, bad.status);
    EXPECT_EQ(result.out, extractor.console(header + bad.out));
    const std::string said = testing_support::sjis(path + "にはこのタイトルのディスクがありません.\n");
    EXPECT_EQ(result.err, extractor.console(bad.err == noTitleDisk ? said : bad.err));
    EXPECT_EQ(filesIn(work / bad.outputFolder), bad.files);
    expectInfoForetells(path, result);
}

INSTANTIATE_TEST_SUITE_P(Damage, BadInputTest, ::testing::ValuesIn(badInputs()),
                         [](const ::testing::TestParamInfo<BadInput>& param) {
                             return testing_support::testName(param.param.what);
                         });

// Every damage of the list the fuzzer's corpus is made of, on this test's
// disks: d88extract ends as documented (0, or 1 for a loss), and d88info
// names its losses beforehand. BadInputTest gives the whole answer for most.
class ListedDamageTest : public ::testing::TestWithParam<d88::Damage> {};

TEST_P(ListedDamageTest, LossesAreForetold)
{
    const d88::Damage& damage = GetParam();
    TempDir input;
    TempDir work;
    const std::string path = (input / "disk.d88").string();
    d88::writeFile(path, damage.make(compactImage(damage.onSystemDisk ? systemDisk() : dataDisk())));
    const testing_support::RunResult result = Extractor::get().run({path}, work.path());
    EXPECT_TRUE(result.status == 0 || result.status == 1) << result.status << " " << result.err;
    expectInfoForetells(path, result);
}

INSTANTIATE_TEST_SUITE_P(Listed, ListedDamageTest, ::testing::ValuesIn(d88::damages()),
                         [](const ::testing::TestParamInfo<d88::Damage>& param) {
                             return testing_support::testName(param.param.name);
                         });

// Root writes into read-only folders, so this needs an ordinary user.
TEST(BadOutputTest, ReadOnlyWorkingDirectoryNamesEveryFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root";
    TempDir input;
    TempDir work;
    const std::string path = (input / "disk.d88").string();
    d88::writeFile(path, d88::build(compactImage(dataDisk())));
    fs::permissions(work.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const testing_support::RunResult result = Extractor::get().run({path}, work.path());
    fs::permissions(work.path(), fs::perms::owner_all);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, Extractor::get().console(header + dataConsole()));
    EXPECT_EQ(result.err, Extractor::get().console(expected::fileNotWritten("B00") + expected::fileNotWritten("B01") +
                                                   expected::fileNotWritten("B02") + expected::fileNotWritten("B03")));
    EXPECT_TRUE(fs::is_empty(work.path()));
}

}  // namespace
