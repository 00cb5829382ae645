// What d88info finds in one image of a D88 file: its header, and where it is
// one of the title's disks, each file of its table with what the disk would
// deliver of it to d88extract.
#ifndef D88EXTRACT_INFO_EXAMINE_H
#define D88EXTRACT_INFO_EXAMINE_H

#include "D88File.h"
#include "FileTable.h"

#include <cstdint>

namespace info {

enum class SizeCheck {
    nextImage,        // the next image starts where this one ends
    repeats,          // a size of 0: the next slot is this image again
    endOfFile,        // it ends where the file ends
    pastEndOfFile,    // it would end past the end of the file
    beforeEndOfFile,  // bytes follow it that hold no whole image header
    beyondRead,       // the last image read: more images follow, beyond those read
    invalid,          // 0x80000000 or more: negative as a signed value
};

enum class Verdict { complete, incomplete, unreadable };

// A file of length 0 is complete: nothing of it can be missing. Where its
// start cannot be read (always so at a sector boundary) d88extract writes no
// file for it, which loses nothing.
struct Health {
    Verdict verdict;
    int32_t written;  // bytes of the file d88extract writes (0 when it writes none)
    int32_t missing;  // bytes of the listed size that do not come from the disk
    bool fileMade;    // d88extract makes a file (false for unreadable ones and some of length 0)
};

struct CheckedFile {
    titledisk::FileEntry entry;
    Health health;
};

enum class TableProblem { none, trackAbsent, sectorMissing, dataCutShort };

struct TitleDiskReport {
    titledisk::TableRead table;
    int failedTrack;          // track index of the table that failed
    TableProblem problem;
    titledisk::DiskKind kind;
    bool hasSoundDriver;
    CheckedFile soundDriver;  // "PROG" on the system disk
    int fileCount;
    CheckedFile files[titledisk::maxFiles];
    int32_t growRoom;         // bytes d88repack --grow adds after the last file

    // A table that reads but lists nothing: not one of the title's disks
    // (any sector 1 of track index 0 reads as a table), or a blank one.
    bool listsNoFiles() const { return table == titledisk::TableRead::complete && fileCount == 0; }
};

struct ImageReport {
    int index;
    int32_t offset;
    char name[16 * 4 + 1];    // printable ASCII, other bytes as \xNN
    int mediaType;
    int writeProtect;
    int32_t diskSize;
    SizeCheck sizeCheck;
    int64_t sizeDifference;   // bytes past or before the end of the file
    TitleDiskReport title;

    // Every table reads, lists files, and every file is complete.
    bool healthy() const;
    // d88extract stops at the first image whose file table cannot be read.
    bool stopsExtraction() const { return title.table != titledisk::TableRead::complete; }
};

// Selects image index and fills report.
void examineImage(D88File& disk, int index, int64_t fileSize, ImageReport& report);

// An image that holds one of the title's disks: d88extract reaches it, and
// its table lists files (as d88repack takes a D88 file's disks).
struct HeldDisk {
    int image;
    titledisk::DiskKind kind;
};

// What d88info concludes of a whole file, image by image.
struct FileVerdict {
    int imageCount;     // 0 for a file that is not a D88 file: none of its images is examined
    int damagedImages;  // images that are not healthy()
    int stoppedAt;      // the image whose file table d88extract stops at, or -1
    bool notD88File;    // its first header cannot be a D88 header (titledisk/NotD88.h)
    int heldCount;
    HeldDisk held[D88File::maxImages];

    // Images, but none that holds a disk of the title: another system's
    // disks, blank ones, or a first table that cannot be read.
    bool holdsNoTitleDisk() const { return imageCount > 0 && heldCount == 0; }
};

// Told of each image in turn, with its image selected. stoppedAt is the
// earlier image d88extract stopped at, or -1 while it extracts this one.
class ImageVisitor {
public:
    virtual void visit(const ImageReport& image, int stoppedAt) = 0;

protected:
    ~ImageVisitor() = default;
};

// Examines every image of the open disk, telling visitor of each: the one
// walk behind d88info's report and the page's. A file that is not a D88 file
// has no image examined.
FileVerdict examineFile(D88File& disk, ImageVisitor& visitor);

// The IDs of one track, as readTrackIds lists them.
struct TrackListing {
    static constexpr int maxSectors = 1024;
    int sectorCount;
    bool full;                // the listing filled the area and may go on
    uint8_t ids[4 * maxSectors];
};

bool listTrack(D88File& disk, int track, TrackListing& listing);

const char* mediaTypeName(int mediaType);  // nullptr for values without a name
const char* verdictName(Verdict verdict);
const char* problemName(TableProblem problem);

}  // namespace info

#endif
