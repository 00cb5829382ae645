/*
 * Opens the path just long enough to read its volume serial number and file index, and fills
 * identity only if that succeeds.
 */
#include "FileIdentity.h"

#include "WideNames.h"

#include <windows.h>

namespace fileio {

bool fileIdentity(const char* path, FileIdentity& identity)
{
    const wchar_t* name = sys::widePath(path);
    if (name == nullptr)
        return false;
    // Access 0 asks for no reading or writing of the contents; FILE_FLAG_BACKUP_SEMANTICS is
    // needed to open a folder.
    HANDLE handle = CreateFileW(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    const DWORD type = GetFileType(handle);
    CloseHandle(handle);
    if (!known)
        return false;
    identity.volume = info.dwVolumeSerialNumber;
    // High 1 and low 2 give 0x100000002; without the cast the 32-bit shift would be undefined.
    identity.file = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    identity.regular = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && type == FILE_TYPE_DISK;
    return true;
}

}  // namespace fileio
