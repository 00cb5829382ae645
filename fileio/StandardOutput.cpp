#include "StandardOutput.h"

#include <cstdio>

namespace fileio {

bool flushStandardOutput()
{
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

}  // namespace fileio
