/*
 * Words an error number, answering notRegularFile itself, as strerror does not know it.
 */
#include "SystemReason.h"

#include <cerrno>
#include <cstring>

namespace fileio {

const char* systemReason()
{
    return systemReason(errno);
}

const char* systemReason(int error)
{
    return error == notRegularFile ? "not a regular file" : std::strerror(error);
}

}  // namespace fileio
