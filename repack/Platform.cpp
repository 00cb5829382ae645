#include "Platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of(
#ifdef _WIN32
        "/\\:"
#else
        "/"
#endif
    );
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseName(const std::string& path)
{
    return path.substr(folderOf(path).size());
}

// Why the C library call that failed last failed.
std::string cLibraryReason()
{
    return std::strerror(errno);
}

#ifdef _WIN32

// Why the Win32 call that failed last failed, in English as the tools talk
// it, without the message's line end.
std::string win32Reason()
{
    const DWORD error = GetLastError();
    char text[512];
    DWORD length = 0;
    for (const WORD language : {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)}) {
        length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, language,
                                text, sizeof text, nullptr);
        if (length > 0)
            break;
    }
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == ' ' ||
                          text[length - 1] == '.'))
        --length;
    if (length == 0)
        return "Windows error " + std::to_string(error);
    return std::string(text, length);
}

#endif

// Low-level file calls, as each system names them. A read or write moves at
// most 1 GiB at once: Windows counts in unsigned int, Linux stops short of 2 GiB.
constexpr size_t largestTransfer = size_t(1) << 30;

#ifdef _WIN32

int openForReading(const char* path)
{
    return _open(path, _O_RDONLY | _O_BINARY);
}

long long readSome(int file, uint8_t* into, size_t length)
{
    return _read(file, into, static_cast<unsigned>(std::min(length, largestTransfer)));
}

long long writeSome(int file, const uint8_t* from, size_t length)
{
    return _write(file, from, static_cast<unsigned>(std::min(length, largestTransfer)));
}

int closeLow(int file)
{
    return _close(file);
}

bool isFolder(const char* path)
{
    struct _stat64 info;
    return _stat64(path, &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFDIR;
}

// The file's size; false, with errno set, when it is no regular file.
bool regularFileSize(int file, size_t& size)
{
    struct _stat64 info;
    if (_fstat64(file, &info) != 0)
        return false;
    if ((info.st_mode & _S_IFMT) != _S_IFREG) {
        errno = (info.st_mode & _S_IFMT) == _S_IFDIR ? EISDIR : ENOTSUP;
        return false;
    }
    size = static_cast<size_t>(info.st_size);
    return true;
}

bool syncToDisk(int file, std::string& reason)
{
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(file));
    if (handle == INVALID_HANDLE_VALUE) {
        reason = cLibraryReason();
        return false;
    }
    if (FlushFileBuffers(handle) == 0) {
        reason = win32Reason();
        return false;
    }
    return true;
}

#else

int openForReading(const char* path)
{
    return open(path, O_RDONLY);
}

long long readSome(int file, uint8_t* into, size_t length)
{
    return read(file, into, std::min(length, largestTransfer));
}

long long writeSome(int file, const uint8_t* from, size_t length)
{
    return write(file, from, std::min(length, largestTransfer));
}

int closeLow(int file)
{
    return close(file);
}

bool isFolder(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool regularFileSize(int file, size_t& size)
{
    struct stat info;
    if (fstat(file, &info) != 0)
        return false;
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : ENOTSUP;
        return false;
    }
    size = static_cast<size_t>(info.st_size);
    return true;
}

bool syncToDisk(int file, std::string& reason)
{
    if (fsync(file) == 0)
        return true;
    reason = cLibraryReason();
    return false;
}

#endif

// Opens path for reading; -1, with the reason, when it cannot be. A folder
// is named as one, also where the system only says that it may not be opened.
int openOrSay(const char* path, std::string& reason)
{
    const int file = openForReading(path);
    if (file < 0) {
        const int error = errno;
        reason = std::strerror(error == EACCES && isFolder(path) ? EISDIR : error);
    }
    return file;
}

// Reads until length bytes have come or the file ends; the bytes that came,
// -1 on a failure.
long long readFully(int file, uint8_t* into, size_t length)
{
    size_t got = 0;
    while (got < length) {
        const long long now = readSome(file, into + got, length - got);
        if (now < 0)
            return -1;
        if (now == 0)
            break;
        got += static_cast<size_t>(now);
    }
    return static_cast<long long>(got);
}

// One chunk of a file read back, small enough to stay in the caches.
uint8_t readBackChunk[1 << 16];

// The name of a temporary file or folder beside target: a "~" on Windows or
// a "." elsewhere, target's name, the process ID and an attempt number.
std::string temporaryName(const std::string& target, int attempt)
{
#ifdef _WIN32
    const char* mark = "~";
    const unsigned long process = GetCurrentProcessId();
#else
    const char* mark = ".";
    const long process = static_cast<long>(getpid());
#endif
    return folderOf(target) + mark + baseName(target) + "." + std::to_string(process) + "." + std::to_string(attempt) +
           ".tmp";
}

