// The files handed to d88repack: read from a folder, and told apart from
// the other names found there.
#ifndef D88EXTRACT_REPACK_HANDEDFILES_H
#define D88EXTRACT_REPACK_HANDEDFILES_H

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace repack {

using Bytes = std::vector<uint8_t>;

// The handed-in files by the name d88extract gives them ("PROG", "A00", ...).
using HandedFiles = std::map<std::string, Bytes>;

// True for the names d88extract writes: PROG and A00..E83.
bool isTitleFileName(const std::string& name);

// The whole of a file, with open, one read and close for a file that is
// not longer than a disk's files can be; false, with the system's reason,
// when it cannot be read to its end. The path is in the command line's own
// encoding (the ANSI code page on Windows).
bool readBytes(const std::string& path, Bytes& bytes, std::string& reason);

// Decides, once a file is read, whether to keep its bytes.
using KeepFile = std::function<bool(const std::string& name, const Bytes& bytes)>;

// The files of folder that d88extract could have written, and how many other
// names it holds. A file that cannot be read is named on standard error,
// with the reason. With keep, a file it declines is left out of files and
// only counted in dropped.
bool readFolder(const char* folder, HandedFiles& files, int& ignored, const KeepFile& keep = nullptr,
                int* dropped = nullptr);

}  // namespace repack

#endif
