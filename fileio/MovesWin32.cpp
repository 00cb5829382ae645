/*
 * Sends both kinds of move through moveFile(), which turns the outcome of MoveFileExW into a
 * MoveResult; the callers differ in their flags.
 */
#include "Moves.h"

#include "WideNames.h"
#include "Win32Reason.h"

#include <windows.h>

namespace fileio {

namespace {

// MoveFileEx, its refusal to replace told apart from other failures.
MoveResult moveFile(const std::string& from, const std::string& to, DWORD flags, bool replace, std::string& reason)
{
    if (MoveFileExW(sys::wide(from).c_str(), sys::wide(to).c_str(), flags) != 0)
        return MoveResult::moved;
    // Read at once, before another system call can overwrite it.
    const DWORD error = GetLastError();
    if (!replace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS))
        return MoveResult::targetExists;
    reason = sys::win32Reason();
    return MoveResult::failed;
}

}  // namespace

bool entryExists(const std::string& path)
{
    // For a symbolic link these are the link's own attributes, so one whose target is gone still
    // counts as an entry.
    return GetFileAttributesW(sys::wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void flushFolder(const std::string&)
{
}

MoveResult moveIntoPlace(const std::string& from, const std::string& to, bool replace, std::string& reason)
{
    // MOVEFILE_WRITE_THROUGH waits until the move is on the disk, so no flushFolder() follows.
    // Without MOVEFILE_COPY_ALLOWED a file is not moved to another volume.
    return moveFile(from, to, MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0), replace, reason);
}

MoveResult moveFolderIntoPlace(const std::string& from, const std::string& to, std::string& reason)
{
    // Without MOVEFILE_REPLACE_EXISTING nothing at to is ever replaced.
    return moveFile(from, to, 0, false, reason);
}

}  // namespace fileio
