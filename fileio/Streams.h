// Files opened by name as C streams, and removed by name: the names are
// UTF-8, as every path inside the tools is; on Windows they go to the wide
// (UTF-16) calls, so that any name works, not only those of the ANSI code
// page. Allocation-free: the extractor and d88info open through it.
// (StreamsPosix.cpp, StreamsWin32.cpp)
#ifndef D88EXTRACT_FILEIO_STREAMS_H
#define D88EXTRACT_FILEIO_STREAMS_H

#include <cstdio>

namespace fileio {

// Opens an input for reading without waiting on it: a regular file, or a
// folder (whose reads then fail as a folder's do). Anything else, a pipe
// or a device, is closed again at once: -1 with errno notRegularFile
// (SystemReason.h). -1 with the system's errno when it cannot be opened.
int openInput(const char* path);

// fopen's modes ("rb", "wb"); null, with errno set, when the file cannot be
// opened (on Windows also a name that is not UTF-8, or too long for the
// system). "rb" opens as openInput does.
std::FILE* openStream(const char* path, const char* mode);

// Removes the file; false when it could not be.
bool removeFile(const char* path);

}  // namespace fileio

#endif
