#include "Report.h"

#include "D88File.h"
#include "Digits.h"
#include "ExitStatus.h"
#include "NotD88.h"
#include "Sums.h"

#include <cinttypes>
#include <cstdio>

namespace info {

using titledisk::grouped;

namespace {

TrackListing listing;
// What d88extract would write of the file being reported on.
TitleFiles fileFiles;

}  // namespace

// Disk names arrive escaped to printable ASCII already; the file's path is
// written as given, with control characters escaped.
void jsonString(const char* text)
{
    std::putchar('"');
    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F)
            std::printf("\\u%04X", c);
        else if (c == '"' || c == '\\')
            std::printf("\\%c", c);
        else
            std::putchar(c);
    }
    std::putchar('"');
}

namespace {

const char* sizeCheckName(SizeCheck check)
{
    switch (check) {
    case SizeCheck::nextImage: return "next image";
    case SizeCheck::repeats: return "repeats";
    case SizeCheck::endOfFile: return "end of file";
    case SizeCheck::pastEndOfFile: return "past end of file";
    case SizeCheck::beforeEndOfFile: return "before end of file";
    case SizeCheck::beyondRead: return "images beyond those read";
    case SizeCheck::invalid: return "invalid";
    }
    return "";
}

// --- Text ------------------------------------------------------------------

void textFile(const CheckedFile& file)
{
    const titledisk::FileEntry& e = file.entry;
    std::printf("    %-4s  trk %02d  sec %2d  ofs %02X  size %7s  ", e.name, e.track, e.sector, e.offset,
                grouped(e.length).text);
    switch (file.health.verdict) {
    case Verdict::complete:
        // Only a file of length 0 is complete with no file made for it.
        std::printf(file.health.fileMade ? "complete\n" : "complete (no file)\n");
        break;
    case Verdict::incomplete:
        std::printf("short: %s of %s bytes not on the disk\n", grouped(file.health.missing).text,
                    grouped(e.length).text);
        break;
    case Verdict::unreadable:
        std::printf("unreadable: no file written\n");
        break;
    }
}

void textSize(const ImageReport& image)
{
    std::printf("  disk size  %s: ", grouped(image.diskSize).text);
    switch (image.sizeCheck) {
    case SizeCheck::nextImage: std::printf("the next image starts there\n"); break;
    case SizeCheck::repeats: std::printf("0, so the next image slot is this image again\n"); break;
    case SizeCheck::endOfFile: std::printf("ends at the end of the file\n"); break;
    case SizeCheck::pastEndOfFile:
        std::printf("ends %s bytes past the end of the file\n", grouped(image.sizeDifference).text);
        break;
    case SizeCheck::beforeEndOfFile:
        std::printf("%s bytes follow, too few for another image\n", grouped(image.sizeDifference).text);
        break;
    case SizeCheck::beyondRead:
        std::printf("%s bytes follow: the file holds more than the %d images that are read\n",
                    grouped(image.sizeDifference).text, D88File::maxImages);
        break;
    case SizeCheck::invalid: std::printf("invalid (2 GiB or more), no track can be read\n"); break;
    }
}

void textTitleDisk(const TitleDiskReport& title)
{
    if (title.table != titledisk::TableRead::complete) {
        if (title.table == titledisk::TableRead::systemTableFailed)
            std::printf("  title disk system disk\n");
        std::printf("  file table unreadable at track index %d (%s): d88extract stops here\n", title.failedTrack,
                    problemName(title.problem));
        return;
    }
    // Any sector 1 of 256 bytes reads as a table: such a disk is headed as
    // what it is, and nothing of the title is said of it (its PROG, room).
    if (title.listsNoFiles()) {
        std::printf("  not a disk of this title, or a blank one: its file table lists no files\n");
        return;
    }
    if (title.kind.number == 0)
        std::printf("  title disk system disk, files %c00 on, file table at track index %d\n", title.kind.letter,
                    titledisk::systemTable.track);
    else
        std::printf("  title disk data disk %d, files %c00 on\n", title.kind.number, title.kind.letter);
    if (title.hasSoundDriver)
        textFile(title.soundDriver);
    for (int i = 0; i < title.fileCount; ++i)
        textFile(title.files[i]);
    std::printf("  room for d88repack --grow: %s bytes after the last file\n", grouped(title.growRoom).text);
}

void textImage(const ImageReport& image, int stoppedAt, const Sums* sums)
{
    std::printf("\nimage %d at offset %s\n", image.index, grouped(image.offset).text);
    std::printf("  name       \"%s\"\n", image.name);
    const char* media = mediaTypeName(image.mediaType);
    std::printf("  media      %s (0x%02X), write-protect %s (0x%02X)\n", media != nullptr ? media : "unknown",
                image.mediaType, image.writeProtect != 0 ? "on" : "off", image.writeProtect);
    textSize(image);
    if (sums != nullptr)
        textSums(*sums);
    if (stoppedAt >= 0)
        std::printf("  not extracted: d88extract stops at image %d\n", stoppedAt);
    textTitleDisk(image.title);
}

void textTracks(D88File& disk)
{
    std::printf("  tracks\n");
    for (int t = 0; t < D88File::trackCount; ++t) {
        if (!listTrack(disk, t, listing))
            continue;
        std::printf("    %3d  %3d sector%s%s", t, listing.sectorCount, listing.sectorCount == 1 ? "" : "s",
                    listing.full ? " (listing full)" : "");
        for (int s = 0; s < listing.sectorCount; ++s) {
            const uint8_t* id = listing.ids + 4 * s;
            std::printf("%s%02X.%02X.%02X.%02X", s % 8 == 0 ? "\n         " : " ", id[0], id[1], id[2], id[3]);
        }
        std::printf("\n");
    }
}

// --- JSON ------------------------------------------------------------------
//
// Written by hand, not with nlohmann-json as the tests and d88patch use it.
// This module allocates nothing and runs without exceptions (the web page
// builds it too): it writes each image as it is examined, from one static
// report, where the library would build the whole tree in memory, and an
// error of the library (a path that is not UTF-8, such as a Shift-JIS file
// name, which this writes as it is) throws or, without exceptions, aborts.
// Nor would its output be these bytes: its dump() has either no spaces or
// one key per line, where this layout puts ": " and ", " and one image,
// title disk and file per line; it writes a tab as \t and ESC as \u001b
// where this writes \u0009 and \u001B, leaves DEL as it is where this
// escapes it, and nlohmann::json sorts the keys.

void jsonFile(const CheckedFile& file)
{
    const titledisk::FileEntry& e = file.entry;
    std::printf("{\"name\": ");
    jsonString(e.name);
    std::printf(", \"track\": %d, \"sector\": %d, \"offset\": %d, \"size\": %d, \"verdict\": \"%s\", "
                "\"written\": %d, \"missing\": %d, \"fileMade\": %s}",
                e.track, e.sector, e.offset, e.length, verdictName(file.health.verdict), file.health.written,
                file.health.missing, file.health.fileMade ? "true" : "false");
}

void jsonTitleDisk(const TitleDiskReport& title)
{
    const bool read = title.table == titledisk::TableRead::complete;
    std::printf(",\n     \"titleDisk\": {\"tableRead\": %s", read ? "true" : "false");
    if (!read) {
        std::printf(", \"failedTrack\": %d, \"problem\": \"%s\"", title.failedTrack, problemName(title.problem));
        if (title.table == titledisk::TableRead::systemTableFailed)
            std::printf(", \"kind\": \"system\", \"diskNumber\": 0");
        std::printf("}");
        return;
    }
    std::printf(", \"kind\": \"%s\", \"diskNumber\": %d, \"letter\": \"%c\", \"listsNoFiles\": %s",
                title.kind.number == 0 ? "system" : "data", title.kind.number, title.kind.letter,
                title.listsNoFiles() ? "true" : "false");
    if (title.hasSoundDriver) {
        std::printf(",\n       \"soundDriver\": ");
        jsonFile(title.soundDriver);
    }
    std::printf(",\n       \"files\": [");
    for (int i = 0; i < title.fileCount; ++i) {
        std::printf("%s\n         ", i == 0 ? "" : ",");
        jsonFile(title.files[i]);
    }
    std::printf("],\n       \"growRoom\": %d}", title.growRoom);
}

void jsonImage(const ImageReport& image, int stoppedAt, const Sums* sums)
{
    const char* media = mediaTypeName(image.mediaType);
    std::printf("\n    {\"index\": %d, \"offset\": %" PRId32 ", \"name\": ", image.index, image.offset);
    jsonString(image.name);
    std::printf(", \"mediaType\": ");
    if (media != nullptr)
        jsonString(media);
    else
        std::printf("null");
    std::printf(", \"mediaTypeByte\": %d, \"writeProtected\": %s, \"writeProtectByte\": %d,\n     \"diskSize\": %" PRId32
                ", \"diskSizeCheck\": \"%s\", \"diskSizeDifference\": %" PRId64 ", \"extracted\": %s",
                image.mediaType, image.writeProtect != 0 ? "true" : "false", image.writeProtect, image.diskSize,
                sizeCheckName(image.sizeCheck), image.sizeDifference, stoppedAt < 0 ? "true" : "false");
    if (sums != nullptr) {
        std::printf(",\n     ");
        jsonSums(*sums);
    }
    jsonTitleDisk(image.title);
}

void jsonTracks(D88File& disk)
{
    std::printf(",\n     \"tracks\": [");
    bool first = true;
    for (int t = 0; t < D88File::trackCount; ++t) {
        if (!listTrack(disk, t, listing))
            continue;
        std::printf("%s\n       {\"track\": %d, \"sectors\": %d, \"listingFull\": %s, \"ids\": [", first ? "" : ",", t,
                    listing.sectorCount, listing.full ? "true" : "false");
        first = false;
        for (int s = 0; s < listing.sectorCount; ++s) {
            const uint8_t* id = listing.ids + 4 * s;
            std::printf("%s[%d, %d, %d, %d]", s == 0 ? "" : ", ", id[0], id[1], id[2], id[3]);
        }
        std::printf("]}");
    }
    std::printf("]");
}

// Each image as text or JSON, with its sums and tracks when asked for; what
// d88extract would write of it goes to the fingerprint's files.
class ImageWriter final : public ImageVisitor {
public:
    ImageWriter(D88File& disk, const ReportOptions& options, const SetPlace& place, int64_t fileSize)
        : disk_(disk), options_(options), place_(place), fileSize_(fileSize)
    {
    }

