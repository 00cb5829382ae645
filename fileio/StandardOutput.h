// Standard output, flushed: what a program says of a file must have reached
// its reader before the file is put in place, and a report cut short (a full
// disk, a closed pipe) must not pass for the whole one. Allocation-free.
#ifndef D88EXTRACT_FILEIO_STANDARDOUTPUT_H
#define D88EXTRACT_FILEIO_STANDARDOUTPUT_H

namespace fileio {

// False when what was printed did not all get written. Every flush of
// standard output goes through here, so that the reason of the first one
// that failed is kept.
bool flushStandardOutput();

// Why standard output could not be written: the system's words for the
// first flush that failed (a later one finds the stream's error flag set
// and nothing to say).
const char* standardOutputReason();

}  // namespace fileio

#endif
