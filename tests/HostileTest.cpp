// The tools on a hostile machine: links at output names, pipes as inputs,
// a rename that fails or a signal between the renames of several outputs,
// patch folders from strangers. Each case ends with every output all new
// or all as it was, and nothing outside the outputs changed. Steps are
// failed or interrupted with strace's fault injection where it is
// installed.
#include "D88Builder.h"
#include "TitleDisk.h"
#include "PatchFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

using testing_support::isLineWithReason;
using testing_support::Program;
using testing_support::RunResult;

namespace patch_testing {

namespace {

const char strace[] = "/usr/bin/strace";

bool straceInstalled()
{
    return access(strace, X_OK) == 0;
}

// Each file's name with its size and SHA-256: what a comparison of trees
// shows when they differ.
std::map<std::string, std::string> summary(const Files& files)
{
    std::map<std::string, std::string> out;
    for (const auto& [name, bytes] : files)
        out[name] = digestWords(bytes);
    return out;
}

bool native(const Program& program)
{
    return program.runner.empty() && !program.windows;
}

class HostileTest : public PatchFixture {
protected:
    // d88patch args under strace, the system call chosen failed or
    // interrupted as inject says ("rename,renameat2:error=EIO:when=2").
    RunResult patchInjected(const std::string& inject, const std::vector<std::string>& args) const
    {
        // LeakSanitizer cannot work under ptrace; the sanitizer build's
        // other checks still do.
        std::vector<std::string> argv = {strace, "-f", "-o", "/dev/null", "-E", "ASAN_OPTIONS=detect_leaks=0",
                                         "-e", "inject=" + inject, Program::patcher().program};
        argv.insert(argv.end(), args.begin(), args.end());
        return testing_support::runProcess(argv, dir.path());
    }
    std::vector<std::string> applyArgs(const std::vector<std::string>& extra) const
    {
        std::vector<std::string> args = {"apply", "patch", dumps[0], dumps[1], dumps[2], "-o", "out"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
};

// The outputs of several D88 files change together or not at all: with a
// rename failed, or a signal arriving, between the first output's rename and
// the last's, every old output is back, no new one is left, nor any file
// beside them; a folder the run made goes again.
TEST_F(HostileTest, OutputsChangeTogetherOrNotAtAll)
{
    if (!native(Program::patcher()))
        GTEST_SKIP() << "strace follows native programs only";
    if (!straceInstalled())
        GTEST_SKIP() << "strace is not installed (apt-get install strace)";
    makePatch();
    const struct {
        const char* description;
        bool outputsExist;  // out/ holds old outputs, replaced with --force
        std::string inject;
        int status;
        std::string err;  // the line's start; "" where the signal ends the run
    } cases[] = {
        {"second rename fails, new folder", false, "renameat2:error=EIO:when=2", 1,
         "d88patch: cannot put the written file in place as out/diskB.d88"},
        {"second rename fails, replacing", true, "rename,renameat2:error=EIO:when=2", 1,
         "d88patch: cannot put the written file in place as out/diskB.d88"},
        {"third rename fails, replacing", true, "renameat2:error=EIO:when=3", 1,
         "d88patch: cannot put the written file in place as out/diskC.d88"},
        {"SIGTERM at the second rename, new folder", false, "renameat2:signal=SIGTERM:when=2", 128 + SIGTERM, ""},
        {"SIGTERM at the first rename, replacing", true, "rename:signal=SIGTERM:when=1", 128 + SIGTERM, ""},
        {"SIGTERM at the third rename, replacing", true, "renameat2:signal=SIGTERM:when=3", 128 + SIGTERM, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        fs::remove_all(dir / "out");
        if (c.outputsExist)
            writeFolder("out", {{"diskA.d88", Bytes(100, 'a')}, {"diskB.d88", Bytes(100, 'b')},
                                {"diskC.d88", Bytes(100, 'c')}});
        const auto before = summary(tree("."));
        const RunResult result = patchInjected(c.inject, applyArgs(c.outputsExist ? std::vector<std::string>{"--force"}
                                                                                  : std::vector<std::string>{}));
        EXPECT_EQ(result.status, c.status) << result.err;
        if (!c.err.empty()) {
            EXPECT_TRUE(isLineWithReason(result.err, c.err)) << result.err;
            EXPECT_EQ(result.err.find(';'), std::string::npos) << result.err;  // every old file put back
        }
        EXPECT_EQ(result.out.find("wrote "), std::string::npos) << result.out;
        EXPECT_EQ(summary(tree(".")), before);
        EXPECT_EQ(fs::exists(dir / "out"), c.outputsExist);
    }
    // The same run untouched replaces all three, and adds the set's playlist.
    const RunResult result = patch(applyArgs({"--force"}));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(extract({"out/diskA.d88", "out/diskB.d88", "out/diskC.d88", dumps[3], dumps[4]}), edited);
    EXPECT_EQ(testing_support::namesIn(dir / "out"), (std::set<std::string>{"diskA.d88", "diskB.d88", "diskC.d88", "set.m3u"}));
}

// A folder whose listing fails, on its first read of entries or on the
// one that would end it, is named with the system's reason, and nothing is
// written.
TEST_F(HostileTest, FolderWhoseListingFailsIsNamed)
{
    if (!native(Program::patcher()))
        GTEST_SKIP() << "strace follows native programs only";
    if (!straceInstalled())
        GTEST_SKIP() << "strace is not installed (apt-get install strace)";
    for (const char* inject : {"getdents64:error=EIO:when=1", "getdents64:error=EIO:when=2"}) {
        SCOPED_TRACE(inject);
        const RunResult result = patchInjected(inject, {"make", "set.d88", "FILES", "-o", "patch"});
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_TRUE(isLineWithReason(result.err, "d88patch: cannot read the folder FILES")) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(fs::exists(dir / "patch"));
    }
}

// d88extract replaces what it finds at an output name instead of writing
// through it: a symbolic link, or a file with another hard link, pointing
// outside FILES, is removed and a file made in its place; under a file size
// limit the file outside is not cut either.
TEST_F(HostileTest, ExtractionNeverWritesThroughALink)
{
    const Program& extractor = Program::get();
    if (!native(extractor))
        GTEST_SKIP() << "links made here are POSIX ones";
    const Bytes secret = {'s', 'e', 'c', 'r', 'e', 't'};
    for (const long long limit : {-1LL, 8192LL}) {
        SCOPED_TRACE("file size limit " + std::to_string(limit));
        fs::remove_all(dir / "x");
        writeFolder("x", {{"outside", secret}, {"hard", secret}});
        fs::create_directories(dir / "x/FILES");
        fs::copy_file(dir / "set.d88", dir / "x/set.d88");
        fs::create_symlink("../outside", dir / "x/FILES/B02");
        fs::create_hard_link(dir / "x/hard", dir / "x/FILES/B03");
        testing_support::RunLimits limits;
        limits.fileSize = limit;
        extractor.run({"set.d88"}, dir / "x", limits);
        EXPECT_EQ(d88::readFile((dir / "x/outside").string()), secret);
        EXPECT_EQ(d88::readFile((dir / "x/hard").string()), secret);
        EXPECT_FALSE(fs::is_symlink(dir / "x/FILES/B02"));
        EXPECT_EQ(fs::hard_link_count(dir / "x/hard"), 1u);
        if (limit < 0) {
            EXPECT_EQ(d88::readFile((dir / "x/FILES/B02").string()), original.at("B02"));
            EXPECT_EQ(d88::readFile((dir / "x/FILES/B03").string()), original.at("B03"));
        }
    }
}

// A FIFO (or a device) given as any input is refused at once, before any
// read, with the reason; no tool waits on it.
TEST_F(HostileTest, APipeAsAnInputIsRefusedAtOnce)
{
    if (!native(Program::patcher()))
        GTEST_SKIP() << "FIFOs are POSIX ones";
    makePatch();
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0666), 0);
    fs::create_directories(dir / "handed");
    ASSERT_EQ(mkfifo((dir / "handed/B02").c_str(), 0666), 0);
    fs::create_directories(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "folder/patch.json").c_str(), 0666), 0);
    const struct {
        const Program& program;
        std::vector<std::string> args;
        std::string err;  // the line's start, before the reason
    } cases[] = {
        {Program::info(), {"fifo"}, "d88info: cannot open fifo"},
        {Program::repacker(), {"fifo", "FILES", "-o", "out.d88"}, "d88repack: cannot open fifo"},
        {Program::repacker(), {"set.d88", "handed", "-o", "out.d88"}, "d88repack: cannot read handed/B02"},
        {Program::patcher(), {"show", "fifo"}, "d88patch: cannot read fifo"},
        {Program::patcher(), {"show", "folder"}, "d88patch: cannot read folder/patch.json"},
        {Program::patcher(), {"apply", "patch", "fifo", "-o", "out"}, "d88patch: cannot open fifo"},
        {Program::patcher(), {"make", "fifo", "FILES", "-o", "p2"}, "d88patch: cannot open fifo"},
        {Program::patcher(), {"make", "--notes", "fifo", "set.d88", "FILES", "-o", "p2"}, "d88patch: cannot read fifo"},
    };
    const auto before = summary(tree("."));
    for (const auto& c : cases) {
        std::vector<std::string> argv = {"/usr/bin/timeout", "20", c.program.program};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const RunResult result = testing_support::runProcess(argv, dir.path());
        SCOPED_TRACE(c.err);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(isLineWithReason(result.err, c.err)) << result.err;
        EXPECT_EQ(summary(tree(".")), before);
    }
    const RunResult extracted =
        testing_support::runProcess({"/usr/bin/timeout", "20", Program::get().program, "fifo"}, dir.path());
    EXPECT_EQ(extracted.status, 1);
    EXPECT_EQ(extracted.out, "");
    EXPECT_EQ(summary(tree(".")), before);
}

// A version-1 folder is judged by its names and kinds before any byte is
// read: an unlisted entry is damage whatever its size, a link is not
// followed, and patch.json with a key twice or a NUL byte is damage.
TEST_F(HostileTest, AVersionOneFolderIsJudgedByNamesFirst)
{
    const struct {
        const char* description;
        std::function<void(const fs::path& folder)> spoil;
        std::string err;
    } cases[] = {
        {"an unlisted entry larger than a disk",
         [](const fs::path& folder) { std::ofstream(folder / "FILES/Z99", std::ios::binary) << std::string(400000, 'z'); },
         "d88patch: the patch is damaged: FILES/Z99 is not a file patch.json lists\n"},
        {"a link among the files",
         [](const fs::path& folder) {
             fs::rename(folder / "FILES/B02", folder / "B02");
             fs::create_symlink("../B02", folder / "FILES/B02");
         },
         "d88patch: the patch is damaged: FILES/B02 is not a file\n"},
        {"a key twice",
         [](const fs::path& folder) {
             std::string json = testing_support::readText(folder / "patch.json");
             json.insert(1, "\"grow\": true, ");
             std::ofstream(folder / "patch.json", std::ios::binary) << json;
         },
         "d88patch: the patch is damaged: patch.json has a key twice in one object\n"},
        {"bytes after a NUL",
         [](const fs::path& folder) { std::ofstream(folder / "patch.json", std::ios::binary | std::ios::app) << '\0' << "{"; },
         "d88patch: the patch is damaged: patch.json holds a NUL byte\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        // Wine shows a POSIX link as the file it points to.
        if (Program::patcher().windows && std::string(c.description).find("link") != std::string::npos)
            continue;
        fs::remove_all(dir / "patch");
        writeFolderPatch();
        c.spoil(dir / "patch");
        const RunResult result = patch({"show", "patch"});
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, console(c.err));
    }
}

// A file of 64 system disks and then disk B: the 65th image is beyond those
// that are read. d88info says more follow; d88repack and d88patch name that
// as the reason for every file of B they pass over or cannot place.
TEST_F(HostileTest, TheSixtyFifthImageIsSaidToBeBeyondThoseRead)
{
    std::vector<d88::TitleDisk> disks(64, d88::randomDisk(2, {300}));
    disks.push_back(d88::randomDisk(3, {300, 200}));
    d88::writeFile((dir / "m.d88").string(), d88::build(d88::titleImages(disks)));
    const Bytes lastImage = d88::build({d88::titleImage(disks.back())});
    writeFolder("m-files", {{"B01", Bytes(10, 'b')}});
    const RunResult info = Program::info().run({"m.d88"}, dir.path());
    EXPECT_NE(info.out.find(console(withCommas(lastImage.size()) +
                                    " bytes follow: the file holds more than the 64 images that are read\n")),
              std::string::npos)
        << info.out;
    const RunResult repacked = Program::repacker().run({"m.d88", "m-files", "-o", "out.d88"}, dir.path());
    EXPECT_EQ(repacked.status, 0) << repacked.err;
    EXPECT_NE(repacked.out.find(console("passed over 1 file of a disk that m.d88 does not hold among its first 64 "
                                        "images, beyond the 64 images that are read: B01\n")),
              std::string::npos)
        << repacked.out;
    const RunResult made = patch({"make", "m.d88", "m-files", "-o", "m-patch"});
    EXPECT_EQ(made.status, 2);
    EXPECT_NE(made.err.find("B01: no D88 file given holds data disk 1 (B) among the images read (one holds more images, "
                            "beyond the 64 images that are read)"),
              std::string::npos)
        << made.err;
}

// A dry run finds what the real run would find about OUTFOLDER: one that
// cannot be made fails both, and the dry run writes nothing.
TEST_F(HostileTest, ADryRunChecksTheOutputFolder)
{
    makePatch();
    const auto before = summary(tree("."));
    for (const bool dry : {true, false}) {
        SCOPED_TRACE(dry ? "dry run" : "real run");
        std::vector<std::string> args = {"apply", "patch", dumps[0], dumps[1], dumps[2], "-o", "set.d88/out"};
        if (dry)
            args.push_back("--dry-run");
        const RunResult result = patch(args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out.find("dry run:"), std::string::npos);
        EXPECT_EQ(summary(tree(".")), before);
    }
}

}  // namespace

}  // namespace patch_testing
