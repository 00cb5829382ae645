// Reading a whole file under a limit, with one open, fstat and read (more
// reads only where the system delivers less at once). The path is in the
// command line's own encoding (the ANSI code page on Windows).
#ifndef D88EXTRACT_FILEIO_READFILE_H
#define D88EXTRACT_FILEIO_READFILE_H

#include "FileBytes.h"
#include "FreshPages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fileio {

enum class ReadResult {
    whole,     // bytes hold the whole file
    tooLarge,  // the file holds more than the limit: nothing of it is read
    failed,    // reason says why: no regular file, unreadable, or its size changed while it was read
};

// Reads the regular file at path whole when it holds at most limit bytes.
// size is the file's size, also when it is too large.
ReadResult readWholeFile(const char* path, uint64_t limit, FileBytes& bytes, uint64_t& size, std::string& reason);
ReadResult readWholeFile(const char* path, uint64_t limit, std::vector<uint8_t>& bytes, uint64_t& size,
                         std::string& reason);
ReadResult readWholeFile(const char* path, uint64_t limit, FreshBytes& bytes, uint64_t& size, std::string& reason);
// The same for the entry name of a folder being listed (the layer's own
// listing, ReadFolder.cpp), opened from there; path names it in reason.
ReadResult readListedFile(int folderFd, const char* name, const char* path, uint64_t limit, std::vector<uint8_t>& bytes,
                          uint64_t& size, std::string& reason);

}  // namespace fileio

#endif
