#include "Streams.h"

namespace fileio {

std::FILE* openStream(const char* path, const char* mode)
{
    return std::fopen(path, mode);
}

bool removeFile(const char* path)
{
    return std::remove(path) == 0;
}

}  // namespace fileio
