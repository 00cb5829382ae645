/*
 * Flushes stdout and keeps the errno of the first flush that failed, for standardOutputReason to
 * put into words later.
 */
#include "StandardOutput.h"

#include "SystemReason.h"

#include <cerrno>
#include <cstdio>

namespace fileio {

namespace {

int firstError = 0;

}  // namespace

bool flushStandardOutput()
{
    const bool flushed = std::fflush(stdout) == 0;
    if (!flushed && firstError == 0)
        firstError = errno;
    // A write that failed earlier, as when the buffer filled up, may show only in ferror while
    // this flush succeeds.
    return flushed && !std::ferror(stdout);
}

const char* standardOutputReason()
{
    return firstError != 0 ? systemReason(firstError) : systemReason();
}

}  // namespace fileio
