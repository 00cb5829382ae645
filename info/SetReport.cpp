/*
 * Runs the report over each path in order and, when more than one was given, sums up which of the
 * disks A..E the set holds, lacks or holds more than once. The step for one file fills statics
 * shared by the whole file, and the text or JSON summary reads them back, so the summary has to
 * come after the last file. The set's fingerprint is taken between the two, because it may open
 * files again and a failure there raises the status that the summary ends with. The statics are
 * reset at the start of a run, so they serve one run at a time.
 */
#include "SetReport.h"

#include "D88File.h"
#include "ExitStatus.h"
#include "Streams.h"
#include "SystemReason.h"

#include <cerrno>
#include <cstdio>

namespace info {

namespace {

constexpr int diskCount = 5;         // A..E
constexpr int holdersShown = 16;     // of each disk, named; more are counted

enum class Standing { titleDisks, notOpened, noImage, notD88File, noTitleDisk };

struct Holder {
    int file;
    int image;
};

// What the set holds, gathered file by file.
struct SetHoldings {
    // Borrowed from the caller: reports, summary and the reopening for the fingerprint all look
    // names up here by file number.
    const char* const* paths;
    // Counts every holder, also those past the ones stored in holders, so it can exceed
    // holdersShown and must not be used alone as the bound of a loop over holders.
    int holderCount[diskCount];
    Holder holders[diskCount][holdersShown];
    Standing standing[maxFiles];
};

SetHoldings set;
FileVerdict verdict;
TitleFiles titleFiles;
uint8_t setDigest[digest::sha256Size];

// The set's files opened again by their paths for the fingerprint, one at a
// time: the one asked for stays open while the next file asked for is it.
class PathOpener final : public DiskOpener {
public:
    D88File* open(int file) override
    {
        // A repeated request for the open file costs nothing. After a failure open_ is -1, so
        // asking for the same file again tries to open it again.
        if (file != open_) {
            open_ = disk_.openStream(fileio::openStream(set.paths[file], "rb")) ? file : -1;
            if (open_ < 0)
                std::fprintf(stderr, "d88info: cannot open %s again: %s\n", set.paths[file],
                             fileio::systemReason(errno));
        }
        return open_ == file ? &disk_ : nullptr;
    }
    void close()
    {
        disk_.close();
        open_ = -1;
    }

private:
    D88File disk_;
    int open_ = -1;
};

PathOpener reopened;

// Statuses do not rise with severity, so they are compared by rank: with 2 (damage) so far and 1
// (not opened) next, the ranks are 1 and 2, and the result is 1. On equal ranks a stays.
int worse(int a, int b)
{
    const auto rank = [](int status) { return status == cli::failure ? 2 : status == cli::damaged ? 1 : 0; };
    return rank(a) >= rank(b) ? a : b;
}

// "system disk (A)", "data disk 1 (B)"
void textKind(int number)
{
    if (number == 0)
        std::printf("system disk (A)");
    else
        std::printf("data disk %d (%c)", number, 'A' + number);
}

const char* standingNote(Standing standing)
{
    // Only the standings that explain why a file holds no disk get a note. The others leave the
    // path bare, because the title of the list already says enough.
    switch (standing) {
    case Standing::notD88File: return " (not a D88 file)";
    case Standing::noImage: return " (no D88 image)";
    case Standing::titleDisks:
    case Standing::notOpened:
    case Standing::noTitleDisk: break;
    }
    return "";
}

// A file that could not be opened is left out: what it holds is unknown, so the summaries list it
// separately as not read.
bool holdsNone(Standing standing)
{
    return standing != Standing::titleDisks && standing != Standing::notOpened;
}

// The files of one standing, or of every one that holds no disk, after
// title and separated by ", ".
void textFiles(int count, const char* title, bool (*chosen)(Standing))
{
    // The title is printed with the first chosen file, so a list with no files leaves no line at
    // all.
    bool first = true;
    for (int f = 0; f < count; ++f) {
        if (!chosen(set.standing[f]))
            continue;
        std::printf("%s%s%s", first ? title : ", ", set.paths[f], standingNote(set.standing[f]));
        first = false;
    }
    if (!first)
        std::printf("\n");
}

void textSet(int count, const FingerprintResult* fingerprint)
{
    std::printf("\nset of %d files\n", count);
    for (int d = 0; d < diskCount; ++d) {
        std::printf("  ");
        textKind(d);
        const int held = set.holderCount[d];
        if (held == 0)
            std::printf("  missing");
        // Two bounds are needed: held may be larger than the array. With 18 holders, 16 are named
        // and the line goes on with "and 2 more".
        for (int h = 0; h < held && h < holdersShown; ++h)
            std::printf("%s%s image %d", h == 0 ? "  " : ", ", set.paths[set.holders[d][h].file],
                        set.holders[d][h].image);
        if (held > holdersShown)
            std::printf(", and %d more", held - holdersShown);
        if (held == 2)
            std::printf(": held twice");
        else if (held > 2)
            std::printf(": held %d times", held);
        std::printf("\n");
    }
    textFiles(count, "  no disk of this title: ", holdsNone);
    textFiles(count, "  not read: ", [](Standing standing) { return standing == Standing::notOpened; });
    if (fingerprint != nullptr)
        textFingerprint(stdout, *fingerprint, setDigest, "  ");

    // The counts are taken before the closing sentence is written, as they choose its singular or
    // plural and how its second half begins. With nothing lacking and only B doubled, it reads
    // "the set holds disk B more than once".
    int lacking = 0;
    int doubled = 0;
    for (int d = 0; d < diskCount; ++d) {
        lacking += set.holderCount[d] == 0 ? 1 : 0;
        doubled += set.holderCount[d] > 1 ? 1 : 0;
    }
    const bool lacks = lacking > 0;
    const bool twice = doubled > 0;
    // "the set lacks disk C; holds disks B, D more than once"
    bool first = true;
    for (int d = 0; d < diskCount; ++d)
        if (set.holderCount[d] == 0) {
            std::printf("%s%c", first ? (lacking == 1 ? "the set lacks disk " : "the set lacks disks ") : ", ", 'A' + d);
            first = false;
        }
    first = true;
    for (int d = 0; d < diskCount; ++d)
        if (set.holderCount[d] > 1) {
            std::printf("%s%s%c", first ? (lacks ? "; holds " : "the set holds ") : ", ",
                        first ? (doubled == 1 ? "disk " : "disks ") : "", 'A' + d);
            first = false;
        }
    // Ends whichever sentence was begun above. If neither loop printed anything, this is the whole
    // sentence.
    std::printf(twice ? " more than once\n" : lacks ? "\n" : "the set holds every disk of the title, each once\n");
}

void jsonFiles(int count, const char* name, bool (*chosen)(Standing))
{
    // Unlike the text list, an empty one is still written, as [], so a script finds the key in
    // every set report.
    std::printf(", \"%s\": [", name);
    bool first = true;
    for (int f = 0; f < count; ++f) {
        if (!chosen(set.standing[f]))
            continue;
        std::printf("%s", first ? "" : ", ");
        jsonString(stdout, set.paths[f]);
        first = false;
    }
    std::printf("]");
}

void jsonSet(int count)
{
    // The leading bracket closes the "files" array that reportFiles opened; the object around both
    // stays open for the fingerprint and the status.
    std::printf("],\n  \"set\": {\"disks\": [");
    for (int d = 0; d < diskCount; ++d) {
        const int held = set.holderCount[d];
        std::printf("%s\n    {\"letter\": \"%c\", \"kind\": \"%s\", \"diskNumber\": %d, \"heldCount\": %d, \"heldBy\": [",
                    d == 0 ? "" : ",", 'A' + d, d == 0 ? "system" : "data", d, held);
        // At most holdersShown entries are listed, so for a disk held more often heldCount is
        // larger than the length of heldBy.
        for (int h = 0; h < held && h < holdersShown; ++h) {
            std::printf("%s{\"file\": ", h == 0 ? "" : ", ");
            jsonString(stdout, set.paths[set.holders[d][h].file]);
            std::printf(", \"image\": %d}", set.holders[d][h].image);
        }
        std::printf("]}");
    }
    std::printf("],\n   \"lacks\": [");
    bool first = true;
    for (int d = 0; d < diskCount; ++d)
        if (set.holderCount[d] == 0) {
            std::printf("%s\"%c\"", first ? "" : ", ", 'A' + d);
            first = false;
        }
    std::printf("], \"heldMoreThanOnce\": [");
    first = true;
    for (int d = 0; d < diskCount; ++d)
        if (set.holderCount[d] > 1) {
            std::printf("%s\"%c\"", first ? "" : ", ", 'A' + d);
            first = false;
        }
    std::printf("]");
    jsonFiles(count, "noTitleDisk", holdsNone);
    jsonFiles(count, "notRead", [](Standing standing) { return standing == Standing::notOpened; });
    std::printf("}");
}

// One file's report; what it holds goes into the set.
int reportOne(int f, const ReportOptions& options, bool json, bool several)
{
    const char* path = set.paths[f];
    // Every file has an object in the JSON array; the text has a blank line
    // between the reports.
    if (several && json)
        std::printf("%s\n", f == 0 ? "" : ",");
    // The reader opens the file itself (diskimage/ stands below the file
    // layer), through a stream the layer opens with the system's own form of
    // the name; the layer gives the system's words for why it could not.
    D88File disk;
    const bool opened = disk.openStream(fileio::openStream(path, "rb"));
    if (opened && several && !json && f > 0)
        std::printf("\n");
    if (!opened) {
        // Saved at once, because the printing and flushing below may change errno before the
        // reason is looked up.
        const int error = errno;
        set.standing[f] = Standing::notOpened;
        if (several && json) {
            std::printf("{\"file\": ");
            jsonString(stdout, path);
            std::printf(", \"opened\": false, \"status\": 1}");
        }
        // Pushes out the report so far, so that the message on standard error comes after it where
        // both go to the same place.
        std::fflush(stdout);
        std::fprintf(stderr, "d88info: cannot open %s: %s\n", path, fileio::systemReason(error));
        return cli::failure;
    }
    const ReportStreams streams{json ? nullptr : stdout, json ? stdout : nullptr};
    // Only a set of several passes titleFiles on; a file alone has just its own fingerprint.
    // verdict is filled here and read right below.
    const int status = reportFile(disk, path, options, streams, {f, several ? &titleFiles : nullptr}, verdict);
    // The first match wins, so a file that is not a D88 file is named as such before its images
    // are counted.
    set.standing[f] = verdict.notD88File           ? Standing::notD88File
                      : verdict.imageCount == 0     ? Standing::noImage
                      : verdict.holdsNoTitleDisk()  ? Standing::noTitleDisk
                                                    : Standing::titleDisks;
    // Goes by image, not by file: one file with disk B in two images adds two holders of B.
    for (int h = 0; h < verdict.heldCount; ++h) {
        const int d = verdict.held[h].kind.number;
        // Past the array's end a holder is only counted. The count must go up after the store,
        // since it is also the index of the free place.
        if (set.holderCount[d] < holdersShown)
            set.holders[d][set.holderCount[d]] = {f, verdict.held[h].image};
        ++set.holderCount[d];
    }
    return status;
}

}  // namespace

// Expects count to be at most maxFiles, as the standings are indexed by file number. In JSON,
// several files are wrapped in one object whose parts are written in turn: the reports, the set,
// the fingerprint if asked for, and the status.
int reportFiles(const char* const* paths, int count, const ReportOptions& options, bool json)
{
    // Clears the holder counts of an earlier run. The standings become titleDisks, the enumerator
    // of value 0, until reportOne sets each.
    set = SetHoldings();
    set.paths = paths;
    titleFiles.clear();
    const bool several = count > 1;
    if (several && json)
        std::printf("{\"files\": [");
    int status = cli::success;
    for (int f = 0; f < count; ++f)
        status = worse(status, reportOne(f, options, json, several));
    // The fingerprint of the whole set, after its reports (each of which
    // has its file's own).
    FingerprintResult fingerprint = FingerprintResult::noFiles;
    if (several && options.sums) {
        // Opening files again may write to standard error, so the reports are flushed first to
        // keep the order.
        std::fflush(stdout);
        fingerprint = titleFiles.fingerprint(reopened, setDigest);
        reopened.close();
        // This has to happen before the summary, because the JSON form writes status as its last
        // member.
        if (fingerprint == FingerprintResult::notReadAgain)
            status = worse(status, cli::failure);
    }
    if (several && json) {
        jsonSet(count);
        if (options.sums) {
            std::printf(",\n  ");
            jsonFingerprint(stdout, fingerprint, setDigest);
        }
        std::printf(",\n  \"status\": %d}", status);
    } else if (several) {
        textSet(count, options.sums ? &fingerprint : nullptr);
    }
    // The JSON forms leave out their line end, so it is added once here. A single file that was
    // not opened wrote nothing to standard output, and a line end alone would not be JSON.
    if (json && !(count == 1 && set.standing[0] == Standing::notOpened))
        std::printf("\n");
    return status;
}

}  // namespace info
