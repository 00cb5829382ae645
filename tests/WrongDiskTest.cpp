// What every tool says of a file that holds no disk of the title: disks of
// other systems, an empty file, a text file, beside the sample set; d88info's
// summary of a set of per-disk files; and command lines that are wrong, each
// named on the line before the usage.
#include "D88Builder.h"
#include "ExpectedConsole.h"
#include "ExpectedSums.h"
#include "Folders.h"
#include "ForeignDisks.h"
#include "JsonDocument.h"
#include "TestSupport.h"
#include "TitleDisk.h"

#include <gtest/gtest.h>

namespace {

using d88::Bytes;
using testing_support::Program;
using testing_support::RunResult;
using testing_support::TempDir;

namespace fs = std::filesystem;

// A status and a line the tool writes for it, on standard output or error.
struct Said {
    // The line may be a fragment: expectSaid searches for it anywhere in the stream, so text
    // before and after it is not checked.
    Said(int status_, std::string line_, bool onError_) : status(status_), line(std::move(line_)), onError(onError_) {}
    int status;
    std::string line;
    bool onError;
};

// One input with the answer of each of the four tools, given in the order extract, info, repack,
// make. The bytes are a function, so a case builds its file only when its test runs. The text in
// what names the test, so it must differ from case to case.
struct WrongInput {
    std::string what;
    std::function<Bytes()> bytes;
    Said extract, info, repack, make;
};

// ASCII text long enough to hold a 688-byte image header, so that it is turned down for its
// content and not for its size.
Bytes textFile()
{
    std::string text = "# Notes\n\nThe disks of the set, one D88 file each, go in this folder.\n";
    while (text.size() < 3000)
        text += "Keep a copy of every disk before editing; a repack writes a new D88 file.\n";
    return Bytes(text.begin(), text.end());
}

// The sample set's B02, one byte changed: the handed FOLDER of every repack
// and patch below.
Bytes changedB02()
{
    // A copy is changed, not the sample set. Flipping all bits of the first byte gives a different
    // value whatever it was, and the size stays the same.
    Bytes b02 = d88::bundledSampleSet().at(1).files.at(2);
    b02[0] ^= 0xFF;
    return b02;
}

// The tools run in the folder that holds this file, so their messages show the bare name.
const std::string inputName = "in.d88";

// The answers follow one pattern: d88info, d88repack and d88patch end with 2 for a D88 file that
// opens but has no disk of the title, and with 1 for a file that is no D88 image at all.
// d88extract ends with 1 for both.
std::vector<WrongInput> wrongInputs()
{
    const std::string noTitleDisk = testing_support::sjis(inputName + "にはこのタイトルのディスクがありません.\n");
    const Said noTitleForInfo{2, "  not a disk of this title, or a blank one: its file table lists no files\n", false};
    const Said noTitleForRepack{2, "d88repack: in.d88 holds no disk of this title\n", true};
    const Said noTitleForMake{2, "d88patch: in.d88 holds no disk of this title\n", true};
    std::vector<WrongInput> cases;
    for (const d88::ForeignDisk& disk : d88::foreignDisks()) {
        // The lambda below captures this copy by value, because it is called from the test body,
        // when the loop and its reference to the disk are long gone.
        const d88::Image image = disk.image;
        cases.push_back({disk.what, [image] { return d88::build(image); },
                         {1, noTitleDisk, true}, noTitleForInfo, noTitleForRepack, noTitleForMake});
    }
    // The extractor answers as it does for a foreign disk, while the other three tell an empty
    // file from a disk without the title.
    cases.push_back({"an empty file", [] { return Bytes(); }, {1, noTitleDisk, true},
                     {1, "d88info: in.d88 holds no D88 disk image (0 bytes, less than one image header of 688)\n", true},
                     {1, "d88repack: in.d88 holds no D88 image\n", true},
                     {1, "d88patch: in.d88 holds no D88 image\n", true}});
    // Here the extractor fails on the directory instead. d88info puts its verdict in the report on
    // standard output, while the repacker and the patcher use standard error.
    cases.push_back({"a text file", textFile, {1, expected::directoryFailed, true}, {1, "\nnot a D88 file\n", false},
                     {1, "d88repack: in.d88 is not a D88 file\n", true}, {1, "d88patch: in.d88 is not a D88 file\n", true}});
    // The counterpart that all four tools accept with status 0, from the same folder and the same
    // arguments. The repack line stops after "changed; " because the rest of it is not checked
    // here. B02 is the file that changedB02 alters.
    cases.push_back({"the sample set", [] { return d88::build(d88::titleImages(d88::bundledSampleSet())); },
                     {0, expected::dataDisk(4), false}, {0, "\nall file tables read, every file complete\n", false},
                     {0, "image 1, data disk 1 (B): B02 changed; ", false}, {0, "\nwrote patch\n", false}});
    return cases;
}

// GoogleTest finds this by argument lookup and shows the name in failures instead of the raw bytes
// of the struct.
void PrintTo(const WrongInput& input, std::ostream* out)
{
    *out << input.what;
}

// Checks are EXPECTs, so a tool that answers wrongly does not keep the remaining tools from being
// checked. A wrong status is shown with standard error, a missing line with the whole stream
// searched.
void expectSaid(const Program& program, const RunResult& result, const Said& said, const std::string& tool)
{
    SCOPED_TRACE(tool);
    EXPECT_EQ(result.status, said.status) << result.err;
    const std::string stream = program.fromConsole(said.onError ? result.err : result.out);
    EXPECT_NE(stream.find(said.line), std::string::npos) << stream;
}

// Holds no state of its own; each test makes its folder afresh.
class WrongInputTest : public ::testing::TestWithParam<WrongInput> {};

TEST_P(WrongInputTest, EveryToolSaysIt)
{
    const WrongInput& input = GetParam();
    TempDir dir;
    d88::writeFile((dir / inputName).string(), input.bytes());
    fs::create_directory(dir / "FOLDER");
    // The only file in FOLDER, so B02 is the one change that a repack or a patch of the sample set
    // can name.
    d88::writeFile((dir / "FOLDER" / "B02").string(), changedB02());

    TempDir work;
    const Program& extractor = Program::get();
    // The extractor is given the full path and the others the bare name. Its expected line starts
    // at in.d88, and as a substring it matches with or without folders in front.
    expectSaid(extractor, extractor.run({(dir / inputName).string()}, dir.path()), input.extract, "d88extract");
    expectSaid(Program::info(), Program::info().run({inputName}, dir.path()), input.info, "d88info");
    expectSaid(Program::repacker(), Program::repacker().run({inputName, "FOLDER", "-o", "out.d88"}, dir.path()),
               input.repack, "d88repack");
    expectSaid(Program::patcher(), Program::patcher().run({"make", inputName, "FOLDER", "-o", "patch"}, dir.path()),
               input.make, "d88patch make");
}

// d88extract's whole answer to a disk of another system: the disk is
// recognised and its PROG written, as always, and the run ends saying that
// the file holds no disk of the title.
TEST(WrongDisk, ExtractorEndsSayingIt)
{
    // The parameterized test looks for one line; here both streams are compared whole, so an extra
    // or missing message fails too.
    const Program& extractor = Program::get();
    for (const d88::ForeignDisk& disk : d88::foreignDisks()) {
        SCOPED_TRACE(disk.what);
        // A new folder for each disk, so FILES holds only what this run wrote.
        TempDir dir;
        d88::writeFile((dir / inputName).string(), d88::build(disk.image));
        const RunResult result = extractor.run({inputName}, dir.path());
        // Writing PROG does not make the run a success: without a disk of the title it still ends
        // with 1.
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, extractor.console("\n[] -> FILES\n" + expected::systemDisk + expected::soundDriver));
        EXPECT_EQ(result.err,
                  extractor.console(testing_support::sjis(inputName + "にはこのタイトルのディスクがありません.\n")));
        // The size and the count together say that PROG is the only file.
        EXPECT_EQ(d88::filesIn(dir / "FILES").size(), 1u);
        EXPECT_EQ(d88::filesIn(dir / "FILES").count("PROG"), 1u);
    }
}

