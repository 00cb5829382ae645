// The work done for each image of a D88 file: recognise the disk from its
// file table, write the system disk's sound driver, and write every file the
// table lists.
#ifndef D88EXTRACT_EXTRACT_DISKSTEP_H
#define D88EXTRACT_EXTRACT_DISKSTEP_H

#include <cstdint>

class D88File;

// Processes the selected image. False when a file table sector could not be
// read in full; the message has then been written.
bool extractDisk(D88File& disk);

// Reads offset + size bytes of consecutive sectors from sector (c, h, r, n)
// of the track and writes the size bytes from offset on to the named file.
// The read is kept within the extraction buffer, and the file cut at its
// end. Bytes the disk does not deliver come out as zeros. No file is made
// when nothing could be read or the file cannot be created.
bool extractFile(D88File& disk, const char* name, int track, int c, int h, int r, int n,
                 int32_t offset, int32_t size);

#endif
