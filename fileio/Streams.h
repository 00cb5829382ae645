// Files opened by name as C streams, and removed by name: the names are
// UTF-8, as every path inside the tools is; on Windows they go to the wide
// (UTF-16) calls, so that any name works, not only those of the ANSI code
// page. Allocation-free: the extractor and d88info open through it.
// (StreamsPosix.cpp, StreamsWin32.cpp)
#ifndef D88EXTRACT_FILEIO_STREAMS_H
#define D88EXTRACT_FILEIO_STREAMS_H

#include <cstdio>

namespace fileio {

// fopen's modes ("rb", "wb"); null, with errno set, when the file cannot be
// opened (on Windows also a name that is not UTF-8, or too long for the
// system).
std::FILE* openStream(const char* path, const char* mode);

// Removes the file; false when it could not be.
bool removeFile(const char* path);

}  // namespace fileio

#endif
