// The work done for each image of a D88 file: recognise the disk from its
// file table, write the system disk's sound driver, and write every file the
// table lists.
#ifndef D88EXTRACT_EXTRACT_DISKSTEP_H
#define D88EXTRACT_EXTRACT_DISKSTEP_H

#include "DiskView.h"

#include <cstdint>

enum class DiskResult {
    done,
    filesLost,    // done, but a file was not read in full or could not be written
    tableFailed,  // a file table sector could not be read in full
};

// Selects image index and processes it. Every failure's message has been
// written by the time it returns. listsFiles tells whether the image's file
// table listed a file (false when a table failed).
DiskResult extractDisk(D88File& disk, int index, bool& listsFiles);

enum class Extraction {
    written,       // every byte came from the disk and was written
    writtenShort,  // written at its length, with zeros where the disk delivers nothing
    notRead,       // not even the first sector could be read: no file
    nothingToRead, // length 0 and its start cannot be read: no file, and nothing lost
    notWritten,    // the file could not be created or written in full
};

// Reads offset + size bytes of the run and writes the size bytes from
// offset on to the named file. The read is kept within the extraction
// buffer, and the file cut at its end. Bytes the disk does not deliver come
// out as zeros. A file that is not extracted in full is named on standard
// error: one cut short by the disk, one not read at all, or one that cannot
// be written in full (that one is removed, so that nothing cut short by a
// failed write is left behind, and named for that alone).
Extraction extractFile(D88File& disk, const char* name, const titledisk::FileRun& run);

#endif
