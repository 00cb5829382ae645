// Whether two paths name one file: device and inode, or on Windows volume
// serial number and file index. (FileIdentityPosix.cpp, FileIdentityWin32.cpp)
#ifndef D88EXTRACT_FILEIO_FILEIDENTITY_H
#define D88EXTRACT_FILEIO_FILEIDENTITY_H

#include <cstdint>

namespace fileio {

struct FileIdentity {
    uint64_t volume;
    uint64_t file;
    bool regular = false;  // a regular file (after links), not a folder, device or pipe
    bool operator==(const FileIdentity& other) const { return volume == other.volume && file == other.file; }
};

// False when path does not name an existing file that can be looked at.
bool fileIdentity(const char* path, FileIdentity& identity);

}  // namespace fileio

#endif
