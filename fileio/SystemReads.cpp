/*
 * Builds folder checks, opening with a reason and full reads on the per-system calls, so that none
 * of it is repeated for each system.
 */
#include "System.h"

#include "SystemReason.h"

#include <cerrno>

namespace fileio::sys {

bool isFolder(const char* path)
{
    EntryKind kind = EntryKind::unsure;
    return kindAfterLinks(path, kind) && kind == EntryKind::folder;
}

int openOrSay(const char* path, std::string& reason)
{
    return openOrSay(-1, path, path, reason);
}

int openOrSay(int folderFd, const char* name, const char* path, std::string& reason)
{
    const int file = openForReading(folderFd, name, path);
    if (file < 0) {
        // Saved first, as isFolder's own look at the path may change errno; EACCES on a folder is
        // then worded as EISDIR.
        const int error = errno;
        reason = systemReason(error == EACCES && isFolder(path) ? EISDIR : error);
    }
    return file;
}

long long readFully(int file, uint8_t* into, size_t length)
{
    size_t got = 0;
    while (got < length) {
        const long long now = readSome(file, into + got, length - got);
        if (now < 0)
            return -1;
        // The file ended early: a count below length, not a failure.
        if (now == 0)
            break;
        got += static_cast<size_t>(now);
    }
    return static_cast<long long>(got);
}

}  // namespace fileio::sys
