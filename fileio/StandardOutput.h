// Standard output, flushed: what a program says of a file must have reached
// its reader before the file is put in place, and a report cut short (a full
// disk, a closed pipe) must not pass for the whole one. Allocation-free.
#ifndef D88EXTRACT_FILEIO_STANDARDOUTPUT_H
#define D88EXTRACT_FILEIO_STANDARDOUTPUT_H

namespace fileio {

// False when what was printed did not all get written; systemReason() then
// says why.
bool flushStandardOutput();

}  // namespace fileio

#endif
