/*
 * Wraps the Windows or POSIX folder calls, turning their 0 into true.
 */
#include "Platform.h"

#ifdef _WIN32
#include <direct.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

// An existing path also gives false.
bool makeFolder(const char* path)
{
#ifdef _WIN32
    return _mkdir(path) == 0;
#else
    return mkdir(path, 0777) == 0;
#endif
}

// Moves the whole process, all threads included.
bool enterFolder(const char* path)
{
#ifdef _WIN32
    return _chdir(path) == 0;
#else
    return chdir(path) == 0;
#endif
}

}  // namespace platform
