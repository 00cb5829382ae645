// d88info's report for people.
#include "ReportForms.h"

#include "D88File.h"
#include "Digits.h"

#include <cstdio>
#include <cstring>

namespace info {

using titledisk::grouped;

namespace {

// Writes the entry as the table gives it, then on the same line how much of the file can be had.
// Each verdict supplies the line end itself, so a new one must do so too.
void textFile(std::FILE* out, const CheckedFile& file)
{
    const titledisk::FileEntry& e = file.entry;
    std::fprintf(out, "    %-4s  trk %02d  sec %2d  ofs %02X  size %7s  ", e.name, e.track, e.sector, e.offset,
                 grouped(e.length).text);
    switch (file.health.verdict) {
    case Verdict::complete:
        // Only a file of length 0 is complete with no file made for it.
        std::fputs(file.health.fileMade ? "complete\n" : "complete (no file)\n", out);
        break;
    case Verdict::incomplete:
        std::fprintf(out, "short: %s of %s bytes not on the disk\n", grouped(file.health.missing).text,
                     grouped(e.length).text);
        break;
    case Verdict::unreadable:
        std::fputs("unreadable: no file written\n", out);
        break;
    }
}

// sizeDifference changes meaning with the check: bytes missing past the end of the file for
// pastEndOfFile, bytes left over after the image for beforeEndOfFile and beyondRead.
void textSize(std::FILE* out, const ImageReport& image)
{
    std::fprintf(out, "  disk size  %s: ", grouped(image.diskSize).text);
    switch (image.sizeCheck) {
    case SizeCheck::nextImage: std::fputs("the next image starts there\n", out); break;
    case SizeCheck::repeats: std::fputs("0, so the next image slot is this image again\n", out); break;
    case SizeCheck::endOfFile: std::fputs("ends at the end of the file\n", out); break;
    case SizeCheck::pastEndOfFile:
        std::fprintf(out, "ends %s bytes past the end of the file\n", grouped(image.sizeDifference).text);
        break;
    case SizeCheck::beforeEndOfFile:
        std::fprintf(out, "%s bytes follow, too few for another image\n", grouped(image.sizeDifference).text);
        break;
    case SizeCheck::beyondRead:
        std::fprintf(out, "%s bytes follow: the file holds more than the %d images that are read\n",
                     grouped(image.sizeDifference).text, D88File::maxImages);
        break;
    case SizeCheck::invalid: std::fputs("invalid (2 GiB or more), no track can be read\n", out); break;
    }
}

// Each early return leaves out what the lines after it would need: without a complete table there
// are no entries to list, and with an empty one the kind and the room would say nothing true of
// the disk.
void textTitleDisk(std::FILE* out, const TitleDiskReport& title)
{
    if (title.table != titledisk::TableRead::complete) {
        // The kind is given here only when the system table itself failed; otherwise just the
        // track index and the problem are reported.
        if (title.table == titledisk::TableRead::systemTableFailed)
            std::fputs("  title disk system disk\n", out);
        std::fprintf(out, "  file table unreadable at track index %d (%s): d88extract stops here\n", title.failedTrack,
                     problemName(title.problem));
        return;
    }
    // Any sector 1 of 256 bytes reads as a table: such a disk is headed as
    // what it is, and nothing of the title is said of it (its PROG, room).
    if (title.listsNoFiles()) {
        std::fputs("  not a disk of this title, or a blank one: its file table lists no files\n", out);
        return;
    }
    if (title.kind.number == 0)
        std::fprintf(out, "  title disk system disk, files %c00 on, file table at track index %d\n", title.kind.letter,
                     titledisk::systemTable.track);
    else
        std::fprintf(out, "  title disk data disk %d, files %c00 on\n", title.kind.number, title.kind.letter);
    // The sound driver is kept apart from files, so it is written by itself, ahead of the others,
    // and fileCount does not cover it.
    if (title.hasSoundDriver)
        textFile(out, title.soundDriver);
    for (int i = 0; i < title.fileCount; ++i)
        textFile(out, title.files[i]);
    std::fprintf(out, "  room for d88repack --grow: %s bytes after the last file\n", grouped(title.growRoom).text);
}

// A track's line: "    3   10 sectors (listing full)", then each ID with at
// most a line break and nine spaces before it, and eleven characters:
// "00.00.01.01".
char trackLine[64 + TrackListing::maxSectors * 21 + 1];

}  // namespace

void TextForm::head(const FileHead& head)
{
    if (head.notD88File)
        std::fprintf(out_, "%s: %s bytes\n", head.path, grouped(head.fileSize).text);
    else
        std::fprintf(out_, "%s: %s bytes, %d image%s\n", head.path, grouped(head.fileSize).text, head.images,
                     head.images == 1 ? "" : "s");
    // Sums cover the bytes of the file whatever they are, so they are written even when the next
    // line says it is not a D88 file.
    if (head.sums != nullptr)
        textSums(out_, *head.sums);
    if (head.notD88File)
        std::fputs("not a D88 file\n", out_);
}

void TextForm::image(const ImageReport& image, int stoppedAt, const Sums* sums, bool tracks)
{
    std::fprintf(out_, "\nimage %d at offset %s\n", image.index, grouped(image.offset).text);
    std::fprintf(out_, "  name       \"%s\"\n", image.name);
    // A null name means a media type that is not known; the raw byte is printed beside the word,
    // so nothing is lost by "unknown".
    const char* media = mediaTypeName(image.mediaType);
    std::fprintf(out_, "  media      %s (0x%02X), write-protect %s (0x%02X)\n", media != nullptr ? media : "unknown",
                 image.mediaType, image.writeProtect != 0 ? "on" : "off", image.writeProtect);
    textSize(out_, image);
    if (sums != nullptr)
        textSums(out_, *sums);
    // A negative stoppedAt means that d88extract does not stop; 0 is a real image number, hence
    // the test for 0 or more.
    if (stoppedAt >= 0)
        std::fprintf(out_, "  not extracted: d88extract stops at image %d\n", stoppedAt);
    textTitleDisk(out_, image.title);
    if (tracks)
        std::fputs("  tracks\n", out_);
}

// "    3   10 sectors", then the IDs in hex, eight to a line. The report
// lists thousands of IDs, and printf for each would cost most of its time:
// the line is put together in a buffer and written at once.
void TextForm::track(int track, const TrackListing& listing)
{
    // Must not exceed TrackListing::maxSectors, from which the size of trackLine is worked out;
    // nothing below checks the bound.
    const int count = listing.sectorCount;
    // The line's head takes 35 bytes at its longest with numbers of up to three digits, well
    // within the 64 set aside for it.
    char* p = putText(trackLine, "    ");
    p = putNumber(p, track, 3);
    p = putText(p, "  ");
    p = putNumber(p, count, 3);
    p = putText(p, count == 1 ? " sector" : " sectors");
    if (listing.full)
        p = putText(p, " (listing full)");
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    // Writes exactly two digits and no end: 0x0A gives "0A". The caller moves the pointer.
    const auto putHex = [](char* at, uint8_t value) {
        at[0] = hexDigits[value >> 4];
        at[1] = hexDigits[value & 0x0F];
    };
    // Each ID as HH.HH.HH.HH, with no loop over its four bytes.
    static constexpr char lineStart[] = "\n         ";
    for (int s = 0; s < count; ++s) {
        // The first ID of each eight takes 10 bytes of line start and 11 of its own, 21 in all,
        // which is the share the buffer allows for each ID. The other seven take 12, so a full row
        // is 105 bytes.
        if (s % 8 == 0) {
            // The 1 taken off leaves out the string's terminating null, which would otherwise end
            // up inside the written line.
            std::memcpy(p, lineStart, sizeof lineStart - 1);
            p += sizeof lineStart - 1;
        } else {
            *p++ = ' ';
        }
        const uint8_t* id = listing.ids + 4 * s;
        putHex(p, id[0]);
        p[2] = '.';
        putHex(p + 3, id[1]);
        p[5] = '.';
        putHex(p + 6, id[2]);
        p[8] = '.';
        putHex(p + 9, id[3]);
        // Four pairs of digits and three dots. The separator is written at the start of the next
        // ID, so the row has no trailing space.
        p += 11;
    }
    *p++ = '\n';
    // Written by length, as the buffer has no terminating null; bytes of a longer earlier track
    // may still lie behind p.
    std::fwrite(trackLine, 1, static_cast<size_t>(p - trackLine), out_);
}

void TextForm::foot(const FileFoot& foot)
{
    const FileVerdict& verdict = foot.verdict;
    const int images = verdict.imageCount;
    const int damaged = verdict.damagedImages;
    // The order of the tests matters: a file with no title disk is told apart before the general
    // count of damaged images. If d88extract stops at an image, that count is given instead. With
    // 3 images and 1 damaged, the line begins "1 image with".
    if (images > 0 && damaged == 0)
        std::fputs("\nall file tables read, every file complete\n", out_);
    else if (verdict.holdsNoTitleDisk() && verdict.stoppedAt < 0)
        std::fputs("\nholds no disk of this title: no file table lists a file\n", out_);
    else if (images > 0)
        std::fprintf(out_, "\n%d image%s with unreadable tables, incomplete files or tables that list no files\n",
                     damaged, damaged == 1 ? "" : "s");
    // The fingerprint comes last and without indent, since it belongs to the whole file and not to
    // an image.
    if (foot.fingerprint != nullptr)
        textFingerprint(out_, *foot.fingerprint, foot.digest, "");
}

}  // namespace info
