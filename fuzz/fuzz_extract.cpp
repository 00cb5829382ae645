// libFuzzer target: the fuzzer's bytes are a D88 file, read in place.
//  - d88extract's own run writes its files in folder mode inside a private
//    temporary folder; they must be exactly the files that the in-memory
//    view of the disks says it writes, which cross-checks that view against
//    the real extraction.
//  - d88info's report is made in both its forms, from one examination,
//    with its track listing for an input of even length (as every whole D88
//    file is), without it for an odd one.
//  - The repack, handed the viewed files with a few of them given other
//    lengths, runs over the bytes in memory. An internal error is a finding,
//    and a repack that succeeds must round-trip: the view takes the handed
//    files out of OUT's bytes unchanged.
// Only d88extract's run touches the disk. The pass that compares its files
// also removes them (one directory listing, one unlink a file), so that the
// folder is empty for the next input without a recursive removal.
#include "D88File.h"
#include "Disks.h"
#include "DiskView.h"
#include "NotD88.h"
#include "Extracted.h"
#include "Repack.h"
#include "Report.h"
#include "Run.h"
#include "Wording.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using repack::Bytes;
using Files = repack::HandedFiles;

std::string root;         // the private temporary folder
std::string filesFolder;  // the folder d88extract writes into, inside root
std::string startFolder;  // libFuzzer's own relative paths count from here

void removeRoot()
{
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

// The abort ends the run without the exit handlers, so the folder goes first.
[[noreturn]] void finding(const char* what, const std::string& name)
{
    std::fprintf(stderr, "d88extract_fuzz: %s%s%s\n", what, name.empty() ? "" : ": ", name.c_str());
    removeRoot();
    std::abort();
}

void enter(const std::string& folder)
{
    if (::chdir(folder.c_str()) != 0)
        finding("cannot enter the folder", folder);
}

// The files d88extract writes for the open bytes, by the in-memory view:
// every disk up to the first whose file table does not read, in order, a
// later disk's file replacing an earlier one of the same name. A file read
// as no file writes nothing, so that an earlier one of its name stays. Each
// is handed to take as it is read, valid until the next.
template <typename Take>
void forEachViewedFile(D88File& disk, Take take)
{
    const auto put = [&take](const char* name, const repack::ExtractedView& extracted) {
        if (extracted.bytes != nullptr)
            take(name, extracted);
    };
    titledisk::DiskView view;
    for (int i = 0; i < disk.imageCount(); ++i) {
        titledisk::viewDisk(disk, i, view);
        if (!view.readable())
            break;
        if (view.hasSoundDriver())
            put(titledisk::soundDriverName, repack::extractInPlace(disk, titledisk::soundDriverRun()));
        for (int j = 0; j < view.fileCount; ++j)
            put(view.files[j].name, repack::extractInPlace(disk, titledisk::fileRun(view.files[j])));
    }
}

Files viewedFiles(D88File& disk)
{
    Files files;
    forEachViewedFile(disk, [&files](const char* name, const repack::ExtractedView& extracted) {
        files[name].assign(extracted.bytes, extracted.bytes + extracted.size);
    });
    return files;
}

// Whether the file name in the open folder holds exactly wanted. The read
// asks for one byte more than wanted, so that a longer file shows without a
// stat; a read of a regular file that delivers less than asked has reached
// its end.
bool holds(int folder, const char* name, const Bytes& wanted, Bytes& buffer)
{
    const int fd = ::openat(folder, name, O_RDONLY);
    if (fd < 0)
        return false;
    buffer.resize(wanted.size() + 1);
    size_t got = 0;
    while (got < buffer.size()) {
        const size_t asked = buffer.size() - got;
        const ssize_t n = ::read(fd, buffer.data() + got, asked);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
        if (static_cast<size_t>(n) < asked)
            break;
    }
    ::close(fd);
    return got == wanted.size() && std::equal(wanted.begin(), wanted.end(), buffer.begin());
}

// Runs d88extract over the bytes and compares what it wrote with expected,
// removing every file as it goes, so that the folder is empty again.
// Returns d88extract's status.
int extractAndCompare(const uint8_t* data, size_t size, const Files& expected)
{
    enter(root);
    D88File disk;
    disk.openBytes(data, size);
    const int status = extractImages(disk, true, "input.d88");
    if (status != 0 && status != 1)
        finding("d88extract returned a status other than 0 or 1", "");
    // The run leaves the folder again, also after a failed disk.
    enter(startFolder);

    // Each file is opened and removed by its name in the folder, which the
    // system finds without walking the folder's whole path again.
    DIR* folder = ::opendir(filesFolder.c_str());
    if (folder == nullptr)
        finding("d88extract made no folder", filesFolder);
    const int folderFd = ::dirfd(folder);
    size_t seen = 0;
    static Bytes buffer;
    std::string problem;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const auto wanted = expected.find(name);
        if (problem.empty() && wanted == expected.end())
            problem = "d88extract wrote a file the view does not: " + name;
        else if (problem.empty() && !holds(folderFd, name.c_str(), wanted->second, buffer))
            problem = "d88extract wrote other bytes than the view reads: " + name;
        ++seen;
        if (::unlinkat(folderFd, name.c_str(), 0) != 0)
            finding("cannot remove", filesFolder + "/" + name);
    }
    ::closedir(folder);
    if (!problem.empty())
        finding(problem.c_str(), "");
    if (seen != expected.size())
        finding("d88extract wrote fewer files than the view reads", "");
    return status;
}

