// New files and folders, made where nothing is yet, and a new file's bytes
// put on the disk. A call that fails sets reason to the system's own words
// for why. (NewFiles.cpp; the making in NewFilesPosix.cpp, NewFilesWin32.cpp)
#ifndef D88EXTRACT_FILEIO_NEWFILES_H
#define D88EXTRACT_FILEIO_NEWFILES_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace fileio {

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

// How many names a temporary file or folder is tried under.
constexpr int temporaryAttempts = 100;

}  // namespace fileio

#endif