constexpr int temporaryAttempts = 100;

}  // namespace

std::string fileNameOf(const std::string& path)
{
    return baseName(path);
}

FileBytes::~FileBytes()
{
    release();
}

void FileBytes::release()
{
#ifdef __linux__
    if (mapped_ > 0)
        munmap(data_, mapped_);
    else
#endif
        delete[] data_;
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}

bool FileBytes::allocate(size_t size)
{
    release();
    const size_t room = std::max<size_t>(size, 1);
#ifdef __linux__
    void* memory = mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return false;
#ifdef MADV_HUGEPAGE
    // Advice only: fewer page faults where the kernel keeps huge pages.
    madvise(memory, room, MADV_HUGEPAGE);
#endif
    data_ = static_cast<uint8_t*>(memory);
    mapped_ = room;
#else
    data_ = new (std::nothrow) uint8_t[room];
    if (data_ == nullptr)
        return false;
#endif
    size_ = size;
    return true;
}

bool readFile(const char* path, FileBytes& bytes, uint64_t limit, const std::string& tooLarge, std::string& reason)
{
    const int file = openOrSay(path, reason);
    if (file < 0)
        return false;
    size_t size = 0;
    bool whole = false;
    if (!regularFileSize(file, size))
        reason = cLibraryReason();
    else if (size > limit)
        reason = tooLarge;
    else if (!bytes.allocate(size))
        reason = std::strerror(ENOMEM);
    else {
        const long long got = readFully(file, bytes.data(), size);
        whole = got == static_cast<long long>(size);
        if (!whole)
            reason = got < 0 ? cLibraryReason() : "its size changed while it was read";
    }
    closeLow(file);
    return whole;
}

bool readFile(const char* path, uint8_t* buffer, size_t limit, std::vector<uint8_t>& bytes, uint64_t& size,
              std::string& reason)
{
    const int file = openOrSay(path, reason);
    if (file < 0)
        return false;
    bytes.clear();
    size_t known = 0;
    if (!regularFileSize(file, known)) {
        reason = cLibraryReason();
        closeLow(file);
        return false;
    }
    size = known;
    // A longer file is not read at all; its size is all the caller needs.
    long long got = 0;
    if (known <= limit) {
        got = readFully(file, buffer, limit + 1);
        if (got > 0)
            bytes.assign(buffer, buffer + got);
        if (got > static_cast<long long>(limit))
            size = static_cast<uint64_t>(got);
    }
    if (got < 0)
        reason = cLibraryReason();
    closeLow(file);
    return got >= 0;
}

void closeFile(int file)
{
    closeLow(file);
}

bool writeToDisk(int file, const uint8_t* bytes, size_t size, std::string& reason)
{
    bool written = true;
    for (size_t done = 0; done < size && written;) {
        const long long now = writeSome(file, bytes + done, size - done);
        written = now > 0;
        if (written)
            done += static_cast<size_t>(now);
        else
            reason = cLibraryReason();
    }
    written = written && syncToDisk(file, reason);
    const bool closed = closeLow(file) == 0;
    if (!closed && written)
        reason = cLibraryReason();
    return written && closed;
}

ReadBack compareWithFile(const std::string& path, const uint8_t* bytes, size_t size, std::string& reason)
{
    const int file = openOrSay(path.c_str(), reason);
    if (file < 0)
        return ReadBack::unreadable;
    ReadBack result = ReadBack::same;
    size_t compared = 0;
    for (;;) {
        const long long got = readFully(file, readBackChunk, sizeof readBackChunk);
        if (got < 0) {
            reason = cLibraryReason();
            result = ReadBack::unreadable;
            break;
        }
        const size_t length = static_cast<size_t>(got);
        if (length > size - compared || (length > 0 && std::memcmp(readBackChunk, bytes + compared, length) != 0)) {
            result = ReadBack::differs;
            break;
        }
        compared += length;
        if (length < sizeof readBackChunk) {
            if (compared != size)
                result = ReadBack::differs;
            break;
        }
    }
    closeLow(file);
    return result;
}

#ifdef _WIN32

bool fileIdentity(const char* path, FileIdentity& identity)
{
    HANDLE handle = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    const DWORD type = GetFileType(handle);
    CloseHandle(handle);
    if (!known)
        return false;
    identity.volume = info.dwVolumeSerialNumber;
    identity.file = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    identity.regular = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && type == FILE_TYPE_DISK;
    return true;
}

