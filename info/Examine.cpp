/*
 * Works out, image by image, what an open D88 file would yield on extraction, without writing any
 * file. examineFile walks the images; for each, examineImage selects it, checks its size against
 * the file, and has the title's table and files judged by trial reads. The selected image, the
 * view and the read buffer are shared by these steps, so one examination must finish before
 * another starts. The report handed to the visitor is one static object that the next image
 * overwrites, so a visitor must copy whatever it wants to keep.
 */
#include "Examine.h"

#include "D88File.h"
#include "DiskView.h"
#include "Layout.h"
#include "NotD88.h"

#include <cstdio>

namespace info {

namespace {

titledisk::DiskView view;
uint8_t readBuffer[titledisk::extractionBufferSize];

// The output holds 16 name bytes at four characters each plus the terminator, so name must end
// within 16 bytes. A backslash is escaped too, as \x5C, which keeps a literal one apart from the
// start of an escape.
void escapeName(const char* name, char (&out)[16 * 4 + 1])
{
    int length = 0;
    for (const char* p = name; *p != '\0'; ++p) {
        const unsigned char byte = static_cast<unsigned char>(*p);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\')
            out[length++] = static_cast<char>(byte);
        else
            length += std::snprintf(out + length, sizeof out - static_cast<size_t>(length), "\\x%02X", byte);
    }
    out[length] = '\0';
}

// What extractFile would make of this run: it is read as d88extract reads
// it. Beyond the whole sectors that readSectors counts, a short last sector
// still leaves its bytes in the buffer; the longest run length that
// readSectors delivers in full tells how many.
Health checkRun(D88File& disk, const titledisk::FileRun& run)
{
    const titledisk::FileRead read = titledisk::readFile(disk, run, readBuffer);
    const int32_t offset = run.offset;
    const int32_t size = run.size;
    switch (titledisk::lossOf(read)) {
    case titledisk::FileLoss::none:
        // A negative end can come with no loss; the written length is then given as 0 and no file
        // counts as made.
        return {Verdict::complete, read.end < 0 ? 0 : read.end - offset, 0, read.end >= 0};
    case titledisk::FileLoss::whole:
        return {Verdict::unreadable, 0, size, false};
    case titledisk::FileLoss::part:
        break;
    }
    const int32_t end = read.end;
    const int32_t got = read.delivered;
    int32_t delivered = got;
    if (got < end) {
        // Bytes of the short sector lie between 0 and one sector's size, or up to the run's end if
        // that is nearer. With n = 1 and 100 bytes still wanted, the search covers 0 to 100, not 0
        // to 256.
        const int32_t chunk = 128 << run.start.n;
        int32_t low = 0;
        int32_t high = end - got < chunk ? end - got : chunk;
        while (low < high) {
            // Rounded up so that the search ends: with low 0 and high 1 this tries 1, where
            // rounding down would try 0 again and again.
            const int32_t middle = low + (high - low + 1) / 2;
            if (titledisk::readRun(disk, run, readBuffer, got + middle) == got + middle)
                low = middle;
            else
                high = middle - 1;
        }
        delivered += low;
    }
    // Counts from the start of the run include the bytes before the file's offset, which are not
    // its own. With offset 256, size 1000, end 1256 and 768 bytes delivered, 512 come from the
    // disk: 1000 are written and 488 are missing.
    const int32_t fromDisk = delivered > offset ? delivered - offset : 0;
    return {Verdict::incomplete, end - offset, size - fromDisk, true};
}

// Goes from the widest cause to the narrowest. Room for a single ID is enough to see whether the
// track lists any sector; after that, the number of bytes the table's sector delivers decides.
TableProblem diagnoseTable(D88File& disk, const titledisk::SectorId& at)
{
    uint8_t id[4];
    if (disk.readTrackIds(at.track, id, sizeof id) == 0)
        return TableProblem::trackAbsent;
    uint8_t table[titledisk::tableSize];
    const int32_t got = disk.readSector(at.track, at.c, at.h, at.r, at.n, table, titledisk::tableSize);
    if (got == 0)
        return TableProblem::sectorMissing;
    return got < titledisk::tableSize ? TableProblem::dataCutShort : TableProblem::none;
}

void examineTitleDisk(D88File& disk, TitleDiskReport& title)
{
    using namespace titledisk;
    // The report is reused for each image, so these fields are reset first. The sound driver, the
    // file entries and failedTrack may still hold an earlier image's values: go by hasSoundDriver,
    // fileCount and table before reading them.
    title.table = view.found.table;
    title.kind = view.found.kind;
    title.hasSoundDriver = false;
    title.fileCount = 0;
    title.growRoom = 0;
    title.problem = TableProblem::none;
    if (!view.readable()) {
        const SectorId& failed = view.found.table == TableRead::firstTableFailed ? firstTable : systemTable;
        title.failedTrack = failed.track;
        title.problem = diagnoseTable(disk, failed);
        return;
    }
    if (view.system()) {
        title.hasSoundDriver = true;
        // The driver's place comes from constants, not from the table, but it takes the form of a
        // table entry so that it is checked and reported like the other files.
        title.soundDriver.entry = {"", soundDriver.track, soundDriver.r, 0, soundDriverSize};
        std::snprintf(title.soundDriver.entry.name, sizeof title.soundDriver.entry.name, "%s", soundDriverName);
        title.soundDriver.health = checkRun(disk, soundDriverRun());
    }
    title.fileCount = view.fileCount;
    for (int i = 0; i < view.fileCount; ++i) {
        title.files[i].entry = view.files[i];
        title.files[i].health = checkRun(disk, fileRun(view.files[i]));
    }
    title.growRoom = growRoom(disk, view.system(), view.lastEnd());
}

}  // namespace

bool ImageReport::healthy() const
{
    if (title.table != titledisk::TableRead::complete || title.listsNoFiles())
        return false;
    if (title.hasSoundDriver && title.soundDriver.health.verdict != Verdict::complete)
        return false;
    for (int i = 0; i < title.fileCount; ++i)
        if (title.files[i].health.verdict != Verdict::complete)
            return false;
    return true;
}

void examineImage(D88File& disk, int index, int64_t fileSize, ImageReport& report)
{
    titledisk::viewDisk(disk, index, view);
    report.index = index;
    report.offset = disk.imageOffset(index);
    escapeName(disk.diskName(), report.name);
    report.mediaType = disk.mediaType();
    report.writeProtect = disk.writeProtect();
    report.diskSize = disk.diskSize();
    report.sizeDifference = 0;
    // Added in 64 bits, since an offset and a size that each fit 32 bits can have a sum that does
    // not.
    const int64_t end = static_cast<int64_t>(report.offset) + report.diskSize;
    if (report.diskSize < 0)
        report.sizeCheck = SizeCheck::invalid;
    else if (report.diskSize == 0)
        report.sizeCheck = SizeCheck::repeats;
    else if (index + 1 < disk.imageCount())
        report.sizeCheck = SizeCheck::nextImage;
    else if (end == fileSize)
        report.sizeCheck = SizeCheck::endOfFile;
    else {
        // Just the last image gets here. In a file of 1000 bytes, an image at 0 of size 1200 ends
        // 200 past the end; one of size 900 leaves 100 bytes after it. The difference is positive
        // either way.
        report.sizeCheck = end > fileSize        ? SizeCheck::pastEndOfFile
                           : disk.imagesBeyondRead() ? SizeCheck::beyondRead
                                                     : SizeCheck::beforeEndOfFile;
        report.sizeDifference = end > fileSize ? end - fileSize : fileSize - end;
    }
    examineTitleDisk(disk, report.title);
}

FileVerdict examineFile(D88File& disk, ImageVisitor& visitor)
{
    static ImageReport report;
    FileVerdict verdict{disk.imageCount(), 0, -1, titledisk::notAD88File(disk), 0, {}};
    if (verdict.notD88File)
        verdict.imageCount = 0;
    const int64_t fileSize = disk.fileSize();
    for (int i = 0; i < verdict.imageCount; ++i) {
        examineImage(disk, i, fileSize, report);
        // The visitor is told before stoppedAt is updated. If image 2 has the first unreadable
        // table, images 0 to 2 are visited with -1 and image 3 with 2. The walk goes on after the
        // stop, so later damage is still counted.
        visitor.visit(report, verdict.stoppedAt);
        if (!report.healthy())
            ++verdict.damagedImages;
        if (verdict.stoppedAt < 0 && report.stopsExtraction())
            verdict.stoppedAt = i;
        if (verdict.stoppedAt < 0 && report.title.fileCount > 0)
            verdict.held[verdict.heldCount++] = {i, report.title.kind};
    }
    return verdict;
}

// False means that the track lists no sectors. A track of exactly maxSectors sectors also sets
// full, as it cannot be told from a longer one here.
bool listTrack(D88File& disk, int track, TrackListing& listing)
{
    const int32_t written = disk.readTrackIds(track, listing.ids, sizeof listing.ids);
    listing.sectorCount = written / 4;
    listing.full = written == static_cast<int32_t>(sizeof listing.ids);
    return written > 0;
}

const char* mediaTypeName(int mediaType)
{
    switch (mediaType) {
    case 0x00: return "2D";
    case 0x10: return "2DD";
    case 0x20: return "2HD";
    case 0x30: return "1D";
    case 0x40: return "1DD";
    default: return nullptr;
    }
}

// These words also go into the JSON report, so changing one changes what scripts read.
const char* verdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::complete: return "complete";
    case Verdict::incomplete: return "short";
    case Verdict::unreadable: return "unreadable";
    }
    return "";
}

const char* problemName(TableProblem problem)
{
    switch (problem) {
    case TableProblem::none: return "none";
    case TableProblem::trackAbsent: return "track absent";
    case TableProblem::sectorMissing: return "sector missing";
    case TableProblem::dataCutShort: return "data cut short";
    }
    return "";
}

}  // namespace info