// Makes one test for each entry of wrongInputs. GoogleTest takes only letters, digits and
// underscores in a test name and wants each name once, so the description goes through testName.
INSTANTIATE_TEST_SUITE_P(Inputs, WrongInputTest, ::testing::ValuesIn(wrongInputs()),
                         [](const ::testing::TestParamInfo<WrongInput>& param) {
                             return testing_support::testName(param.param.what);
                         });

// One D88 file per disk, disk C missing, disk B twice, and a blank disk.
TEST(D88InfoSet, SaysWhatTheSetHoldsAndLacks)
{
    TempDir dir;
    const std::vector<d88::TitleDisk> disks = d88::sampleSet(5, 0.1);
    // The number is an index into the set: 0 is disk A and 4 is disk E. Index 2 is left out and
    // index 1 comes twice.
    const std::vector<std::pair<std::string, size_t>> files = {
        {"a.d88", 0}, {"b.d88", 1}, {"b-copy.d88", 1}, {"d.d88", 3}, {"e.d88", 4}};
    std::vector<std::string> args;
    for (const auto& [name, disk] : files) {
        d88::writeFile((dir / name).string(), d88::build(d88::titleImage(disks[disk])));
        args.push_back(name);
    }
    // Relies on the blank disk being the last entry of foreignDisks.
    d88::writeFile((dir / "blank.d88").string(), d88::build(d88::foreignDisks().back().image));
    args.push_back("blank.d88");
    // Never written to the folder. It must stay the last argument, since the loops below leave out
    // the last one to skip it.
    args.push_back("absent.d88");

    // The set's fingerprint covers the files d88extract writes of the D88
    // files that open, in turn into one folder.
    std::vector<fs::path> opened;
    // Of the seven arguments, 0 to 5 are taken: the five disks and the blank one.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        opened.push_back(dir / args[i]);
    // Status 1 is allowed because the extractor ends with 1 on the blank disk.
    const std::string fingerprint = testing_support::expectedFingerprint(testing_support::extractedFiles(opened, 1));

    const Program& info = Program::info();
    const RunResult text = info.run(args, dir.path());
    // The whole set gives 1, not the 2 that d88info gives for a blank disk alone.
    EXPECT_EQ(text.status, 1);
    const std::string out = info.fromConsole(text.out);
    const std::string summary = "\nset of 7 files\n"
                                "  system disk (A)  a.d88 image 0\n"
                                "  data disk 1 (B)  b.d88 image 0, b-copy.d88 image 0: held twice\n"
                                "  data disk 2 (C)  missing\n"
                                "  data disk 3 (D)  d.d88 image 0\n"
                                "  data disk 4 (E)  e.d88 image 0\n"
                                "  no disk of this title: blank.d88\n"
                                "  not read: absent.d88\n"
                                "  title fingerprint  " + fingerprint + "\n"
                                "the set lacks disk C; holds disk B more than once\n";
    // Stops the test here if the output is too short; otherwise the subtraction of sizes below
    // would wrap around and substr would throw.
    ASSERT_GE(out.size(), summary.size());
    EXPECT_EQ(out.substr(out.size() - summary.size()), summary) << out;
    // Each file's report as d88info gives it alone, a blank line between them.
    std::string reports;
    // The blank line goes before every report but the first. The absent file adds nothing to
    // standard output, so it has no report here.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        reports += (i == 0 ? "" : "\n") + info.fromConsole(info.run({args[i]}, dir.path()).out);
    EXPECT_EQ(out.substr(0, out.size() - summary.size()), reports);

    std::vector<std::string> jsonArgs = args;
    jsonArgs.insert(jsonArgs.begin(), "--json");
    const RunResult json = info.run(jsonArgs, dir.path());
    EXPECT_EQ(json.status, 1);
    const testing_support::Json report = testing_support::parseJson(info.fromConsole(json.out));
    ASSERT_EQ(report.at("files").size(), 7u);
    // An entry of the set's report must equal the complete report that d88info gives for that file
    // alone.
    EXPECT_EQ(report.at("files").at(0), testing_support::parseJson(info.fromConsole(info.run({"--json", "a.d88"},
                                                                                              dir.path()).out)));
    // Entry 6 is absent.d88: a file that cannot be read still has its place in the list.
    EXPECT_FALSE(report.at("files").at(6).at("opened").get<bool>());
    const testing_support::Json& set = report.at("set");
    EXPECT_EQ(set.at("lacks"), testing_support::Json::array({"C"}));
    EXPECT_EQ(set.at("heldMoreThanOnce"), testing_support::Json::array({"B"}));
    EXPECT_EQ(set.at("noTitleDisk"), testing_support::Json::array({"blank.d88"}));
    EXPECT_EQ(set.at("notRead"), testing_support::Json::array({"absent.d88"}));
    // Index 1 is disk B. Its holders are listed in the order of the command line, so b-copy.d88 is
    // the second.
    EXPECT_EQ(set.at("disks").at(1).at("heldCount").get<long long>(), 2);
    EXPECT_EQ(set.at("disks").at(1).at("heldBy").at(1).at("file").get<std::string>(), "b-copy.d88");
    EXPECT_EQ(set.at("disks").at(4).at("heldBy").at(0).at("image").get<long long>(), 0);
    EXPECT_EQ(report.at("fingerprint").get<std::string>(), fingerprint);
    EXPECT_EQ(report.at("status").get<long long>(), 1);
}

