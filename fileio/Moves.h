// Renaming a written file or folder into place, never over one that exists
// unless asked to, and a folder's list of names put on the disk.
// (MovesPosix.cpp, MovesWin32.cpp)
#ifndef D88EXTRACT_FILEIO_MOVES_H
#define D88EXTRACT_FILEIO_MOVES_H

#include <string>

namespace fileio {

enum class MoveResult { moved, targetExists, failed };

// Renames from to to. Without replace, a file that exists at to (also one
// that appeared a moment ago) is never replaced: targetExists.
MoveResult moveIntoPlace(const std::string& from, const std::string& to, bool replace, std::string& reason);

// Renames the folder from to to, where nothing may exist (targetExists
// otherwise).
MoveResult moveFolderIntoPlace(const std::string& from, const std::string& to, std::string& reason);

// Whether anything (a file, a folder, a link) is at path; a link is not
// followed.
bool entryExists(const std::string& path);

// Has the operating system put a folder's list of names on the disk (where
// it can be asked to; on Windows that comes with the files' own flushes).
void flushFolder(const std::string& folder);

}  // namespace fileio

#endif
