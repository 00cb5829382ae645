#include "Platform.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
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

#ifdef _WIN32

bool fileIdentity(const char* path, FileIdentity& identity)
{
    HANDLE handle = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    if (!known)
        return false;
    identity.volume = info.dwVolumeSerialNumber;
    identity.file = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

std::FILE* createNewFile(const std::string& path, std::string& reason)
{
    const int fd = _open(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        reason = cLibraryReason();
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) {
        reason = cLibraryReason();
        _close(fd);
        std::remove(path.c_str());
    }
    return file;
}

std::FILE* createTemporaryBeside(const std::string& target, std::string& path, std::string& reason)
{
    for (int attempt = 0; attempt < temporaryAttempts; ++attempt) {
        path = temporaryName(target, attempt);
        // Any failure tries the next name, not only EEXIST: a name whose file
        // was removed a moment ago (the check before any plan makes and
        // removes one) may still be pending deletion, which gives EACCES.
        std::FILE* file = createNewFile(path, reason);
        if (file != nullptr)
            return file;
    }
    return nullptr;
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

bool flushToDisk(std::FILE* file, std::string& reason)
{
    if (std::fflush(file) != 0) {
        reason = cLibraryReason();
        return false;
    }
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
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
    return true;
}

std::FILE* createNewFile(const std::string& path, std::string& reason)
{
    // Made like any new file of the user (mode 0666 less the umask), not
    // private as mkstemp would make it; O_EXCL never opens a file that exists.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
        reason = cLibraryReason();
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        reason = cLibraryReason();
        close(fd);
        unlink(path.c_str());
    }
    return file;
}

std::FILE* createTemporaryBeside(const std::string& target, std::string& path, std::string& reason)
{
    for (int attempt = 0; attempt < temporaryAttempts; ++attempt) {
        path = temporaryName(target, attempt);
        std::FILE* file = createNewFile(path, reason);
        if (file != nullptr || errno != EEXIST)
            return file;
    }
    return nullptr;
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

bool flushToDisk(std::FILE* file, std::string& reason)
{
    if (std::fflush(file) == 0 && fsync(fileno(file)) == 0)
        return true;
    reason = cLibraryReason();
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
