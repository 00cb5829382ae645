// A file written as the extractor writes its files: created or replaced,
// and filled with one call. Allocation-free.
// (WriteAtOncePosix.cpp, WriteAtOnceWin32.cpp)
#ifndef D88EXTRACT_FILEIO_WRITEATONCE_H
#define D88EXTRACT_FILEIO_WRITEATONCE_H

#include <cstddef>
#include <cstdint>

namespace fileio {

// False when the file cannot be made or not all of it written; a file cut
// short (a full disk, a size limit) is then removed, so that it cannot pass
// for the real one. What is at path is replaced, never written through: a
// symbolic link, or a file with other hard links (one unpacked from someone
// else's archive, pointing outside the folder), is removed and a new file
// made in its place, as tar and cp --remove-destination do. A plain file
// of that name is emptied and written over.
bool writeAtOnce(const char* path, const uint8_t* bytes, size_t length);

}  // namespace fileio

#endif
