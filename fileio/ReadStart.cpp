/*
 * Reads the start of a file once its size as a regular file could be had, and closes it whether or
 * not that worked.
 */
#include "ReadStart.h"

#include "System.h"

#include <string>

namespace fileio {

long long readStart(const char* path, uint8_t* into, size_t size)
{
    std::string reason;
    const int file = sys::openOrSay(path, reason);
    if (file < 0)
        return -1;
    size_t known = 0;
    const long long got = sys::regularFileSize(file, known) ? sys::readFully(file, into, size) : -1;
    sys::closeFile(file);
    return got;
}

}  // namespace fileio
