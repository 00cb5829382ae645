// The operating system calls d88repack and d88patch need beyond the
// standard library: telling whether two paths are one file, and writing a
// file or a folder safely (a new temporary one beside it, flushed to the
// disk, then renamed into place). A call that fails sets reason to the
// system's own words for why.
#ifndef D88EXTRACT_REPACK_PLATFORM_H
#define D88EXTRACT_REPACK_PLATFORM_H

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

// The last part of a path: its file name. (On Windows std::filesystem gives
// names back in UTF-8, not in the code page the command line came in.)
std::string fileNameOf(const std::string& path);

// Device and inode, or on Windows volume serial number and file index.
struct FileIdentity {
    uint64_t volume;
    uint64_t file;
    bool operator==(const FileIdentity& other) const { return volume == other.volume && file == other.file; }
};

// False when path does not name an existing file that can be looked at.
bool fileIdentity(const char* path, FileIdentity& identity);

// Creates a new, empty file in the folder of target, for binary writing,
// and sets path to its name. Nullptr when it cannot be made.
std::FILE* createTemporaryBeside(const std::string& target, std::string& path, std::string& reason);

// Creates the file path, which must not exist yet, for binary writing.
std::FILE* createNewFile(const std::string& path, std::string& reason);

// Creates a new, empty folder in the folder of target and sets path to its
// name. False when none can be made.
bool createTemporaryFolderBeside(const std::string& target, std::string& path, std::string& reason);

// Writes the stream's buffers out and has the operating system put the
// file's bytes on the disk.
bool flushToDisk(std::FILE* file, std::string& reason);

enum class MoveResult { moved, targetExists, failed };

// Renames from to to. Without replace, a file that exists at to (also one
// that appeared a moment ago) is never replaced: targetExists.
MoveResult moveIntoPlace(const std::string& from, const std::string& to, bool replace, std::string& reason);

// Renames the folder from to to, where nothing may exist (targetExists
// otherwise).
MoveResult moveFolderIntoPlace(const std::string& from, const std::string& to, std::string& reason);

// Has the operating system put a folder's list of names on the disk (where
// it can be asked to; on Windows that comes with the files' own flushes).
void flushFolder(const std::string& folder);

}  // namespace platform

#endif
