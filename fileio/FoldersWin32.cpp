#include "Folders.h"

#include <direct.h>

namespace fileio {

bool makeFolder(const char* path)
{
    return _mkdir(path) == 0;
}

bool enterFolder(const char* path)
{
    return _chdir(path) == 0;
}

}  // namespace fileio
