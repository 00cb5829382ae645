#include "Streams.h"

#include "SystemReason.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio {

int openInput(const char* path)
{
    // A FIFO opened for reading waits for a writer unless O_NONBLOCK is
    // given; what it is, is looked at before any read.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat info;
    int error = 0;
    if (fstat(fd, &info) != 0)
        error = errno;
    else if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        error = notRegularFile;
    else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        error = errno;
    if (error == 0)
        return fd;
    close(fd);
    errno = error;
    return -1;
}

std::FILE* openStream(const char* path, const char* mode)
{
    if (std::strcmp(mode, "rb") != 0)
        return std::fopen(path, mode);
    const int fd = openInput(path);
    if (fd < 0)
        return nullptr;
    std::FILE* stream = fdopen(fd, mode);
    if (stream == nullptr) {
        const int error = errno;
        close(fd);
        errno = error;
    }
    return stream;
}

bool removeFile(const char* path)
{
    return std::remove(path) == 0;
}

}  // namespace fileio