    void visit(const ImageReport& image, int stoppedAt) override
    {
        Sums sums{};
        if (options_.sums) {
            sums = sumsOf(disk_, image.offset, imageEnd(image, fileSize_));
            fileFiles.add(0, image, stoppedAt);
            if (place_.setFiles != nullptr)
                place_.setFiles->add(place_.file, image, stoppedAt);
        }
        const Sums* shown = options_.sums ? &sums : nullptr;
        if (options_.json) {
            if (image.index > 0)
                std::putchar(',');
            jsonImage(image, stoppedAt, shown);
            if (options_.tracks)
                jsonTracks(disk_);
            std::printf("}");
        } else {
            textImage(image, stoppedAt, shown);
            if (options_.tracks)
                textTracks(disk_);
        }
    }

private:
    D88File& disk_;
    const ReportOptions& options_;
    const SetPlace& place_;
    int64_t fileSize_;
};

// The file's own files are read again from it, open.
class OpenDisk final : public DiskOpener {
public:
    explicit OpenDisk(D88File& disk) : disk_(disk) {}
    D88File* open(int) override { return &disk_; }

private:
    D88File& disk_;
};

uint8_t fingerprintDigest[digest::sha256Size];

}  // namespace

int reportFile(D88File& disk, const char* path, const ReportOptions& options, const SetPlace& place,
               FileVerdict& verdict)
{
    const int64_t fileSize = disk.fileSize();
    const bool notD88 = titledisk::notAD88File(disk);
    const uint32_t firstDiskSize = static_cast<uint32_t>(disk.diskSize());
    const int images = notD88 ? 0 : disk.imageCount();
    if (options.json) {
        std::printf("{\"file\": ");
        jsonString(path);
        std::printf(", \"fileSize\": %" PRId64 ", \"imageCount\": %d,%s\n  ", fileSize, images,
                    notD88 ? " \"notD88File\": true," : "");
        if (options.sums) {
            jsonSums(sumsOf(disk, 0, fileSize));
            std::printf(",\n  ");
        }
        std::printf("\"images\": [");
    } else {
        if (notD88)
            std::printf("%s: %s bytes\n", path, grouped(fileSize).text);
        else
            std::printf("%s: %s bytes, %d image%s\n", path, grouped(fileSize).text, images, images == 1 ? "" : "s");
        if (options.sums)
            textSums(sumsOf(disk, 0, fileSize));
        if (notD88)
            std::printf("not a D88 file\n");
    }

    fileFiles.clear();
    ImageWriter writer(disk, options, place, fileSize);
    verdict = examineFile(disk, writer);
    const int damaged = verdict.damagedImages;
    const int stoppedAt = verdict.stoppedAt;

    // No image at all is no D88 file: an error, though the document is
    // still written, so that a script (or the page) can tell why.
    const int status = images == 0 ? cli::failure : damaged == 0 ? cli::success : cli::damaged;
    FingerprintResult fingerprint = FingerprintResult::noFiles;
    if (options.sums) {
        OpenDisk opener(disk);
        fingerprint = fileFiles.fingerprint(opener, fingerprintDigest);
    }
    if (options.json) {
        std::printf("],\n  \"damagedImages\": %d, \"extractorStopsAt\": ", damaged);
        if (stoppedAt < 0)
            std::printf("null");
        else
            std::printf("%d", stoppedAt);
        if (options.sums) {
            std::printf(", ");
            jsonFingerprint(fingerprint, fingerprintDigest);
        }
        std::printf(", \"status\": %d}", status);
    } else {
        if (images > 0 && damaged == 0)
            std::printf("\nall file tables read, every file complete\n");
        else if (verdict.holdsNoTitleDisk() && stoppedAt < 0)
            std::printf("\nholds no disk of this title: no file table lists a file\n");
        else if (images > 0)
            std::printf("\n%d image%s with unreadable tables, incomplete files or tables that list no files\n",
                        damaged, damaged == 1 ? "" : "s");
        if (options.sums)
            textFingerprint(fingerprint, fingerprintDigest, "");
    }
    std::fflush(stdout);
    if (notD88)
        std::fprintf(stderr, "d88info: %s is not a D88 file (its first image header gives a disk size of %s bytes, "
                             "and no track of it lies inside the file)\n", path, grouped(firstDiskSize).text);
    else if (images == 0)
        std::fprintf(stderr, "d88info: %s holds no D88 disk image (%s bytes, less than one image header of %d)\n",
                     path, grouped(fileSize).text, D88File::headerSize);
    return status;
}

int writeReport(D88File& disk, const char* path, const ReportOptions& options)
{
    static FileVerdict verdict;
    const int status = reportFile(disk, path, options, {0, nullptr}, verdict);
    if (options.json)
        std::printf("\n");
    return status;
}

}  // namespace info
