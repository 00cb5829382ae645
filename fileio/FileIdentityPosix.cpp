/*
 * Fills identity from stat(), which follows links, so a link and its target compare equal; on
 * failure identity stays untouched.
 */
#include "FileIdentity.h"

#include <sys/stat.h>

namespace fileio {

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

}  // namespace fileio
