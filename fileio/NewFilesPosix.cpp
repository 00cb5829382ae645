#include "NewFiles.h"

#include "Paths.h"
#include "SystemReason.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace fileio {

int createNewFile(const std::string& path, std::string& reason)
{
    // Made like any new file of the user (mode 0666 less the umask), not
    // private as mkstemp would make it; O_EXCL never opens a file that exists.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        reason = systemReason();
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
        reason = systemReason();
        if (errno != EEXIST)
            return false;
    }
    return false;
}

}  // namespace fileio
