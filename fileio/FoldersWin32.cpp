/*
 * Turns each path into a wide one before the system call; a null name gives false, as does making
 * a folder that exists.
 */
#include "Folders.h"

#include "WideNames.h"

#include <windows.h>

namespace fileio {

bool makeFolder(const char* path)
{
    const wchar_t* name = sys::widePath(path);
    return name != nullptr && CreateDirectoryW(name, nullptr) != 0;
}

bool enterFolder(const char* path)
{
    const wchar_t* name = sys::widePath(path);
    return name != nullptr && SetCurrentDirectoryW(name) != 0;
}

}  // namespace fileio