// A wrong command line: the problem on one line, then the usage, status 1.
struct Mistake {
    // A pointer to the getter, so the program is only asked for when its row is run.
    const Program& (*program)();
    std::vector<std::string> args;
    std::string line;
};

// The first problem met is the one named: with -o given twice, the missing IN.d88 is not
// mentioned.
TEST(CommandLineMistakes, AreNamedBeforeTheUsage)
{
    const Mistake mistakes[] = {
        {Program::info, {}, "d88info: no FILE.d88 given"},
        {Program::info, {"--json"}, "d88info: no FILE.d88 given"},
        {Program::info, {"sample.d88", "--bogus"}, "d88info: unknown option --bogus"},
        {Program::repacker, {}, "d88repack: no IN.d88 given"},
        {Program::repacker, {"sample.d88"}, "d88repack: no FOLDER given"},
        {Program::repacker, {"sample.d88", "FILES"}, "d88repack: no output given; give it with -o OUT.d88"},
        {Program::repacker, {"sample.d88", "FILES", "out.d88"},
         "d88repack: out.d88: one argument too many; give the output with -o"},
        {Program::repacker, {"sample.d88", "FILES", "-o", "out.d88", "x"}, "d88repack: x: one argument too many"},
        {Program::repacker, {"sample.d88", "FILES", "-o"}, "d88repack: -o is missing its value"},
        {Program::repacker, {"sample.d88", "FILES", "-o", ""}, "d88repack: -o: the output's name is empty"},
        {Program::repacker, {"-o", "a.d88", "-o", "b.d88"}, "d88repack: -o given twice"},
        {Program::repacker, {"sample.d88", "FILES", "-o", "out.d88", "--grwo"}, "d88repack: unknown option --grwo"},
        {Program::patcher, {}, "d88patch: no command given (make, apply or show)"},
        {Program::patcher, {"fix", "patch"}, "d88patch: fix: not a command (make, apply or show)"},
        {Program::patcher, {"make", "sample.d88"},
         "d88patch: make: give ORIGINAL.d88... and then FOLDER; only sample.d88 is given"},
        {Program::patcher, {"make", "sample.d88", "FILES"}, "d88patch: make: no output given; give it with -o PATCH"},
        {Program::patcher, {"make", "sample.d88", "FILES", "-o", "p", "--dry-run"},
         "d88patch: make: --dry-run is not an option of make"},
        {Program::patcher, {"make", "sample.d88", "FILES", "-o", "p", "--title"}, "d88patch: --title is missing its value"},
        {Program::patcher, {"apply", "patch"}, "d88patch: apply: give PATCH... and then DUMP.d88...; only patch is given"},
        {Program::patcher, {"apply", "patch", "d.d88", "-o", "out", "--grow"},
         "d88patch: apply: --grow is not an option of apply"},
        {Program::patcher, {"show"}, "d88patch: show: no PATCH given"},
        {Program::patcher, {"show", "patch", "d.d88", "-o", "out"}, "d88patch: show: -o is not an option of show"},
        {Program::patcher, {"show", "patch", "--force"}, "d88patch: show: --force is not an option of show"},
        {Program::patcher, {"show", "patch", "-x"}, "d88patch: unknown option -x"},
    };
    // Stays empty, so sample.d88 and the other names do not exist. Each mistake must be found
    // before any file is opened, or the message would be another.
    TempDir dir;
    for (const Mistake& mistake : mistakes) {
        const Program& program = mistake.program();
        SCOPED_TRACE(testing::PrintToString(mistake.args));
        // The usage is taken from --help, which writes it to standard output; after a mistake the
        // same text must follow on standard error.
        const RunResult help = program.run({"--help"}, dir.path());
        const RunResult result = program.run(mistake.args, dir.path());
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(program.fromConsole(result.err), mistake.line + "\n" + program.fromConsole(help.out));
    }
    // No run may have left an output behind, not even those given a valid -o.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
