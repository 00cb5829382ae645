#include "WriteAtOnce.h"

#include "Streams.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio {

namespace {

constexpr int newFile = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY;

// The file at path, open for writing and empty: the one there if it is a
// regular file of one link, otherwise a new one made in its place.
// O_NOFOLLOW refuses a link (ELOOP), O_NONBLOCK keeps a FIFO from waiting
// (ENXIO without a reader); neither costs a plain file anything.
int openInPlace(const char* path)
{
    int fd = open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd >= 0) {
        struct stat info;
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 && ftruncate(fd, 0) == 0)
            return fd;
        close(fd);
    } else if (errno != ELOOP && errno != ENXIO) {
        return -1;
    }
    if (unlink(path) != 0)
        return -1;
    return open(path, newFile, 0666);
}

}  // namespace

bool writeAtOnce(const char* path, const uint8_t* bytes, size_t length)
{
    // Most files are new: made with O_EXCL, one is a regular file of one
    // link without a look at it. Only a name already there is looked at.
    int fd = open(path, newFile, 0666);
    if (fd < 0 && errno == EEXIST)
        fd = openInPlace(path);
    if (fd < 0)
        return false;
    // One call in the common case; more only where the system moves less.
    size_t done = 0;
    while (done < length) {
        const ssize_t now = write(fd, bytes + done, std::min<size_t>(length - done, size_t(1) << 30));
        if (now <= 0)
            break;
        done += static_cast<size_t>(now);
    }
    const bool closed = close(fd) == 0;
    if (done == length && closed)
        return true;
    removeFile(path);
    return false;
}

}  // namespace fileio
