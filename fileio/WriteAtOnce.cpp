#include "WriteAtOnce.h"

#include <cstdio>

namespace fileio {

bool writeAtOnce(const char* path, const uint8_t* bytes, size_t length)
{
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr)
        return false;
    // The file is written with one call; a stream buffer would only copy it.
    std::setvbuf(out, nullptr, _IONBF, 0);
    const bool written = std::fwrite(bytes, 1, length, out) == length;
    const bool closed = std::fclose(out) == 0;
    if (written && closed)
        return true;
    std::remove(path);
    return false;
}

}  // namespace fileio
