// The repack plan: which handed files differ from what d88extract writes,
// where every file of their disks goes, and the writes that put them there,
// or why that cannot be done. Nothing is written while planning.
#ifndef D88EXTRACT_REPACK_PLAN_H
#define D88EXTRACT_REPACK_PLAN_H

#include "DiskView.h"
#include "HandedFiles.h"
#include "Refusal.h"
#include "DiskChange.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class D88File;

namespace repack {

struct Options {
    bool grow = false;  // use the filler sectors after a disk's last file
};

// A moved file's bytes, still in its old run of the write's image: taken
// out where they are needed rather than kept.
struct Move {
    titledisk::FileRun from;
    bool forward;  // to a later place on the disk
};

// The bytes a write puts in: left where they are, a handed file's own or
// those the plan keeps (Plan::kept), or a moved file's in its old run. No
// copy is made of a handed file.
struct WriteBytes {
    const uint8_t* data;  // unused for a move
    size_t size;
    std::optional<Move> move;
};

// Bytes to put into a run of sectors of one image: a file, PROG or a table.
struct Write {
    int image;
    titledisk::DiskKind kind;
    std::string name;  // the file's name, "PROG" or "the file table"
    titledisk::FileRun run;
    WriteBytes bytes;
};

// A file as d88extract must take it out of the written image: the bytes of a
// write, or unchanged.
struct ExpectedFile {
    std::string name;
    titledisk::FileRun run;  // where d88extract reads it from in the written image
    int write = -1;        // index into Plan::writes; -1: not written
    bool noFile = false;   // written, but d88extract writes no file for it (length 0 from a sector boundary)
    uint64_t digest = 0;   // not written or moved: the digest of what d88extract reads for it now
};

struct ExpectedDisk {
    int image;
    titledisk::DiskKind kind;
    std::vector<ExpectedFile> files;  // PROG first on the system disk
    int tableWrite = -1;              // index into Plan::writes of the new table
};

// Its writes point into the handed files, into kept and into the image: a
// plan is moved, never copied, and the handed files and image outlive it.
struct Plan {
    Plan() = default;
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;
    Plan(Plan&&) = default;
    Plan& operator=(Plan&&) = default;

    int imageCount = 0;
    int unreadableImage = -1;           // the image where d88extract stops, if it does
    int heldDisks = 0;                  // disks d88extract reaches whose tables list files
    std::vector<std::string> passedOver;  // handed files of disks another D88 file holds
    bool imagesBeyondRead = false;      // more images follow the 64 read: a passed-over disk may be among them
    std::vector<DiskChange> changes;    // one per disk that changes
    std::vector<Refusal> refusals;      // empty when the edit can be made
    std::vector<Write> writes;
    std::vector<Bytes> kept;            // the bytes of writes that are no handed file's: tables (moved files
                                        // only where the sharing check finds their old runs not safe)
    bool changesBytes = false;          // a write gives a byte another value (set by refuseSharedBytes)
    std::vector<ExpectedDisk> expected; // every disk d88extract reaches
};

// Plans the repack of the bytes image is open on (writable).
Plan planRepack(D88File& image, const HandedFiles& handed, const Options& options);

// The bytes write puts in: its own, or a moved file's as they are now in
// its old run (valid until the next extraction); image is on the write's.
const uint8_t* bytesOf(D88File& image, const Write& write);

// The order writePlan makes the writes in (indexes into plan.writes).
std::vector<int> writeOrder(const Plan& plan);

// Carries out the plan's writes in place, in writeOrder; false if one
// cannot be made.
bool writePlan(D88File& image, const Plan& plan);

}  // namespace repack

#endif
