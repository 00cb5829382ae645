#include "SystemReason.h"

#include <cerrno>
#include <cstring>

namespace fileio {

const char* systemReason()
{
    return std::strerror(errno);
}

const char* systemReason(int error)
{
    return std::strerror(error);
}

}  // namespace fileio
