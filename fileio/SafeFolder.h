// Writing a folder of files safely: into a new temporary folder beside the
// target, every file flushed and read back, then renamed into place. On any
// failure nothing of the new folder is left.
#ifndef D88EXTRACT_FILEIO_SAFEFOLDER_H
#define D88EXTRACT_FILEIO_SAFEFOLDER_H

#include "SafeWrite.h"

#include <string>
#include <vector>

namespace fileio {

// One entry of the folder, made in the order given: a file with its bytes,
// or with none a folder, which later entries' names ("FILES/A00") go into.
struct FolderEntry {
    std::string name;
    const std::vector<uint8_t>* bytes;
};

// Writes entries as the folder target. With replace, an existing target is
// first renamed aside and removed once the new one is in place; warning
// tells of an old folder that could not be removed.
bool writeFolderSafely(const std::vector<FolderEntry>& entries, const std::string& target, bool replace,
                       Failure& failure, std::string& warning);

// Makes a temporary folder beside target and removes it at once: the folder
// takes the one that writing target needs.
bool canCreateFolderBeside(const std::string& target, Failure& failure);

}  // namespace fileio

#endif
