// The file layer's system calls on POSIX systems (Linux, the BSDs, macOS,
// Emscripten's file system).
#include "System.h"

#include "SystemReason.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace fileio::sys {

const char pathSeparators[] = "/";
const char temporaryMark[] = ".";

unsigned long processId()
{
    return static_cast<unsigned long>(getpid());
}

// No file status flags are cleared afterwards: O_NONBLOCK changes nothing
// for a regular file, the only kind read.
constexpr int readingFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY;

int openForReading(int folderFd, const char* name, const char* path)
{
    return folderFd >= 0 ? openat(folderFd, name, readingFlags) : open(path, readingFlags);
}

long long readSome(int file, uint8_t* into, size_t length)
{
    return read(file, into, std::min(length, largestTransfer));
}

long long writeSome(int file, const uint8_t* from, size_t length)
{
    return write(file, from, std::min(length, largestTransfer));
}

int closeFile(int file)
{
    return close(file);
}

namespace {

EntryKind kindOfMode(mode_t mode)
{
    return S_ISREG(mode) ? EntryKind::file : S_ISDIR(mode) ? EntryKind::folder : EntryKind::other;
}

// The kind readdir gives where the file system gives one; a link's is
// what it leads to, looked at by the caller.
EntryKind listedKind(const dirent& entry)
{
#ifdef _DIRENT_HAVE_D_TYPE
    switch (entry.d_type) {
    case DT_REG: return EntryKind::file;
    case DT_DIR: return EntryKind::folder;
    case DT_LNK:
    case DT_UNKNOWN: return EntryKind::unsure;
    default: return EntryKind::other;
    }
#else
    (void)entry;
    return EntryKind::unsure;
#endif
}

}  // namespace

Listing listFolder(const char* folder,
                   const std::function<bool(const char* name, EntryKind kind, int folderFd)>& visit)
{
    DIR* listing = opendir(folder);
    if (listing == nullptr)
        return Listing::failed;
    const int folderFd = dirfd(listing);
    Listing result = Listing::whole;
    for (;;) {
        // Only errno tells a failed read from the listing's end.
        errno = 0;
        const dirent* entry = readdir(listing);
        if (entry == nullptr) {
            result = errno == 0 ? Listing::whole : Listing::failed;
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (!visit(entry->d_name, listedKind(*entry), folderFd)) {
            result = Listing::stopped;
            break;
        }
    }
    const int error = errno;
    closedir(listing);
    errno = error;
    return result;
}

bool kindAfterLinks(const char* path, EntryKind& kind)
{
    struct stat info;
    if (stat(path, &info) != 0)
        return false;
    kind = kindOfMode(info.st_mode);
    return true;
}

bool regularFileSize(int file, size_t& size)
{
    struct stat info;
    if (fstat(file, &info) != 0)
        return false;
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : notRegularFile;
        return false;
    }
    size = static_cast<size_t>(info.st_size);
    return true;
}

long long readWithOneMore(int file, uint8_t* into, size_t length, uint8_t& beyond)
{
    size_t got = 0;
    for (;;) {
        const size_t rest = length - got;
        // The byte beyond is asked for only with the read that can reach it.
        iovec parts[2] = {{into + got, std::min(rest, largestTransfer)}, {&beyond, 1}};
        const ssize_t now = readv(file, parts, rest <= largestTransfer ? 2 : 1);
        if (now < 0)
            return -1;
        got += static_cast<size_t>(now);
        if (now == 0 || got >= length)
            return static_cast<long long>(got);
    }
}

bool syncToDisk(int file, std::string& reason)
{
    if (fsync(file) == 0)
        return true;
    reason = systemReason();
    return false;
}

void removeFileNow(const char* path)
{
    unlink(path);
}

void removeFolderNow(const char* path)
{
    rmdir(path);
}

}  // namespace fileio::sys
