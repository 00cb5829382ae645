// The file layer's system calls on Windows: the C run-time's low-level
// file calls, and Win32 where it has no equivalent.
#include "System.h"

#include "Paths.h"
#include "Streams.h"
#include "SystemReason.h"
#include "WideNames.h"
#include "Win32Reason.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace fileio::sys {

const char pathSeparators[] = "/\\:";
const char temporaryMark[] = "~";

unsigned long processId()
{
    return GetCurrentProcessId();
}

int openForReading(int, const char*, const char* path)
{
    return openInput(path);
}

long long readSome(int file, uint8_t* into, size_t length)
{
    return _read(file, into, static_cast<unsigned>(std::min(length, largestTransfer)));
}

long long writeSome(int file, const uint8_t* from, size_t length)
{
    return _write(file, from, static_cast<unsigned>(std::min(length, largestTransfer)));
}

int closeFile(int file)
{
    return _close(file);
}

Listing listFolder(const char* folder,
                   const std::function<bool(const char* name, EntryKind kind, int folderFd)>& visit)
{
    // The C run-time's search, which sets errno as its other calls do. Its
    // attributes do not tell a link, so every entry is looked at again.
    if (folder[0] == '\0') {
        errno = ENOENT;
        return Listing::failed;
    }
    const std::wstring pattern = wide(joined(folder, "*"));
    struct _wfinddata64_t entry;
    const intptr_t search = _wfindfirst64(pattern.c_str(), &entry);
    if (search == -1)
        return Listing::failed;
    Listing result = Listing::whole;
    do {
        if (std::wcscmp(entry.name, L".") == 0 || std::wcscmp(entry.name, L"..") == 0)
            continue;
        if (!visit(utf8(entry.name).c_str(), EntryKind::unsure, -1)) {
            result = Listing::stopped;
            break;
        }
    } while (_wfindnext64(search, &entry) == 0);
    // The search ends with ENOENT: there is no more.
    if (result == Listing::whole && errno != ENOENT)
        result = Listing::failed;
    const int error = errno;
    _findclose(search);
    errno = error;
    return result;
}

bool kindAfterLinks(const char* path, EntryKind& kind)
{
    const wchar_t* name = widePath(path);
    struct _stat64 info;
    if (name == nullptr) {
        errno = ENOENT;
        return false;
    }
    if (_wstat64(name, &info) != 0)
        return false;
    const unsigned type = info.st_mode & _S_IFMT;
    kind = type == _S_IFREG ? EntryKind::file : type == _S_IFDIR ? EntryKind::folder : EntryKind::other;
    return true;
}

bool regularFileSize(int file, size_t& size)
{
    struct _stat64 info;
    if (_fstat64(file, &info) != 0)
        return false;
    if ((info.st_mode & _S_IFMT) != _S_IFREG) {
        errno = (info.st_mode & _S_IFMT) == _S_IFDIR ? EISDIR : notRegularFile;
        return false;
    }
    size = static_cast<size_t>(info.st_size);
    return true;
}

long long readWithOneMore(int file, uint8_t* into, size_t length, uint8_t& beyond)
{
    const long long got = readFully(file, into, length);
    if (got != static_cast<long long>(length))
        return got;
    const long long more = readFully(file, &beyond, 1);
    return more < 0 ? -1 : got + more;
}

bool syncToDisk(int file, std::string& reason)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(file));
    if (handle == INVALID_HANDLE_VALUE) {
        reason = systemReason();
        return false;
    }
    if (FlushFileBuffers(handle) == 0) {
        reason = win32Reason();
        return false;
    }
    return true;
}

// These run on the console handler's thread too, so each converts into a
// buffer of its own.
void removeFileNow(const char* path)
{
    static wchar_t name[widePathCapacity];
    if (toWide(path, name, widePathCapacity))
        DeleteFileW(name);
}

void removeFolderNow(const char* path)
{
    static wchar_t name[widePathCapacity];
    if (toWide(path, name, widePathCapacity))
        RemoveDirectoryW(name);
}

}  // namespace fileio::sys
