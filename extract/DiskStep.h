// The work done for each image of a D88 file: recognise the disk from its
// file table, write the system disk's sound driver, and write every file the
// table lists.
#ifndef D88EXTRACT_EXTRACT_DISKSTEP_H
#define D88EXTRACT_EXTRACT_DISKSTEP_H

#include "DiskView.h"

#include <cstdint>

enum class DiskResult {
    done,
    outputFailed,  // done, but an output file could not be written
    tableFailed,   // a file table sector could not be read in full
};

// Selects image index and processes it. Every failure's message has been
// written by the time it returns.
DiskResult extractDisk(D88File& disk, int index);

enum class Extraction {
    written,
    nothingRead,  // not even the first sector could be read: no file, no message
    notWritten,   // the file could not be created or written in full
};

// Reads offset + size bytes of the run and writes the size bytes from
// offset on to the named file. The read is kept within the extraction
// buffer, and the file cut at its end. Bytes the disk does not deliver come
// out as zeros. A file that cannot be written in full is named on standard
// error and removed, so that nothing cut short is left behind.
Extraction extractFile(D88File& disk, const char* name, const titledisk::FileRun& run);

#endif
