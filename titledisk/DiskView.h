// One of the title's disks as every tool sees it: the selected image's kind,
// its file table and the files the table lists, and the runs of sectors
// that hold the sound driver and each file. Each read and write is given the
// sector range of its area here; none is left behind on the reader.
#ifndef D88EXTRACT_TITLEDISK_DISKVIEW_H
#define D88EXTRACT_TITLEDISK_DISKVIEW_H

#include "FileTable.h"

#include <cstdint>

namespace titledisk {

// The sectors that hold a file: a run from start, read with range, of which
// the file is the size bytes from offset on.
struct FileRun {
    SectorId start;
    SectorRange range;
    int32_t offset;
    int32_t size;
};

FileRun soundDriverRun();
FileRun fileRun(const FileEntry& file);

// Reads length bytes of the run from its start sector (the offset not
// skipped), as readSectors delivers them; with a trace, traced in the same
// walk as traceRun traces it (over bytes in memory; see
// D88File::readTracedSectors).
int32_t readRun(D88File& disk, const FileRun& run, uint8_t* dest, int32_t length,
                const D88File::RunTrace* trace = nullptr);

// Traces length bytes of the run as readRun reads them (over bytes in
// memory; see D88File::traceSectors).
int32_t traceRun(D88File& disk, const FileRun& run, int32_t length, const D88File::RunTrace& trace);

// Files are read into a buffer of one whole file area. A file is read up to
// offset + size bytes but never past that buffer, and cut at its end;
// returns where the read ends, or -1 when the offset lies outside it (or
// either value is negative) and nothing is read.
constexpr int32_t extractionBufferSize = fileAreaTracks * fileAreaSectors * sectorSize;
int32_t extractionEnd(int32_t offset, int32_t size);

struct FileRead {
    int32_t end;        // the file is buffer[offset, end); -1: nothing read, no file is written
    int32_t delivered;  // bytes of the run readSectors delivered, from the run's start
    bool complete;      // every byte of the listed size came from the disk (always so for length 0)
};

// Reads a file as d88extract does: one run read up to extractionEnd, and
// the bytes the disk does not deliver are zeros. A trace hears that run
// read as traceRun reports it up to extractionEnd (nothing where that is
// -1).
FileRead readFile(D88File& disk, const FileRun& run, uint8_t (&buffer)[extractionBufferSize],
                  const D88File::RunTrace* trace = nullptr);

// What of a file is lost, as d88extract reports it and d88info foretells it:
// nothing, a part (the file is written with zeros there) or the whole (no
// file is written). A file of length 0 loses nothing, even where no file is
// written for it.
enum class FileLoss { none, part, whole };
FileLoss lossOf(const FileRead& read);

// Puts bytes into the run, from its offset on (over writable bytes only;
// see D88File::writeSectors).
bool writeRun(D88File& disk, const FileRun& run, const uint8_t* bytes, int32_t length, D88File::WriteFault& fault);
bool canWriteRun(D88File& disk, const FileRun& run, int32_t length, D88File::WriteFault& fault);

struct DiskView {
    int image;
    Recognition found;
    uint8_t table[tableSize];  // the table the walk uses (track index 48's on the system disk)
    int fileCount;             // 0 unless both tables read
    FileEntry files[maxFiles];

    bool readable() const { return found.table == TableRead::complete; }
    bool system() const { return found.kind.number == 0; }
    bool hasSoundDriver() const { return readable() && system(); }
    // The address of the table's last end position (after the last file).
    int32_t lastEnd() const { return positionAt(table, fileCount).address(); }
};

// Selects image (its result is not looked at: an image that cannot be
// selected has no table to read), recognises the disk and lists its files.
void viewDisk(D88File& disk, int image, DiskView& view);

}  // namespace titledisk

#endif
