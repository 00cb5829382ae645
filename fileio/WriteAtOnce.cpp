#include "WriteAtOnce.h"

#include "Streams.h"

namespace fileio {

bool writeAtOnce(const char* path, const uint8_t* bytes, size_t length)
{
    std::FILE* out = openStream(path, "wb");
    if (out == nullptr)
        return false;
    // The file is written with one call; a stream buffer would only copy it.
    std::setvbuf(out, nullptr, _IONBF, 0);
    const bool written = std::fwrite(bytes, 1, length, out) == length;
    const bool closed = std::fclose(out) == 0;
    if (written && closed)
        return true;
    removeFile(path);
    return false;
}

}  // namespace fileio
