/*
 * Opens and removes files by UTF-8 path through the wide C run-time calls. Each name from
 * sys::widePath is used at once, since the next conversion reuses its buffer. What openInput
 * opens, and openStream in mode "rb", must pass regularOrSay, or it is closed again with errno
 * telling why.
 */
#include "Streams.h"

#include "SystemReason.h"
#include "WideNames.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace fileio {

namespace {

// Only a regular file is read: a pipe or a device (NUL, CON) is refused
// before any read.
bool regularOrSay(int fd)
{
    struct _stat64 info;
    if (_fstat64(fd, &info) != 0)
        return false;
    // A folder passes too; regularFileSize is what turns it into EISDIR.
    if ((info.st_mode & _S_IFMT) == _S_IFREG || (info.st_mode & _S_IFMT) == _S_IFDIR)
        return true;
    errno = notRegularFile;
    return false;
}

}  // namespace

int openInput(const char* path)
{
    const wchar_t* name = sys::widePath(path);
    if (name == nullptr) {
        errno = ENOENT;
        return -1;
    }
    const int fd = _wopen(name, _O_RDONLY | _O_BINARY);
    if (fd < 0 || regularOrSay(fd))
        return fd;
    // _close may set errno itself, which would hide the reason for the refusal.
    const int error = errno;
    _close(fd);
    errno = error;
    return -1;
}

std::FILE* openStream(const char* path, const char* mode)
{
    wchar_t wideMode[8];
    const wchar_t* name = sys::widePath(path);
    if (name == nullptr || !sys::toWide(mode, wideMode, sizeof wideMode / sizeof wideMode[0])) {
        errno = ENOENT;
        return nullptr;
    }
    std::FILE* stream = _wfopen(name, wideMode);
    // Only the exact mode "rb" is checked; a stream of another mode is returned as opened.
    if (stream == nullptr || std::strcmp(mode, "rb") != 0 || regularOrSay(_fileno(stream)))
        return stream;
    const int error = errno;
    std::fclose(stream);
    errno = error;
    return nullptr;
}

bool removeFile(const char* path)
{
    const wchar_t* name = sys::widePath(path);
    return name != nullptr && _wremove(name) == 0;
}

}  // namespace fileio
