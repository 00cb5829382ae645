/*
 * Wraps mkdir() and chdir(); makeFolder() is false for a folder that already exists.
 */
#include "Folders.h"

#include <sys/stat.h>
#include <unistd.h>

namespace fileio {

bool makeFolder(const char* path)
{
    return mkdir(path, 0777) == 0;
}

bool enterFolder(const char* path)
{
    return chdir(path) == 0;
}

}  // namespace fileio
