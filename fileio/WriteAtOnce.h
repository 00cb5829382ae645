// A file written as the extractor writes its files: created or replaced,
// and filled with one call. Allocation-free.
#ifndef D88EXTRACT_FILEIO_WRITEATONCE_H
#define D88EXTRACT_FILEIO_WRITEATONCE_H

#include <cstddef>
#include <cstdint>

namespace fileio {

// False when the file cannot be made or not all of it written; a file cut
// short (a full disk, a size limit) is then removed, so that it cannot pass
// for the real one.
bool writeAtOnce(const char* path, const uint8_t* bytes, size_t length);

}  // namespace fileio

#endif
