// The operating system calls d88repack and d88patch need beyond the
// standard library: reading files whole, telling whether two paths are one
// file, and writing a file or a folder safely (a new temporary one beside
// it, flushed to the disk, read back, then renamed into place). A call that
// fails sets reason to the system's own words for why.
#ifndef D88EXTRACT_REPACK_PLATFORM_H
#define D88EXTRACT_REPACK_PLATFORM_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The last part of a path: its file name. (On Windows std::filesystem gives
// names back in UTF-8, not in the code page the command line came in.)
std::string fileNameOf(const std::string& path);

// A file's bytes in memory that nothing fills before they are read in: on
// Linux fresh pages straight from the kernel (huge ones where it offers
// them), elsewhere uninitialised heap memory. A zero-filled buffer would
// touch every page once more before the read fills it.
class FileBytes {
public:
    FileBytes() = default;
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    uint8_t* data() { return data_; }
    size_t size() const { return size_; }

    // Room for size bytes (at least one, so that data() is an address even
    // for an empty file), replacing any held before; false when there is none.
    bool allocate(size_t size);

private:
    void release();

    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t mapped_ = 0;  // the length of the mapping data_ starts, if it is one
};

// The whole of a file with one open, fstat and read (more reads only where
// the system delivers less at once). The path is in the command line's own
// encoding (the ANSI code page on Windows).
// A file larger than limit is not read: its reason is tooLarge.
bool readFile(const char* path, FileBytes& bytes, uint64_t limit, const std::string& tooLarge, std::string& reason);

// Reads a regular file of at most limit bytes into bytes, through buffer
// (limit + 1 bytes long); size is the file's size. A longer file is not
// read: bytes stay empty. False, with the reason, when path is no regular
// file or cannot be read.
bool readFile(const char* path, uint8_t* buffer, size_t limit, std::vector<uint8_t>& bytes, uint64_t& size,
              std::string& reason);

// Device and inode, or on Windows volume serial number and file index.
struct FileIdentity {
    uint64_t volume;
    uint64_t file;
    bool regular = false;  // a regular file (after links), not a folder, device or pipe
    bool operator==(const FileIdentity& other) const { return volume == other.volume && file == other.file; }
};

// False when path does not name an existing file that can be looked at.
bool fileIdentity(const char* path, FileIdentity& identity);

// Creates a new, empty file in the folder of target, open for binary
// writing, and sets path to its name. -1 when none can be made.
int createTemporaryBeside(const std::string& target, std::string& path, std::string& reason);

// Creates the file path, which must not exist yet, open for binary
// writing. -1 when it cannot be made.
int createNewFile(const std::string& path, std::string& reason);

// Creates a new, empty folder in the folder of target and sets path to its
// name. False when none can be made.
bool createTemporaryFolderBeside(const std::string& target, std::string& path, std::string& reason);

// Writes size bytes to the file, has the operating system put them on the
// disk and closes it, also when something fails.
bool writeToDisk(int file, const uint8_t* bytes, size_t size, std::string& reason);

// Closes a file that createTemporaryBeside or createNewFile opened.
void closeFile(int file);

enum class ReadBack { same, differs, unreadable };

// Reads the file at path back in chunks and compares it with size bytes:
// no second copy of them is made.
ReadBack compareWithFile(const std::string& path, const uint8_t* bytes, size_t size, std::string& reason);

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