// d88info's report in both its forms, from one examination of the bytes:
// with the track listing for an input of even length, as every whole D88
// file is, and the plain report, d88info's default, for an odd one (the
// fuzzer's insertions and erasures make about half of what they change
// odd). A damaged image's listing runs to a thousand IDs a track; listing
// every input's tracks took more of the target's time than anything else.
// Its status is 1 for a file with no image in it, or no D88 file at all,
// alone; and where it foretells nothing lost, d88extract must not report a
// loss.
std::FILE* jsonReport;  // the text goes to standard output

void reportBoth(const uint8_t* data, size_t size, int extractStatus)
{
    D88File disk;
    disk.openBytes(data, size);
    info::ReportOptions options;
    options.tracks = size % 2 == 0;
    options.sums = false;
    const int status = info::writeReport(disk, "input.d88", options, {stdout, jsonReport});
    const bool noImage = disk.imageCount() == 0 || titledisk::notAD88File(disk);
    if (noImage ? status != 1 : status != 0 && status != 2)
        finding("d88info returned another status than 0 or 2 (1 with no image, or not a D88 file)", "");
    if (status == 0 && extractStatus != 0)
        finding("d88info foretold nothing lost, but d88extract reported a loss", "");
}

// Up to three extracted files, chosen and resized by the input's own bytes.
Files edited(Files files, const uint8_t* data, size_t size)
{
    if (files.empty() || size < 8)
        return files;
    const uint8_t* knobs = data + size - 8;
    for (int k = 0; k < 3; ++k) {
        auto it = files.begin();
        std::advance(it, knobs[k] % files.size());
        Bytes& bytes = it->second;
        const int change = (knobs[3 + k] - 128) * (knobs[6] % 16 + 1);
        const size_t length = change < 0 && static_cast<size_t>(-change) > bytes.size() ? 0 : bytes.size() + change;
        bytes.resize(length, knobs[7]);
        if (!bytes.empty())
            bytes[0] ^= knobs[k];
    }
    return files;
}

// The letters of the disks IN holds: those d88extract reaches whose tables
// list files.
std::set<char> heldLetters(const uint8_t* data, size_t size)
{
    D88File in;
    in.openBytes(data, size);
    std::set<char> letters;
    for (const repack::Disk& disk : repack::readDisks(in))
        if (disk.held())
            letters.insert(disk.kind.letter);
    return letters;
}

