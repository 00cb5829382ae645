// d88repack end to end: the real executable puts edited files into a D88
// file, and the real d88extract must take them out again as handed in.
#include "D88Builder.h"
#include "Folders.h"
#include "JsonDocument.h"
#include "TestSupport.h"
#include "TitleDisk.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/stat.h>

#include <functional>
#include <regex>
#include <set>

using d88::Bytes;
using d88::Image;
using d88::TitleDisk;
using testing_support::parseJson;
using testing_support::Program;
using testing_support::RunResult;
using testing_support::TempDir;
using d88::filesIn;
using testing_support::isLineWithReason;

namespace fs = std::filesystem;

namespace {

using testing_support::Files;

// Where the data of the file table sector (the track's first record) lies.
size_t tableOffset(const Image& image, int track)
{
    return d88::sectorDataOffset(image, track, 0);
}

Bytes slice(const Bytes& bytes, size_t from, size_t length)
{
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(from + length));
}

class RepackTest : public ::testing::Test {
protected:
    fs::path writeIn(const Bytes& bytes)
    {
        d88::writeFile(in.string(), bytes);
        return in;
    }
    // What the real d88extract writes from a D88 file.
    Files extract(const fs::path& d88)
    {
        const fs::path work = dir / ("extract" + std::to_string(++extractions));
        fs::create_directory(work);
        return testing_support::extractedFiles({d88}, work, 1);
    }
    fs::path folderWith(const Files& files)
    {
        testing_support::writeFolder(folder, files);
        return folder;
    }
    RunResult repack(std::vector<std::string> extra = {}, const testing_support::RunLimits& limits = {})
    {
        std::vector<std::string> args = {in.string(), folder.string(), "-o", out.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return Program::repacker().run(args, dir.path(), limits);
    }
    std::string console(const std::string& text) const { return Program::repacker().console(text); }
    // Every name in the working folder: no temporary file may stay behind.
    std::set<std::string> namesInDir() const { return testing_support::namesIn(dir.path()); }
    std::string wrote() const { return "wrote " + out.string() + "\n"; }

    TempDir dir;
    fs::path in = dir / "in.d88";
    fs::path out = dir / "out.d88";
    fs::path folder = dir / "edit";
    int extractions = 0;
};

TEST_F(RepackTest, UnchangedFilesGiveAnIdenticalCopy)
{
    const Bytes original = d88::build(d88::titleImages(d88::sampleSet(3)));
    writeIn(original);
    const Files files = extract(in);
    folderWith(files);
    d88::writeFile((folder / "notes.txt").string(), Bytes{'x'});
    const RunResult result = repack();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, console("no file differs from " + in.string() + ": the output is a copy of it\n210 files of " +
                                  folder.string() + " read, 1 other name ignored: notes.txt\n" + wrote()));
    EXPECT_EQ(d88::readFile(out.string()), original);
}

