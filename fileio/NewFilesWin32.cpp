#include "NewFiles.h"

#include "Paths.h"
#include "SystemReason.h"
#include "WideNames.h"
#include "Win32Reason.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace fileio {

int createNewFile(const std::string& path, std::string& reason)
{
    // Shared for deletion, so that the console's Ctrl+C handler can remove
    // it while it is still open for writing (a file made by _open cannot be).
    const std::wstring name = sys::wide(path);
    const HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        reason = sys::win32Reason();
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        reason = systemReason();
        CloseHandle(handle);
        DeleteFileW(name.c_str());
    }
    return fd;
}

int createTemporaryBeside(const std::string& target, std::string& path, std::string& reason)
{
    for (int attempt = 0; attempt < temporaryAttempts; ++attempt) {
        path = temporaryName(target, attempt);
        // Any failure tries the next name, not only EEXIST: a name whose file
        // was removed a moment ago (the check before any plan makes and
        // removes one) may still be pending deletion, which gives EACCES.
        const int fd = createNewFile(path, reason);
        if (fd >= 0)
            return fd;
    }
    return -1;
}

bool createTemporaryFolderBeside(const std::string& target, std::string& path, std::string& reason)
{
    for (int attempt = 0; attempt < temporaryAttempts; ++attempt) {
        path = temporaryName(target, attempt);
        // As with files, any failure tries the next name.
        if (CreateDirectoryW(sys::wide(path).c_str(), nullptr) != 0)
            return true;
        reason = sys::win32Reason();
    }
    return false;
}

}  // namespace fileio