// An internal error is a finding; a repack that can be written must pass
// over exactly the handed files of disks IN does not hold, and give back
// every other one as handed in.
void checkOutcome(const repack::Outcome& outcome, const Bytes& image, const Files& handed,
                  const std::set<char>& held)
{
    if (outcome.status == repack::Status::internalError)
        finding("d88repack returned 3 (internal error)", repack::describe(outcome.internalError));
    if (outcome.status != repack::Status::written)
        return;
    const std::set<std::string> passedOver(outcome.passedOver.begin(), outcome.passedOver.end());
    // Whether each handed file comes out of OUT as it went in, told as OUT's
    // files are read, with no copy of them.
    D88File out;
    out.openBytes(image.data(), image.size());
    std::map<std::string, bool> cameOut;
    forEachViewedFile(out, [&handed, &cameOut](const char* name, const repack::ExtractedView& extracted) {
        const auto given = handed.find(name);
        if (given != handed.end())
            cameOut[name] = extracted.holds(given->second);
    });
    for (const auto& [name, bytes] : handed) {
        const bool ofAHeldDisk = held.count(repack::diskOfName(name).letter) > 0;
        if (ofAHeldDisk == (passedOver.count(name) > 0))
            finding(ofAHeldDisk ? "a handed file of a disk IN holds is passed over"
                                : "a handed file of a disk IN does not hold is not passed over",
                    name);
        if (!ofAHeldDisk)
            continue;
        const auto found = cameOut.find(name);
        // A file of length 0 from a sector boundary comes out as no file.
        if (found == cameOut.end() ? !bytes.empty() : !found->second)
            finding("a handed file does not come out of the repack as handed in", name);
    }
}

void repackAndCheck(Files extracted, const uint8_t* data, size_t size)
{
    const Files handed = edited(std::move(extracted), data, size);
    repack::Options options;
    options.grow = size > 0 && (data[size - 1] & 1) != 0;
    // IN's copy goes into the storage of the last one, and is patched there
    // in place: fresh storage of up to a few megabytes is new pages each
    // time, and faulting them in costs more than the copy.
    const std::set<char> held = heldLetters(data, size);
    static Bytes storage;
    storage.assign(data, data + size);
    const repack::Outcome outcome =
        repack::repackBytes(storage.data(), storage.size(), handed, options, {"IN.d88", "FOLDER", {}});
    checkOutcome(outcome, storage, handed, held);
}

// Memory-backed when the system has it: d88extract's run writes, and the
// check reads and removes, every file of every input.
fs::path temporaryFolder()
{
    std::error_code ignored;
    const fs::path shared = "/dev/shm";
    if (fs::is_directory(shared, ignored) && ::access(shared.c_str(), W_OK | X_OK) == 0)
        return shared;
    return fs::temp_directory_path();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern = (temporaryFolder() / "d88fuzz.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    root = pattern;
    filesFolder = root + "/FILES";
    startFolder = fs::current_path().string();
    std::atexit(removeRoot);
    // The extractor's progress lines and the reports are of no use here.
    jsonReport = std::fopen("/dev/null", "w");
    if (std::freopen("/dev/null", "w", stdout) == nullptr || jsonReport == nullptr)
        std::abort();
    // Large buffers write them with few calls.
    static char lines[1 << 16];
    static char jsonLines[1 << 16];
    std::setvbuf(stdout, lines, _IOFBF, sizeof lines);
    std::setvbuf(jsonReport, jsonLines, _IOFBF, sizeof jsonLines);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    D88File disk;
    disk.openBytes(data, size);
    Files viewed = viewedFiles(disk);
    const int extractStatus = extractAndCompare(data, size, viewed);
    reportBoth(data, size, extractStatus);
    repackAndCheck(std::move(viewed), data, size);
    return 0;
}
