#include "WriteAtOnce.h"

#include "WideNames.h"

#include <algorithm>

#include <windows.h>

namespace fileio {

namespace {

// The file at name, open for writing and empty: the one there if it is a
// plain file of one link, otherwise a new one made in its place. A symbolic
// link or junction is opened as itself (FILE_FLAG_OPEN_REPARSE_POINT), never
// followed.
HANDLE openInPlace(const wchar_t* name)
{
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
    HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return file;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(file, &info) != 0 && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 &&
        info.nNumberOfLinks == 1 && SetEndOfFile(file) != 0)
        return file;
    CloseHandle(file);
    if (DeleteFileW(name) == 0)
        return INVALID_HANDLE_VALUE;
    return CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, flags, nullptr);
}

}  // namespace

bool writeAtOnce(const char* path, const uint8_t* bytes, size_t length)
{
    const wchar_t* name = sys::widePath(path);
    if (name == nullptr)
        return false;
    HANDLE file = openInPlace(name);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    size_t done = 0;
    while (done < length) {
        DWORD now = 0;
        const DWORD asked = static_cast<DWORD>(std::min<size_t>(length - done, size_t(1) << 30));
        if (WriteFile(file, bytes + done, asked, &now, nullptr) == 0 || now == 0)
            break;
        done += now;
    }
    const bool closed = CloseHandle(file) != 0;
    if (done == length && closed)
        return true;
    // The name is converted again: widePath's buffer is one for all.
    name = sys::widePath(path);
    if (name != nullptr)
        DeleteFileW(name);
    return false;
}

}  // namespace fileio