int createNewFile(const std::string& path, std::string& reason)
{
    // Shared for deletion, so that the console's Ctrl+C handler can remove
    // it while it is still open for writing (a file made by _open cannot be).
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        reason = win32Reason();
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        reason = cLibraryReason();
        CloseHandle(handle);
        DeleteFileA(path.c_str());
    }
    return fd;
}

int createTemporaryBeside(const std::string& target, std::string& path, std::string& reason)
{
    for (int attempt = 0; attempt < temporaryAttempts; ++attempt) {
        path = temporaryName(target, attempt);
        // Any failure tries the next name, not only EEXIST: a name whose file
        // was removed a moment ago (the check before any plan makes and
        // removes one) may still be pending deletion, which gives EACCES.
        const int fd = createNewFile(path, reason);
        if (fd >= 0)
            return fd;
    }
    return -1;
}

bool createTemporaryFolderBeside(const std::string& target, std::string& path, std::string& reason)
{
    for (int attempt = 0; attempt < temporaryAttempts; ++attempt) {
        path = temporaryName(target, attempt);
        // As with files, any failure tries the next name.
        if (CreateDirectoryA(path.c_str(), nullptr) != 0)
            return true;
        reason = win32Reason();
    }
    return false;
}

void flushFolder(const std::string&)
{
}

namespace {

// MoveFileEx, its refusal to replace told apart from other failures.
MoveResult moveFile(const std::string& from, const std::string& to, DWORD flags, bool replace, std::string& reason)
{
    if (MoveFileExA(from.c_str(), to.c_str(), flags) != 0)
        return MoveResult::moved;
    const DWORD error = GetLastError();
    if (!replace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS))
        return MoveResult::targetExists;
    reason = win32Reason();
    return MoveResult::failed;
}

}  // namespace

MoveResult moveIntoPlace(const std::string& from, const std::string& to, bool replace, std::string& reason)
{
    return moveFile(from, to, MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0), replace, reason);
}

MoveResult moveFolderIntoPlace(const std::string& from, const std::string& to, std::string& reason)
{
    // Without MOVEFILE_REPLACE_EXISTING nothing at to is ever replaced.
    return moveFile(from, to, 0, false, reason);
}

#else

bool fileIdentity(const char* path, FileIdentity& identity)
{
    struct stat info;
    if (stat(path, &info) != 0)
        return false;
    identity.volume = static_cast<uint64_t>(info.st_dev);
    identity.file = static_cast<uint64_t>(info.st_ino);
    identity.regular = S_ISREG(info.st_mode);
    return true;
}

int createNewFile(const std::string& path, std::string& reason)
{
    // Made like any new file of the user (mode 0666 less the umask), not
    // private as mkstemp would make it; O_EXCL never opens a file that exists.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        reason = cLibraryReason();
    return fd;
}

int createTemporaryBeside(const std::string& target, std::string& path, std::string& reason)
{
    for (int attempt = 0; attempt < temporaryAttempts; ++attempt) {
        path = temporaryName(target, attempt);
        const int fd = createNewFile(path, reason);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool createTemporaryFolderBeside(const std::string& target, std::string& path, std::string& reason)
{
    for (int attempt = 0; attempt < temporaryAttempts; ++attempt) {
        path = temporaryName(target, attempt);
        if (mkdir(path.c_str(), 0777) == 0)
            return true;
        reason = cLibraryReason();
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void flushFolder(const std::string& folder)
{
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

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

}  // namespace

MoveResult moveIntoPlace(const std::string& from, const std::string& to, bool replace, std::string& reason)
{
    if (replace) {
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            reason = cLibraryReason();
            return MoveResult::failed;
        }
    } else if (!renameNoReplace(from, to)) {
        // A hard link too is made only where no file exists yet, atomically.
        if (errno == EEXIST)
            return MoveResult::targetExists;
        if (link(from.c_str(), to.c_str()) != 0) {
            if (errno == EEXIST)
                return MoveResult::targetExists;
            reason = cLibraryReason();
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
        // A file system without the atomic form: rename(2) would replace an
        // empty folder at to, so one that exists is looked for first.
        struct stat info;
        if (lstat(to.c_str(), &info) == 0)
            return MoveResult::targetExists;
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            reason = cLibraryReason();
            return MoveResult::failed;
        }
    }
    flushFolder(folderOf(to));
    return MoveResult::moved;
}

#endif

}  // namespace platform
