#include "Moves.h"

#include "Paths.h"
#include "SystemReason.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileio {

namespace {

// A rename that fails, errno EEXIST (or ENOTEMPTY for a folder), where to
// exists.
bool renameNoReplace(const std::string& from, const std::string& to)
{
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
#else
    (void)from;
    (void)to;
    errno = ENOSYS;
    return false;
#endif
}

// Whether the atomic form failed only for want of it (an older kernel, a
// file system without it), so that another way is to be taken; any other
// failure is the rename's own.
bool noAtomicForm()
{
    return errno == EINVAL || errno == ENOSYS || errno == ENOTSUP;
}

}  // namespace

bool entryExists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

void flushFolder(const std::string& folder)
{
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

MoveResult moveIntoPlace(const std::string& from, const std::string& to, bool replace, std::string& reason)
{
    if (replace) {
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            reason = systemReason();
            return MoveResult::failed;
        }
    } else if (!renameNoReplace(from, to)) {
        // A hard link too is made only where no file exists yet, atomically.
        if (errno == EEXIST)
            return MoveResult::targetExists;
        if (!noAtomicForm()) {
            reason = systemReason();
            return MoveResult::failed;
        }
        if (link(from.c_str(), to.c_str()) != 0) {
            if (errno == EEXIST)
                return MoveResult::targetExists;
            reason = systemReason();
            return MoveResult::failed;
        }
        unlink(from.c_str());
    }
    // The rename itself reaches the disk with its folder.
    flushFolder(folderOf(to));
    return MoveResult::moved;
}

MoveResult moveFolderIntoPlace(const std::string& from, const std::string& to, std::string& reason)
{
    if (!renameNoReplace(from, to)) {
        if (errno == EEXIST || errno == ENOTEMPTY)
            return MoveResult::targetExists;
        if (!noAtomicForm()) {
            reason = systemReason();
            return MoveResult::failed;
        }
        // A file system without the atomic form: rename(2) would replace an
        // empty folder at to, so one that exists is looked for first.
        struct stat info;
        if (lstat(to.c_str(), &info) == 0)
            return MoveResult::targetExists;
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            reason = systemReason();
            return MoveResult::failed;
        }
    }
    flushFolder(folderOf(to));
    return MoveResult::moved;
}

}  // namespace fileio
