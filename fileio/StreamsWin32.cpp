#include "Streams.h"

#include "WideNames.h"

#include <cerrno>

namespace fileio {

std::FILE* openStream(const char* path, const char* mode)
{
    wchar_t wideMode[8];
    const wchar_t* name = sys::widePath(path);
    if (name == nullptr || !sys::toWide(mode, wideMode, sizeof wideMode / sizeof wideMode[0])) {
        errno = ENOENT;
        return nullptr;
    }
    return _wfopen(name, wideMode);
}

bool removeFile(const char* path)
{
    const wchar_t* name = sys::widePath(path);
    return name != nullptr && _wremove(name) == 0;
}

}  // namespace fileio
