// The first bytes of a file, for telling what kind of file it is without
// reading it whole.
#ifndef D88EXTRACT_FILEIO_READSTART_H
#define D88EXTRACT_FILEIO_READSTART_H

#include <cstddef>
#include <cstdint>

namespace fileio {

// Up to size bytes from the start of the regular file at path into into;
// the number read (fewer where the file is shorter), or -1 when it cannot
// be read. The path is in the command line's own encoding.
long long readStart(const char* path, uint8_t* into, size_t size);

}  // namespace fileio

#endif
