// Making a folder and making it the working directory, as the extractor
// does. Allocation-free. (FoldersPosix.cpp, FoldersWin32.cpp)
#ifndef D88EXTRACT_FILEIO_FOLDERS_H
#define D88EXTRACT_FILEIO_FOLDERS_H

namespace fileio {

bool makeFolder(const char* path);
bool enterFolder(const char* path);

}  // namespace fileio

#endif