// Grown, shrunk and rewritten files on every kind of disk come out of the
// written file exactly as handed in, and IN stays as it was.
TEST_F(RepackTest, RandomEditsComeOutAsHandedIn)
{
    for (uint32_t seed : {1u, 2u, 3u}) {
        const Bytes original = d88::build(d88::titleImages(d88::sampleSet(seed)));
        writeIn(original);
        Files files = extract(in);
        std::mt19937 random(seed);
        std::vector<std::string> names;
        for (const auto& entry : files)
            if (entry.first != "PROG")
                names.push_back(entry.first);
        for (int edit = 0; edit < 12; ++edit) {
            Bytes& bytes = files[names[random() % names.size()]];
            switch (edit % 3) {
            case 0: bytes.resize(bytes.size() + 1 + random() % 3000, static_cast<uint8_t>(random())); break;
            case 1: bytes.resize(1 + bytes.size() / 2); break;
            default: bytes[random() % bytes.size()] ^= 0x5A; break;
            }
        }
        files["PROG"][100] ^= 0xFF;
        folderWith(files);
        const RunResult result = repack({"--grow"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(d88::readFile(in.string()), original);
        EXPECT_EQ(extract(out), files) << "seed " << seed;
        fs::remove(out);
    }
}

TEST_F(RepackTest, SameLengthEditChangesOnlyThoseBytes)
{
    const TitleDisk disk = d88::randomDisk(3, {300, 700, 40});
    const Bytes original = d88::build(d88::titleImage(disk));
    writeIn(original);
    Files files = extract(in);
    files["B01"][10] ^= 0xFF;
    files["B01"][699] ^= 0x01;
    folderWith(files);
    const RunResult result = repack();
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, console("image 0, data disk 1 (B): B01 changed; 0 bytes of room left\n3 files of " +
                                  folder.string() + " read\n" + wrote()));
    const Bytes written = d88::readFile(out.string());
    ASSERT_EQ(written.size(), original.size());
    size_t differing = 0;
    for (size_t k = 0; k < written.size(); ++k)
        differing += written[k] != original[k];
    EXPECT_EQ(differing, 2u);
    EXPECT_EQ(extract(out), files);
}

// A file that now ends on a sector boundary leaves one sector unused: the
// next file starts at offset 0 of the sector after.
TEST_F(RepackTest, EndOnASectorBoundarySkipsOneSector)
{
    const TitleDisk disk = d88::randomDisk(4, {300, 200, 100});
    const Image image = d88::titleImage(disk);
    writeIn(d88::build(image));
    Files files = extract(in);
    files["C00"].resize(512, 0x33);
    folderWith(files);
    const RunResult result = repack({"--grow"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, console("image 0, data disk 2 (C): C00 +212 bytes, C01..C02 moved; " +
                                  std::string("362,964") + " bytes of room left\n3 files of " + folder.string() +
                                  " read\n" + wrote()));
    const Bytes table = slice(d88::readFile(out.string()), tableOffset(image, 0), 256);
    // C00 at track index 1, sector 1; C01 after one unused sector: sector 4.
    EXPECT_EQ(slice(table, 0, 6), (Bytes{0x80, 1, 0x00, 0x80, 4, 0x00}));
    EXPECT_EQ(extract(out), files);
}

// An empty file that moves off a sector boundary becomes an empty file
// d88extract writes; one that moves onto it, no file.
TEST_F(RepackTest, EmptyFilesMoveWithoutBytes)
{
    writeIn(d88::build(d88::titleImage(d88::randomDisk(3, {256, 0, 100, 0, 50}))));
    Files files = extract(in);
    ASSERT_EQ(files.count("B01"), 0u);  // from a sector boundary
    ASSERT_EQ(files.at("B03"), Bytes());
    files["B00"].resize(300, 0x55);
    files["B02"].resize(212, 0x66);  // B02 now ends at B00's start + 512: B03 follows at offset 0
    folderWith(files);
    const RunResult result = repack({"--grow"});
    ASSERT_EQ(result.status, 0) << result.err;
    Files expected = files;
    expected["B01"] = Bytes();
    expected.erase("B03");
    EXPECT_EQ(extract(out), expected);
}

// The list ended at a position that gave a negative length. Once the
// position before it moves back, it would give a file that is not there.
TEST_F(RepackTest, ListEndedByANegativeLengthStaysEnded)
{
    const TitleDisk disk = d88::randomDisk(3, {300, 400});
    Image image = d88::titleImage(disk);
    Bytes& table = image.tracks[0].sectors[0].data;
    // Position 2 ends B01 at sector 3, offset 0xBC; position 3 lies 10 bytes
    // before it.
    ASSERT_EQ(slice(table, 6, 3), (Bytes{0x80, 3, 0xBC}));
    table[9] = 0x80;
    table[10] = 3;
    table[11] = 0xB2;
    writeIn(d88::build(image));
    Files files = extract(in);
    ASSERT_EQ(files.size(), 2u);
    files["B01"].resize(300);
    folderWith(files);
    const RunResult result = repack();
    ASSERT_EQ(result.status, 0) << result.err;
    const Bytes written = slice(d88::readFile(out.string()), tableOffset(image, 0), 256);
    EXPECT_EQ(slice(written, 6, 6), (Bytes{0x80, 3, 0x58, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(extract(out), files);
}

// d88extract stops at image 1, whose table is missing: image 0 is repacked,
// image 1 and later are copied, and a name only image 2 lists is unknown.
TEST_F(RepackTest, ImagesAfterAnUnreadableTableAreCopied)
{
    std::vector<Image> images = d88::titleImages({d88::randomDisk(3, {500, 600}, 1), d88::randomDisk(4, {100}, 2), d88::randomDisk(5, {700}, 3)});
    images[1].tracks.erase(0);
    const Bytes original = d88::build(images);
    writeIn(original);
    Files files = extract(in);
    ASSERT_EQ(files.size(), 2u);
    files["B00"].resize(400);
    folderWith(files);
    RunResult result = repack();
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(extract(out), files);
    const size_t firstSize = d88::build(images[0]).size();
    const Bytes written = d88::readFile(out.string());
    EXPECT_EQ(slice(written, firstSize, written.size() - firstSize), slice(original, firstSize, original.size() - firstSize));

    fs::remove(out);
    files["D00"] = Bytes(10, 1);
    folderWith(files);
    result = repack();
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, console("d88repack: D00: no data disk 3 among the images d88extract reaches\n"
                                  "d88repack: nothing written\n"));
    EXPECT_FALSE(fs::exists(out));
}

// The sound driver area and the file tables never take file bytes; on the
// system disk only the table at track index 48 is rewritten.
TEST_F(RepackTest, SystemDiskKeepsItsTrack0Table)
{
    const TitleDisk disk = d88::randomDisk(0, {1000, 2000, 3000});
    const Image image = d88::titleImage(disk);
    const Bytes original = d88::build(image);
    writeIn(original);
    Files files = extract(in);
    files["A00"].resize(1500, 0x22);
    files["PROG"][0] ^= 1;
    folderWith(files);
    const RunResult result = repack({"--grow"});
    ASSERT_EQ(result.status, 0) << result.err;
    const Bytes written = d88::readFile(out.string());
    EXPECT_EQ(slice(written, tableOffset(image, 0), 256), slice(original, tableOffset(image, 0), 256));
    EXPECT_NE(slice(written, tableOffset(image, 48), 256), slice(original, tableOffset(image, 48), 256));
    EXPECT_EQ(extract(out), files);
}

// --grow takes the sectors of one byte value after the last file, up to the
// first one in use; d88info reports the same room.
TEST_F(RepackTest, GrowStopsAtTheFirstUsedSector)
{
    const TitleDisk disk = d88::randomDisk(3, {1000, 1000});
    Image image = d88::titleImage(disk);
    image.tracks[3].sectors[4].data[7] = 0x00;  // track index 3, sector 5: in use
    writeIn(d88::build(image));
    const Files files = extract(in);
    // The last end position is sector 8 of track index 1, offset 0xD0; the
    // room runs to the end of sector 4 of track index 3 (addresses count
    // linear sectors, track index * 18 + sector number, of 256 bytes).
    const int32_t room = (3 * 18 + 5) * 256 - ((18 + 8) * 256 + 0xD0);
    const Program& d88info = Program::info();
    const RunResult info = d88info.run({"--json", in.string()}, dir.path());
    EXPECT_EQ(parseJson(info.out).at("images").at(0).at("titleDisk").at("growRoom"), room);
    const RunResult text = d88info.run({in.string()}, dir.path());
    EXPECT_NE(text.out.find(d88info.console("\n  room for d88repack --grow: 8,240 bytes after the last file\n")),
              std::string::npos)
        << text.out;

    Files grown = files;
    grown["B01"].resize(1000 + static_cast<size_t>(room), 0x44);
    folderWith(grown);
    RunResult result = repack();
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, console("d88repack: image 0, data disk 1 (B): B01: no room: the files from it on need " +
                                  std::string("8,240") + " bytes more than the disk has (--grow adds the unused "
                                  "sectors after the last file)\nd88repack: nothing written\n"));
    result = repack({"--grow"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(extract(out), grown);

    fs::remove(out);
    grown["B01"].push_back(0x44);
    folderWith(grown);
    result = repack({"--grow"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("need 1 byte more"), std::string::npos) << result.err;
}

struct Refusal {
    std::string what;
    std::function<std::vector<Image>()> images;
    std::function<void(Files&)> edit;
    std::string message;  // on standard error, after "d88repack: "
    std::vector<std::string> options = {};
};

std::vector<Refusal> refusals()
{
    const auto one = [](TitleDisk disk) { return [=] { return std::vector<Image>{d88::titleImage(disk)}; }; };
    const TitleDisk data = d88::randomDisk(3, {300, 700, 40});
    std::vector<Refusal> cases;
    cases.push_back({"a name no disk lists", one(data), [](Files& f) { f["B05"] = Bytes(5, 1); },
                     "image 0, data disk 1 (B): B05: not in its file table (it lists B00..B02)"});
    cases.push_back({"a letter two images carry",
                     [=] { return d88::titleImages({data, d88::randomDisk(3, {100}, 9)}); }, [](Files& f) { f["B00"][0] ^= 1; },
                     "image 1, data disk 1 (B): B00: images 0, 1 all carry data disk 1 (B), so which one it belongs to "
                     "is unknown; repack them one D88 file at a time"});
    cases.push_back({"a file that must move but is short",
                     [=] {
                         Image image = d88::titleImage(data);
                         image.tracks[1].sectors[4].data.resize(10);  // B02 ends 16 bytes into sector 5
                         return std::vector<Image>{image};
                     },
                     [](Files& f) { f["B01"].push_back(1); },
                     "image 0, data disk 1 (B): B02: must move, but the disk does not deliver it in full (short), so "
                     "its bytes cannot be moved",
                     {"--grow"}});
    cases.push_back({"a file longer than a disk", one(data), [](Files& f) { f["B02"].resize(368641); },
                     "B02: 368,641 bytes, more than a whole disk (368,640)"});
    cases.push_back({"PROG of another size", one(d88::randomDisk(0, {100})), [](Files& f) { f["PROG"].resize(16000); },
                     "image 0, system disk (A): PROG: 16,000 bytes; the sound driver area holds exactly 16,384"});
    cases.push_back({"a missing sector on the way",
                     [=] {
                         Image image = d88::titleImage(data);
                         image.tracks[1].sectors.erase(image.tracks[1].sectors.begin() + 2);  // sector 3, in B01
                         return std::vector<Image>{image};
                     },
                     [](Files& f) { f["B01"][0] ^= 1; },
                     "image 0, data disk 1 (B): B01: sector 3 of track index 1 is missing"});
    cases.push_back({"a file on the sound driver area",
                     [] {
                         // The table at track index 48 lists one file: 100 bytes of the sound
                         // driver's first sector (track index 5 is cylinder 2, side 1).
                         Image image = d88::titleImage(d88::randomDisk(0, {100}));
                         Bytes& table = image.tracks[48].sectors[0].data;
                         const Bytes positions = {0x82, 1, 0x00, 0x82, 1, 0x64, 0xFF, 0xFF, 0xFF};
                         std::copy(positions.begin(), positions.end(), table.begin());
                         return std::vector<Image>{image};
                     },
                     [](Files& f) { f["A00"][0] ^= 1; },
                     "image 0, system disk (A): A00: would be written on track index 5, sector 1, which holds the "
                     "sound driver"});
    cases.push_back({"a name in the wrong letter case", one(data),
                     [](Files& f) {
                         f["b01"] = f["B01"];
                         f["b01"].push_back(1);
                         f.erase("B01");
                     },
                     "b01: differs from B01 only in letter case, so it would be ignored; rename it B01"});
    // Every refusal is said: the names first, then the disks'.
    cases.push_back({"names in the wrong letter case and a name no disk lists", one(d88::randomDisk(0, {100, 200})),
                     [](Files& f) {
                         f["Prog"] = f["PROG"];
                         f["a01"] = f["A01"];
                         f.erase("PROG");
                         f.erase("A01");
                         f["A05"] = Bytes(5, 1);
                     },
                     "Prog: differs from PROG only in letter case, so it would be ignored; rename it PROG\n"
                     "d88repack: a01: differs from A01 only in letter case, so it would be ignored; rename it A01\n"
                     "d88repack: image 0, system disk (A): A05: not in its file table (it lists A00..A01)"});
    cases.push_back({"no room", one(data), [](Files& f) { f["B02"].resize(1000); },
                     "image 0, data disk 1 (B): B02: no room: the files from it on need 960 bytes more than the disk "
                     "has (--grow adds the unused sectors after the last file)"});
    return cases;
}

void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.what;
}

class RefusalTest : public RepackTest, public ::testing::WithParamInterface<Refusal> {};

// Refused with exit status 2 and its reason; nothing is written, and an
// existing OUT is left as it was.
TEST_P(RefusalTest, WritesNothing)
{
    const Refusal& refusal = GetParam();
    writeIn(d88::build(refusal.images()));
    Files files = extract(in);
    refusal.edit(files);
    folderWith(files);
    const std::string expectedErr = console("d88repack: " + refusal.message + "\nd88repack: nothing written\n");
    RunResult result = repack(refusal.options);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, expectedErr);
    EXPECT_FALSE(fs::exists(out));

    d88::writeFile(out.string(), Bytes{'o', 'l', 'd'});
    std::vector<std::string> forced = refusal.options;
    forced.push_back("--force");
    result = repack(forced);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, expectedErr);
    EXPECT_EQ(d88::readFile(out.string()), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(namesInDir(), (std::set<std::string>{"in.d88", "out.d88", "edit", "extract1"}));
}

INSTANTIATE_TEST_SUITE_P(Refused, RefusalTest, ::testing::ValuesIn(refusals()),
                         [](const ::testing::TestParamInfo<Refusal>& param) {
                             return testing_support::testName(param.param.what);
                         });

// Every name that is not a title file's is named, sorted, up to ten and then
// a count: a folder among them, and one with a control character, which
// cannot start a line of its own.
TEST_F(RepackTest, IgnoredNamesAreNamed)
{
    writeIn(d88::build(d88::titleImage(d88::randomDisk(3, {300, 400}))));
    Files files = extract(in);
    files["B01"].resize(300);
    for (const char* name : {"notes.txt", "B01.bak", "C03.bin", "A84", "B1", "PROG2", "x", "y", "z", ".hidden"})
        files[name] = Bytes{1};
    const bool windows = Program::repacker().windows;
    if (!windows)
        files["line\nbreak"] = Bytes{2};
    folderWith(files);
    fs::create_directory(folder / "B00.d");
    const RunResult result = repack();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string ignored = windows ? "11 other names ignored: .hidden, A84, B00.d, B01.bak, B1, C03.bin, PROG2, "
                                          "notes.txt, x, y, and 1 more"
                                        : "12 other names ignored: .hidden, A84, B00.d, B01.bak, B1, C03.bin, PROG2, "
                                          "line\\x0Abreak, notes.txt, x, and 2 more";
    EXPECT_EQ(result.out, console("image 0, data disk 1 (B): B01 -100 bytes; 100 bytes of room left\n2 files of " +
                                  folder.string() + " read, " + ignored + "\n" + wrote()));
}

TEST_F(RepackTest, ExistingOutputNeedsForceAndNeverIsTheInput)
{
    writeIn(d88::build(d88::titleImage(d88::randomDisk(3, {300}))));
    Files files = extract(in);
    files["B00"][0] ^= 1;
    folderWith(files);
    d88::writeFile(out.string(), Bytes{'o', 'l', 'd'});
    RunResult result = repack();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, console("d88repack: " + out.string() + " exists (--force replaces it)\n"));
    EXPECT_EQ(d88::readFile(out.string()), (Bytes{'o', 'l', 'd'}));

    result = repack({"--force"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(extract(out), files);

    // The same file under another name.
    fs::remove(out);
    fs::create_hard_link(in, out);
    const Bytes before = d88::readFile(in.string());
    result = repack({"--force"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, console("d88repack: " + out.string() + " is the same file as " + in.string() +
                                  "; IN is never changed\n"));
    EXPECT_EQ(d88::readFile(in.string()), before);
    EXPECT_EQ(namesInDir(), (std::set<std::string>{"in.d88", "out.d88", "edit", "extract1", "extract2"}));
}

TEST_F(RepackTest, DryRunWritesNothing)
{
    writeIn(d88::build(d88::titleImage(d88::randomDisk(5, {300, 400}))));
    Files files = extract(in);
    files["D01"].resize(200);
    folderWith(files);
    const RunResult result = repack({"--dry-run"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, console("image 0, data disk 3 (D): D01 -200 bytes; 200 bytes of room left\n2 files of " +
                                  folder.string() + " read\ndry run: " + out.string() + " not written\n"));
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(RepackTest, BadCommandLinesPrintUsage)
{
    writeIn(d88::build(d88::titleImage(d88::randomDisk(3, {300}))));
    folderWith({});
    const std::vector<std::vector<std::string>> cases = {
        {}, {in.string(), folder.string()}, {in.string(), folder.string(), "-o"},
        {in.string(), folder.string(), "-o", out.string(), "--bogus"}, {in.string(), folder.string(), "x", "-o", out.string()}};
    for (const auto& args : cases) {
        const RunResult result = Program::repacker().run(args, dir.path());
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        // The problem on its first line, the usage after it.
        const std::string err = Program::repacker().fromConsole(result.err);
        EXPECT_EQ(err.rfind("d88repack: ", 0), 0u) << err;
        EXPECT_EQ(err.find("\nUsage: d88repack IN.d88 FOLDER -o OUT.d88"), err.find('\n')) << err;
    }
}

struct UnreadableInput {
    std::string what;
    std::function<void(const fs::path& in, const fs::path& folder)> spoil;
    std::function<std::string(const fs::path& in, const fs::path& folder)> message;  // before ": REASON"
    bool posixOnly = false;
};

std::vector<UnreadableInput> unreadableInputs()
{
    return {
        {"IN missing", [](const fs::path& in, const fs::path&) { fs::remove(in); },
         [](const fs::path& in, const fs::path&) { return "d88repack: cannot open " + in.string(); }},
        {"IN a folder",
         [](const fs::path& in, const fs::path&) {
             fs::remove(in);
             fs::create_directory(in);
         },
         [](const fs::path& in, const fs::path&) { return "d88repack: cannot open " + in.string(); }},
        {"FOLDER missing", [](const fs::path&, const fs::path& folder) { fs::remove_all(folder); },
         [](const fs::path&, const fs::path& folder) { return "d88repack: cannot read the folder " + folder.string(); }},
        {"a handed file a link to nothing",
         [](const fs::path& in, const fs::path& folder) {
             fs::remove(folder / "B01");
             fs::create_symlink(in.parent_path() / "nowhere", folder / "B01");
         },
         [](const fs::path&, const fs::path& folder) { return "d88repack: cannot read " + (folder / "B01").string(); },
         true},
    };
}

void PrintTo(const UnreadableInput& input, std::ostream* out)
{
    *out << input.what;
}

class UnreadableInputTest : public RepackTest, public ::testing::WithParamInterface<UnreadableInput> {};

// Exit status 1 with the path and the system's reason, nothing printed on
// standard output and nothing written.
TEST_P(UnreadableInputTest, IsNamedWithTheSystemsReason)
{
    const UnreadableInput& input = GetParam();
    if (input.posixOnly && Program::repacker().windows)
        GTEST_SKIP() << "symbolic links are made here for POSIX programs";
    writeIn(d88::build(d88::titleImage(d88::randomDisk(3, {300, 400}))));
    folderWith(extract(in));
    input.spoil(in, folder);
    const RunResult result = repack();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(isLineWithReason(result.err, input.message(in, folder)));
    EXPECT_FALSE(fs::exists(out));
}

INSTANTIATE_TEST_SUITE_P(Inputs, UnreadableInputTest, ::testing::ValuesIn(unreadableInputs()),
                         [](const ::testing::TestParamInfo<UnreadableInput>& param) {
                             return testing_support::testName(param.param.what);
                         });

// A folder that takes no new file stops the run before anything is planned
// or printed, in a dry run too.
TEST_F(RepackTest, OutputFolderThatTakesNoFileStopsBeforeThePlan)
{
    writeIn(d88::build(d88::titleImage(d88::randomDisk(3, {300, 400}))));
    Files files = extract(in);
    files["B00"].resize(200);
    folderWith(files);
    const fs::path absent = dir / "absent" / "out.d88";
    for (const std::vector<std::string>& extra : {std::vector<std::string>{}, {"--dry-run"}}) {
        SCOPED_TRACE(testing::PrintToString(extra));
        std::vector<std::string> args = {in.string(), folder.string(), "-o", absent.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult result = Program::repacker().run(args, dir.path());
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(isLineWithReason(result.err, "d88repack: cannot create a file beside " + absent.string()));
    }
    // The dry run made its file beside OUT and removed it at once.
    const RunResult dry = repack({"--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(namesInDir(), (std::set<std::string>{"in.d88", "edit", "extract1"}));
}

// What the run prints before the write fails: the plan of a dry run, less
// its last line.
std::string planOf(const std::string& dryRunOut)
{
    const size_t lastLine = dryRunOut.rfind('\n', dryRunOut.size() - 2);
    return dryRunOut.substr(0, lastLine + 1);
}

// A title-named entry of FOLDER that is no regular file is named, never
// opened (a FIFO would block) and never taken for another name; an IN larger
// than a D88 file can be is refused before it is read.
TEST_F(RepackTest, OddEntriesAndHugeFilesAreNamed)
{
    if (Program::repacker().windows)
        GTEST_SKIP() << "FIFOs and sparse files are POSIX facilities here";
    writeIn(d88::build(d88::titleImage(d88::randomDisk(3, {300, 400}))));
    Files files = extract(in);
    files.erase("B00");
    folderWith(files);
    fs::create_directory(folder / "B00");
    RunResult result = repack();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, console("d88repack: cannot read " + (folder / "B00").string() + ": it is a folder\n"));
    fs::remove(folder / "B00");
    ASSERT_EQ(mkfifo((folder / "B00").c_str(), 0600), 0);
    result = repack();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, console("d88repack: cannot read " + (folder / "B00").string() + ": it is no regular file\n"));
    fs::remove(folder / "B00");

    const fs::path huge = dir / "huge.d88";
    d88::writeFile(huge.string(), {});
    fs::resize_file(huge, 3ull << 30);  // sparse: nothing of it is written
    result = Program::repacker().run({huge.string(), folder.string(), "-o", out.string()}, dir.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, console("d88repack: cannot open " + huge.string() + ": larger than a D88 file can be (2 GiB)\n"));
    EXPECT_FALSE(fs::exists(out));
}

// OUT that is no regular file (a folder, a FIFO, a link to one) is never
// replaced, --force or not; a link to a regular file is replaced itself, its
// target left as it was.
TEST_F(RepackTest, OutputThatIsNoRegularFileIsNeverReplaced)
{
    writeIn(d88::build(d88::titleImage(d88::randomDisk(3, {300, 400}))));
    Files files = extract(in);
    files["B00"][0] ^= 1;
    folderWith(files);
    const bool windows = Program::repacker().windows;
    const std::vector<std::function<void()>> makers = {
        [&] { fs::create_directory(out); },
        [&] { if (!windows) mkfifo(out.c_str(), 0600); else fs::create_directory(out); },
        [&] { fs::create_directory(dir / "folder"); if (!windows) fs::create_symlink(dir / "folder", out); else fs::create_directory(out); },
    };
    for (const auto& make : makers) {
        make();
        const RunResult result = repack({"--force"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, console("d88repack: " + out.string() + " is not a regular file, so it is never replaced\n"));
        fs::remove(out);
        fs::remove(dir / "folder");
    }
    if (windows)
        return;
    d88::writeFile((dir / "target.d88").string(), Bytes{'t'});
    fs::create_symlink(dir / "target.d88", out);
    ASSERT_EQ(repack({"--force"}).status, 0);
    EXPECT_FALSE(fs::is_symlink(out));
    EXPECT_EQ(d88::readFile((dir / "target.d88").string()), Bytes{'t'});
}

TEST_F(RepackTest, FailedWriteIsNamedWithTheReasonAndLeavesNothing)
{
    if (Program::repacker().windows)
        GTEST_SKIP() << "file size limits are a POSIX facility";
    writeIn(d88::build(d88::titleImage(d88::randomDisk(3, {300, 400}))));
    Files files = extract(in);
    files["B00"][0] ^= 1;
    folderWith(files);
    const std::string plan = planOf(repack({"--dry-run"}).out);
    testing_support::RunLimits limits;
    limits.fileSize = 4096;
    const RunResult result = repack({}, limits);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, plan);
    // The temporary file's name: ".out.d88", the process ID, an attempt number.
    const std::string prefix = "d88repack: cannot write " + (dir / ".out.d88.").string();
    ASSERT_EQ(result.err.rfind(prefix, 0), 0u) << result.err;
    EXPECT_TRUE(std::regex_match(result.err.substr(prefix.size()), std::regex("[0-9]+\\.[0-9]+\\.tmp: [ -~]+\n")))
        << result.err;
    EXPECT_EQ(namesInDir(), (std::set<std::string>{"in.d88", "edit", "extract1"}));
}

// Standard output a pipe that nobody reads: the plan cannot reach its
// reader, so OUT is not put in place. With SIGPIPE as it is, the signal ends
// the run, and the temporary file is removed first; with SIGPIPE ignored the
// failed write is named and the status is 1. Neither leaves anything behind.
TEST_F(RepackTest, PlanThatReachesNoReaderWritesNothing)
{
    if (Program::repacker().windows)
        GTEST_SKIP() << "signals and pipes are POSIX facilities";
    writeIn(d88::build(d88::titleImage(d88::randomDisk(3, {500, 600}))));
    Files files = extract(in);
    files["B00"][0] ^= 1;
    folderWith(files);
    const std::set<std::string> before = namesInDir();
    for (const bool ignored : {false, true}) {
        testing_support::RunLimits limits;
        limits.brokenPipeOut = true;
        limits.brokenPipeIgnored = ignored;
        const RunResult result = repack({}, limits);
        EXPECT_EQ(result.status, ignored ? 1 : 128 + SIGPIPE) << result.err;
        if (ignored) {
            EXPECT_TRUE(isLineWithReason(result.err, "d88repack: cannot write to standard output")) << result.err;
        }
        EXPECT_EQ(namesInDir(), before);
    }
}

}  // namespace
